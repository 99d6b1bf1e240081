/*
 * Drives the main editor window through its menu entries, toolbar buttons and keys, then checks
 * the active document's text, formatting, clipboard and command states. Each test gets a fresh,
 * shown main form, with test-mode standard paths, an empty clipboard and a message sink that drops
 * every message. Static hooks replace the font, colour and file dialogs, so tests can record the
 * values a dialog would start from and choose its result. The helpers act on whichever document is
 * active when they are called, so switching subwindows changes their target.
 */
#include "common/message_box.h"
#include "notepad/document_window.h"
#include "notepad/main_form.h"
#include "notepad/selection_format.h"
#include "own_settings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

class EditCommandsTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before the first form is built.
    static void SetUpTestSuite() { UseOwnSettingsFolder(); }
    void SetUp() override {
        // Test mode keeps standard paths away from the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        QGuiApplication::clipboard()->clear();
        // The empty sink drops every shown message, so no message box appears during a test.
        setMessageSink([](const ShownMessage&) {});
        form = std::make_unique<fMainform>();
        form->show();
    }
    void TearDown() override {
        // The form is destroyed before the sink is cleared, so messages raised while it closes
        // still go to the empty sink.
        form.reset();
        setMessageSink({});
    }

    // Dereferences without a check, so it may only be called while a document is open and active.
    QTextEdit& box() { return *form->ActiveDocument()->rtfText(); }
    // Types as a user does, key by key, into the active document.
    void typeKeys(const QString& text) { QTest::keyClicks(&box(), text); }
    // The anchor goes to from and the caret to to; when from equals to, as in select(1, 1), this
    // only places the caret.
    void select(int from, int to) {
        QTextCursor cursor = box().textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        box().setTextCursor(cursor);
    }
    QAction* entry(const char* name) { return form->MenuEntry(name); }
    QAction* button(const char* key) {
        return form->tbToolBar()->findChild<QAction*>(QLatin1String(key));
    }
    // Triggers the toolbar's New action and returns the document that is then active.
    frmDocument* newDocument() {
        button("New")->trigger();
        return form->ActiveDocument();
    }

    std::unique_ptr<fMainform> form;
};

TEST_F(EditCommandsTest, UndoAndRedoActOnTheActiveDocumentWithItsFormatting) {
    frmDocument* first = form->ActiveDocument();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(entry("mnuEditUndo")->isEnabled());
    typeKeys("swing ");
    select(0, 5);
    button("Bold")->trigger();
    EXPECT_TRUE(entry("mnuEditUndo")->isEnabled());
    EXPECT_FALSE(entry("mnuEditRedo")->isEnabled());

    // Another document has nothing to undo; back in the first, its history is there.
    frmDocument* second = newDocument();
    ASSERT_NE(second, first);
    EXPECT_FALSE(entry("mnuEditUndo")->isEnabled());
    // The document widget's parent is its MDI subwindow, which is what activation needs.
    form->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    EXPECT_TRUE(entry("mnuEditUndo")->isEnabled());

    // Undo takes the bold back and leaves the text; Redo brings the bold again.
    entry("mnuEditUndo")->trigger();
    // Undo removes only the bold step; the typed text stays.
    EXPECT_EQ(first->rtfText()->toPlainText(), "swing ");
    select(0, 5);
    EXPECT_EQ(ReadSelectionFormat(box().textCursor()).bold, std::optional<bool>(false));
    EXPECT_TRUE(entry("mnuEditRedo")->isEnabled());
    entry("mnuEditRedo")->trigger();
    select(0, 5);
    EXPECT_EQ(ReadSelectionFormat(box().textCursor()).bold, std::optional<bool>(true));
    // Redo with nothing to redo changes nothing.
    EXPECT_FALSE(entry("mnuEditRedo")->isEnabled());
    entry("mnuEditRedo")->trigger();
    EXPECT_EQ(first->rtfText()->toPlainText(), "swing ");
    EXPECT_TRUE(second->rtfText()->toPlainText().isEmpty());
}

