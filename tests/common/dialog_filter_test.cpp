/*
 * Checks that pipe-separated filter pairs become labelled patterns, with the all-files "*.*"
 * turned into a bare "*".
 */
#include "common/dialog_filter.h"

#include <gtest/gtest.h>

TEST(DialogNameFilters, AllFilesMatchesNamesWithoutADot) {
    EXPECT_EQ(DialogNameFilters("Kinetra (*.rtf)|*.rtf|All Files (*.*)|*.*"),
              (QStringList{"Kinetra (*.rtf) (*.rtf)", "All Files (*.*) (*)"}));
}
