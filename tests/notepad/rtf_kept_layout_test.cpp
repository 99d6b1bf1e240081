// Kept objects in a shown document take no room.
#include "notepad/rtf_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

TEST(RtfKeptLayout, KeptObjectsTakeNoRoom) {
    QTextDocument document;
    // The layout is created before reading so the document is laid out as a shown one would be.
    document.documentLayout();
    ReadRtf("{\\rtf1 ab{\\*\\x one}{\\v hidden}{\\*\\y two}cd\\par}", document);
    document.size();
    const QTextLine line = document.begin().layout()->lineAt(0);
    ASSERT_TRUE(line.isValid());
    // Seven characters: "ab", one object for each of the three kept groups, then "cd".
    ASSERT_EQ(document.begin().text().size(), 7);
    // The cursor after each object sits where it sat after "b", so each object has zero width.
    for (int position = 3; position <= 5; ++position)
        EXPECT_DOUBLE_EQ(line.cursorToX(position), line.cursorToX(2)) << position;
    // Only real text, here "c", moves the cursor right.
    EXPECT_GT(line.cursorToX(6), line.cursorToX(5));
}

} // namespace