TEST_F(EditCommandsTest, TypingIsUndoneWordByWordAndTheHistoryIsLong) {
    typeKeys("one two three");
    // Typing is merged into undo steps word by word: the first undo removes " three", the second "
    // two".
    entry("mnuEditUndo")->trigger();
    EXPECT_EQ(box().toPlainText(), "one two");
    entry("mnuEditUndo")->trigger();
    EXPECT_EQ(box().toPlainText(), "one");
    entry("mnuEditRedo")->trigger();
    EXPECT_EQ(box().toPlainText(), "one two");
    // A hundred and twenty words are a hundred and twenty steps back.
    box().clear();
    // Clears the history so the count below starts from the 120 words alone.
    box().document()->clearUndoRedoStacks();
    for (int i = 0; i < 120; ++i)
        typeKeys("w ");
    int steps = 0;
    // The loop stops at 1000 steps, so a history that never empties cannot hang the test.
    while (box().document()->isUndoAvailable() && steps < 1000) {
        box().undo();
        ++steps;
    }
    EXPECT_TRUE(box().toPlainText().isEmpty());
    // At least 120 steps means the undo history holds no fewer than 120 typed words.
    EXPECT_GE(steps, 120);
}

TEST_F(EditCommandsTest, FormatButtonsFollowTheSelectionAndLeaveAMixedOneAlone) {
    typeKeys("plain bold");
    // Positions 6 to 10 are "bold".
    select(6, 10);
    button("Bold")->trigger();
    EXPECT_TRUE(button("Bold")->isChecked());
    select(0, 5);
    EXPECT_FALSE(button("Bold")->isChecked());
    EXPECT_TRUE(button("Align Left")->isChecked());

    // Partly bold: the toggle changes nothing and the button shows released.
    select(3, 8);
    EXPECT_FALSE(button("Bold")->isChecked());
    button("Bold")->trigger();
    EXPECT_FALSE(button("Bold")->isChecked());
    select(0, 5);
    EXPECT_EQ(ReadSelectionFormat(box().textCursor()).bold, std::optional<bool>(false));
    select(6, 10);
    EXPECT_EQ(ReadSelectionFormat(box().textCursor()).bold, std::optional<bool>(true));

    button("Center")->trigger();
    EXPECT_TRUE(button("Center")->isChecked());
    EXPECT_FALSE(button("Align Left")->isChecked());
    // The mask drops any vertical alignment flags before comparing.
    EXPECT_EQ(box().textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // The font boxes show the selection's font; a mixed size leaves the size box empty.
    QTextCharFormat large;
    // Only the first two characters become 30 point, so 0 to 4 mixes sizes and the size box must
    // be empty.
    large.setFontPointSize(30);
    select(0, 2);
    box().mergeCurrentCharFormat(large);
    select(0, 4);
    EXPECT_TRUE(form->cbofontsize()->currentText().isEmpty());
    select(0, 2);
    EXPECT_EQ(form->cbofontsize()->currentText(), "30");
}

TEST_F(EditCommandsTest, ChangeCaseAndBulletsKeepTheFormatting) {
    typeKeys("Grip");
    QTest::keyClick(&box(), Qt::Key_Return);
    typeKeys("Stance");
    select(0, 4);
    button("Italic")->trigger();
    // 0 to 11 covers both paragraphs: four letters, the paragraph break and six letters.
    select(0, 11);
    entry("mnuFormatUpperCase")->trigger();
    EXPECT_EQ(box().toPlainText(), "GRIP\nSTANCE");
    select(0, 4);
    EXPECT_EQ(ReadSelectionFormat(box().textCursor()).italic, std::optional<bool>(true));

    select(0, 11);
    // Bullet puts every selected block into a list, and a second trigger removes the list again.
    entry("mnuFormatBullet")->trigger();
    EXPECT_NE(box().document()->begin().textList(), nullptr);
    EXPECT_NE(box().document()->lastBlock().textList(), nullptr);
    entry("mnuFormatBullet")->trigger();
    EXPECT_EQ(box().document()->begin().textList(), nullptr);
    EXPECT_EQ(box().document()->lastBlock().textList(), nullptr);
}

TEST_F(EditCommandsTest, CopyAndPasteBetweenDocumentsKeepBoldAndColour) {
    typeKeys("red bold");
    select(0, 3);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    box().mergeCurrentCharFormat(red);
    select(4, 8);
    button("Bold")->trigger();
    select(0, 8);
    entry("mnuEditCopy")->trigger();
    // The clipboard must offer the rich text as text/rtf as well as the plain words.
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->hasFormat("text/rtf"));
    EXPECT_EQ(offered->text(), "red bold");

    newDocument();
    entry("mnuEditPaste")->trigger();
    EXPECT_EQ(box().toPlainText(), "red bold");
    select(0, 3);
    // The red foreground survives the trip through the clipboard into the other document.
    EXPECT_EQ(ReadSelectionFormat(box().textCursor()).colour, QColor(255, 0, 0));
    select(4, 8);
    EXPECT_EQ(ReadSelectionFormat(box().textCursor()).bold, std::optional<bool>(true));

    // Cut leaves the words on the clipboard and takes them out of the document.
    select(0, 4);
    // The selection 0 to 4 is "red " including its space.
    entry("mnuEditCut")->trigger();
    EXPECT_EQ(box().toPlainText(), "bold");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "red ");
    entry("mnuEditSelectAll")->trigger();
    EXPECT_EQ(box().textCursor().selectedText(), "bold");
}

