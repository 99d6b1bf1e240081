/*
 * Tests for the file-open dialog's starting folder and name, using the real QFileDialog. ShowOpen
 * blocks in a modal loop, so a zero-delay timer queued first inspects the shown dialog, types into
 * its name field and cancels it. The test checks that the last name is offered, fully selected,
 * only when it exists in the starting folder.
 */
#include "shell/common_dialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// What the dialog showed: its folder, the name field text, the selected part of it, and the text
// after typing.
struct Seen {
    QString folder, name, selected, typed;
};

// Opens the real dialog, reads what it shows, types a name and cancels.
Seen showAndType(CommonDialog& dialog, const QString& typing) {
    Seen seen;
    // The timer fires inside the dialog's own modal loop, after ShowOpen has shown it.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        seen.folder = shown->directory().absolutePath();
        // If no child has this name, the name fields stay empty and the expectations below fail.
        if (auto* edit = shown->findChild<QLineEdit*>("fileNameEdit")) {
            seen.name = edit->text();
            // The whole name must be selected, so typing replaces it instead of adding to it.
            seen.selected = edit->selectedText();
            QTest::keyClicks(edit, typing);
            seen.typed = edit->text();
        }
        // Rejecting cancels the dialog, which leaves FileName empty, as checked below.
        shown->reject();
    });
    dialog.ShowOpen();
    return seen;
}

} // namespace

TEST(CommonDialog, ShowsTheLastNameOnlyWhereItLiesAndTypingReplacesIt) {
    QTemporaryDir videos, program;
    // An empty file makes the remembered name exist in the starting folder.
    QFile(videos.filePath("golfswing1.mpg")).open(QIODevice::WriteOnly);

    CommonDialog dialog;
    dialog.Filter = "All videos (*.mpg)|*.mpg";
    dialog.InitDir = videos.path();
    dialog.FileName = videos.filePath("golfswing1.mpg");
    Seen seen = showAndType(dialog, "golfswing2.mpg");
    EXPECT_EQ(seen.folder, videos.path());
    EXPECT_EQ(seen.name, "golfswing1.mpg");
    EXPECT_EQ(seen.selected, "golfswing1.mpg");
    EXPECT_EQ(seen.typed, "golfswing2.mpg");
    EXPECT_TRUE(dialog.FileName.isEmpty()); // cancelled

    // A name from another folder is not offered where it does not exist.
    dialog.InitDir = program.path();
    dialog.FileName = videos.filePath("golfswing1.mpg");
    seen = showAndType(dialog, "x");
    EXPECT_EQ(seen.folder, program.path());
    EXPECT_EQ(seen.name, "");
    EXPECT_EQ(seen.typed, "x");
}