TEST_F(EditCommandsTest, FontAndColorStartFromTheSelectionAndCancelChangesNothing) {
    typeKeys("stance grip");
    select(0, 6);
    QTextCharFormat struck;
    struck.setFontStrikeOut(true);
    struck.setFontItalic(true);
    box().mergeCurrentCharFormat(struck);

    QList<QFont> presets;
    bool accept = false;
    // The hook receives the font the dialog would start from and may change it; its return value,
    // read through accept at call time, decides whether the change is applied.
    fMainform::SetFontDialogHook([&](QFont& font) {
        presets << font;
        font.setBold(true);
        font.setStrikeOut(false);
        return accept;
    });
    entry("mnuFormatFont")->trigger();
    // The starting font follows the selection: strike-out and italic on, bold off.
    ASSERT_EQ(presets.size(), 1);
    EXPECT_TRUE(presets[0].strikeOut());
    EXPECT_TRUE(presets[0].italic());
    EXPECT_FALSE(presets[0].bold());
    SelectionFormat after = ReadSelectionFormat(box().textCursor());
    // Cancelled: the hook's edits to the font are thrown away.
    EXPECT_EQ(after.bold, std::optional<bool>(false));
    EXPECT_EQ(after.strikeOut, std::optional<bool>(true));

    accept = true;
    entry("mnuFormatFont")->trigger();
    after = ReadSelectionFormat(box().textCursor());
    EXPECT_EQ(after.bold, std::optional<bool>(true));
    EXPECT_EQ(after.strikeOut, std::optional<bool>(false));
    // Italic stays on because it came from the starting font the hook returned.
    EXPECT_EQ(after.italic, std::optional<bool>(true));

    QList<QColor> colours;
    fMainform::SetColorDialogHook([&](QColor& colour) {
        colours << colour;
        colour = QColor(0, 0, 255);
        return accept;
    });
    entry("mnuFormatColor")->trigger();
    ASSERT_EQ(colours.size(), 1);
    // A selection with no colour set starts the dialog at black.
    EXPECT_EQ(colours[0], QColor(Qt::black));
    EXPECT_EQ(ReadSelectionFormat(box().textCursor()).colour, QColor(0, 0, 255));

    // A selection of two fonts is left alone, and the status bar says why.
    select(4, 9);
    // Positions 4 to 9 mix the reformatted "stance" with plain "grip"; presets stays at two and
    // colours at one, which shows neither hook was called.
    entry("mnuFormatFont")->trigger();
    entry("mnuFormatColor")->trigger();
    EXPECT_EQ(presets.size(), 2);
    EXPECT_EQ(colours.size(), 1);
    EXPECT_TRUE(form->statusBar()->currentMessage().contains("nothing was changed"));
    // The hooks are static, so they are cleared here to keep later tests from inheriting them.
    fMainform::SetFontDialogHook({});
    fMainform::SetColorDialogHook({});
}

TEST_F(EditCommandsTest, InsertPutsFilesAtTheCaretAndLeavesClipboardAndNameAlone) {
    QTemporaryDir folder;
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString png = folder.filePath("grip.png");
    ASSERT_TRUE(picture.save(png));
    const QString text = folder.filePath("drill.txt");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // UTF-16 text with a little-endian byte order mark; inserting it must decode it to
        // "drill".
        file.write(QByteArray("\xFF\xFE"
                              "d\0r\0i\0l\0l\0",
                              12));
    }
    const QString html = folder.filePath("plan.html");
    {
        QFile file(html);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>a <b>bold</b> plan</p>");
    }
    const QString other = folder.filePath("swing.sdt");
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
    }
    QStringList chosen;
    QStringList titles;
    QStringList filters;
    fMainform::SetFileDialogHook(
        [&](const QString& title, const QString& filter, const QString&, QString&) {
            titles << title;
            filters << filter;
            return chosen.isEmpty() ? QString() : chosen.takeFirst();
        });
    QGuiApplication::clipboard()->setText("kept");
    const QString caption = form->ActiveDocument()->Caption();
    typeKeys("ab");
    // The caret sits between a and b, so each insertion lands at the caret in turn and b ends up
    // last.
    select(1, 1);

    // The four commands below take these paths in this order.
    chosen << png << text << html << other;
    entry("mnuInsertPicture")->trigger();
    entry("mnuInsertTextFile")->trigger();
    entry("mnuInsertTextFile")->trigger();
    entry("mnuInsertObject")->trigger();
    EXPECT_EQ(titles, QStringList({"Select Picture...", "Select File to Insert",
                                   "Select File to Insert", "Insert Object"}));
    EXPECT_TRUE(filters[0].contains("PNG Images (*.png)|*.png"));
    // The filter list must not end with a trailing separator.
    EXPECT_FALSE(filters[0].endsWith('|'));
    EXPECT_EQ(filters[1], "Text Files (*.txt)|*.txt|HTML Files (*.htm;*.html)|*.htm;*.html");

    const QString shown = box().toPlainText();
    // The picture is one object replacement character, followed by the text file, the HTML and the
    // other file's name, in the order they were inserted.
    EXPECT_EQ(shown, QString("a") + QChar(QChar::ObjectReplacementCharacter) +
                         "drilla bold planswing.sdtb");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    // Inserting leaves the clipboard and the document's caption as they were.
    EXPECT_EQ(form->ActiveDocument()->Caption(), caption);
    // The HTML keeps its bold, the other file is a link to it.
    const int bold = int(shown.indexOf("bold"));
    select(bold, bold + 4);
    EXPECT_EQ(ReadSelectionFormat(box().textCursor()).bold, std::optional<bool>(true));
    const int link = int(shown.indexOf("swing.sdt"));
    // Selecting one character inside the name lets its character format show the link target.
    select(link + 1, link + 2);
    EXPECT_EQ(box().textCursor().charFormat().anchorHref(), QUrl::fromLocalFile(other).toString());
    // Cancel inserts nothing.
    entry("mnuInsertPicture")->trigger();
    EXPECT_EQ(box().toPlainText(), shown);
    fMainform::SetFileDialogHook({});
}

TEST_F(EditCommandsTest, KeysReachTheActiveDocumentAndLinksSurviveASave) {
    form->activateWindow();
    // Shortcuts reach the editor only in an active window, so the test waits for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    typeKeys("grip");
    box().selectAll();
    QTest::keyClick(&box(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(&box(), Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(&box(), Qt::Key_E, Qt::ControlModifier);
    const SelectionFormat format = ReadSelectionFormat(box().textCursor());
    EXPECT_EQ(format.bold, std::optional<bool>(true));
    EXPECT_EQ(format.italic, std::optional<bool>(true));
    EXPECT_EQ(format.alignment, std::optional<Qt::Alignment>(Qt::AlignHCenter));
    // Ctrl+Z undoes only the last step, the centring; Ctrl+Shift+Z redoes it.
    QTest::keyClick(&box(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ReadSelectionFormat(box().textCursor()).alignment,
              std::optional<Qt::Alignment>(Qt::AlignLeft));
    QTest::keyClick(&box(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ReadSelectionFormat(box().textCursor()).alignment,
              std::optional<Qt::Alignment>(Qt::AlignHCenter));

    // A link to a file is written as a link and read back as one.
    QTemporaryDir folder;
    // The space in the file name checks that the encoded link target survives the round trip.
    const QString target = folder.filePath("swing data.sdt");
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QUrl::fromLocalFile(target).toString());
    box().textCursor().insertText("data", link);
    const QString saved = folder.filePath("notes.rtf");
    form->ActiveDocument()->SaveFile(saved);
    // A separate document outside the form reads the saved file back.
    frmDocument reread;
    reread.LoadFile(saved);
    QTextCursor found = reread.rtfText()->document()->find("data");
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ(found.charFormat().anchorHref(), QUrl::fromLocalFile(target).toString());
}

TEST_F(EditCommandsTest, ViewTogglesShowAndHideTheBars) {
    // Each entry pairs a View menu entry with the bar it shows and hides; the ruler is found by
    // the object name Picture1.
    const struct {
        const char* entry;
        std::function<QWidget*()> bar;
    } toggles[] = {
        {"mnuViewToolbar", [&] { return static_cast<QWidget*>(form->tbToolBar()); }},
        {"mnuViewStatusBar", [&] { return static_cast<QWidget*>(form->statusBar()); }},
        {"mnuViewRuler", [&] { return form->findChild<QWidget*>("Picture1"); }},
    };
    for (const auto& toggle : toggles) {
        ASSERT_TRUE(toggle.bar()->isVisible()) << toggle.entry;
        entry(toggle.entry)->trigger();
        // The entry's check mark follows the bar's visibility.
        EXPECT_FALSE(entry(toggle.entry)->isChecked());
        EXPECT_FALSE(toggle.bar()->isVisible()) << toggle.entry;
        entry(toggle.entry)->trigger();
        EXPECT_TRUE(toggle.bar()->isVisible()) << toggle.entry;
    }
    // The band with the font boxes stays.
    entry("mnuViewRuler")->trigger();
    // Hiding the ruler leaves the Toolbar1 band with the font boxes visible.
    EXPECT_TRUE(form->Toolbar1()->isVisible());
}

TEST_F(EditCommandsTest, WithoutADocumentItsCommandsCannotBeChosen) {
    form->mdiArea()->closeAllSubWindows();
    // Closing the subwindows finishes in the event loop, so pending events are processed before
    // the check.
    QApplication::processEvents();
    ASSERT_EQ(form->ActiveDocument(), nullptr);
    for (const char* name : {"mnuEditUndo", "mnuEditRedo", "mnuEditCut", "mnuEditCopy",
                             "mnuEditPaste", "mnuEditSelectAll", "mnuFormatBullet"})
        EXPECT_FALSE(entry(name)->isEnabled()) << name;
    EXPECT_FALSE(button("Bold")->isEnabled());
    // A new document brings them back.
    newDocument();
    // Opening a new document enables the document commands again.
    EXPECT_TRUE(entry("mnuEditPaste")->isEnabled());
}

} // namespace
