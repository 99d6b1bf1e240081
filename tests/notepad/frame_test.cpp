/*
 * Drives the notepad's main window, fMainform, through its menu handlers and its clipboard
 * start-up to check which documents open, when saving asks for a name or a decision, and how
 * menus, windows and stored placement come out. The FrameTest fixture replaces the file dialog and
 * the yes/no question with hooks that answer from queued lists and record each title, filter,
 * start name, question and message. A test queues answers before a call and checks the records
 * afterwards. Settings and the clipboard are cleared around every test and the static
 * Module3::SaveCancelled flag is reset, so no test sees another's leftovers. One test places
 * frmDocument in a plain widget to check its text box margins.
 */
#include "common/message_box.h"
#include "common/twips.h"
#include "notepad/document_window.h"
#include "notepad/main_form.h"
#include "notepad/module3.h"
#include "own_settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the document's text as typing does, so that it counts as an edit.
void type(frmDocument* document, const QString& text) {
    // Selecting the whole document first makes the new text replace what was there instead of
    // adding to it.
    QTextCursor cursor(document->rtfText()->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // A failed open stops this helper through ASSERT_TRUE and marks the test failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Answers the frame's dialogs from queues and records what was asked.
class FrameTest : public ::testing::Test {
protected:
    // Runs once for the suite, before any SetUp touches settings.
    static void SetUpTestSuite() { UseOwnSettingsFolder(); }
    void SetUp() override {
        // Test mode makes QStandardPaths use test locations instead of the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        // Each test starts with no stored Notara settings, so values such as the window placement
        // fall back to their defaults.
        QSettings(QStringLiteral("Notara"), QStringLiteral("Notara")).clear();
        QGuiApplication::clipboard()->clear();
        // The flag is static and outlives a test, so a cancel recorded in one test would otherwise
        // show up in the next.
        Module3::SaveCancelled = false;
        // Records every file dialog and answers with the next queued file; an empty queue returns
        // an empty name, which the frame treats as a cancelled dialog.
        fMainform::SetFileDialogHook([this](const QString& title, const QString& filter,
                                            const QString& fileName, QString& chosenFilter) {
            dialogs << title;
            startNames << fileName;
            filters << filter;
            // An empty queued filter leaves the frame's own filter choice untouched, so a test can
            // set a filter for a later dialog only.
            const QString chosen = chosenFilters.isEmpty() ? QString() : chosenFilters.takeFirst();
            if (!chosen.isEmpty())
                chosenFilter = chosen;
            return files.isEmpty() ? QString() : files.takeFirst();
        });
        fMainform::SetQuestionHook([this](const QString& text) {
            questions << text;
            // With no queued answer the question is answered No.
            return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
        });
        // Messages that would be shown in a box are collected as text instead.
        setMessageSink([this](const ShownMessage& message) { messages << message.text; });
    }

    void TearDown() override {
        // The hooks capture this, so they are cleared before the fixture goes away; with empty
        // hooks the frame uses its own dialogs.
        fMainform::SetFileDialogHook({});
        fMainform::SetQuestionHook({});
        setMessageSink({});
        QSettings(QStringLiteral("Notara"), QStringLiteral("Notara")).clear();
    }

    // A null string leaves the clipboard as SetUp cleared it; any other string, even an empty one,
    // is put on it before the frame is built, because the frame reads it to choose the first
    // document.
    std::unique_ptr<fMainform> start(const QString& clipboard = {}) {
        if (!clipboard.isNull())
            QGuiApplication::clipboard()->setText(clipboard);
        auto form = std::make_unique<fMainform>();
        form->show();
        return form;
    }

    // Removed with the fixture; every file a test writes goes here.
    QTemporaryDir dir;
    // Queued answers, each taken from the front: file names for the file dialog, filters it
    // reports as chosen, and buttons for questions.
    QStringList files;
    QStringList chosenFilters;
    QList<QMessageBox::StandardButton> answers;
    // Records of what the frame asked, in order: dialog titles with their filters and start names,
    // question texts, and shown messages.
    QStringList dialogs;
    QStringList filters;
    QStringList startNames;
    QStringList questions;
    QStringList messages;
};

TEST_F(FrameTest, ClipboardDecidesTheFirstDocument) {
    const QString existing = dir.filePath("Kinetra.rtf");
    writeFile(existing, "{\\rtf1 Swing notes\\par}");
    struct Case {
        QString clipboard;
        QString caption;
        QString text;
    };
    // Only an existing .rtf path opens, with the path as caption; a missing file, empty text,
    // ordinary words, a folder, a path in a missing folder and a .txt name each give an empty
    // untitled "Document".
    const Case cases[] = {
        {existing, existing, "Swing notes"},
        {dir.filePath("new.rtf"), "Document", ""},
        {"", "Document", ""},
        {"word", "Document", ""},
        {"Please remember to buy balls", "Document", ""},
        {dir.path(), "Document", ""},
        {dir.filePath("missing/new.rtf"), "Document", ""},
        {dir.filePath("new.txt"), "Document", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard.toStdString());
        auto form = start(c.clipboard);
        ASSERT_EQ(form->Documents().size(), 1);
        frmDocument* document = form->ActiveDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->Caption(), c.caption);
        EXPECT_EQ(document->rtfText()->toPlainText(), c.text);
        // The first document fills the frame's area maximised.
        EXPECT_TRUE(form->mdiArea()->currentSubWindow()->isMaximized());
    }
}

// Only rich text is opened from the clipboard; anything else gives an empty
// document, the status bar says why, and no file is touched.
TEST_F(FrameTest, TheClipboardOpensOnlyRichTextAndSaysWhyNot) {
    const QString csv = dir.filePath("scores.csv");
    writeFile(csv, "hole,strokes\n1,4\n");
    const QString binary = dir.filePath("swing.rtf");
    // The explicit length keeps the leading zero byte that a C string length would stop at.
    writeFile(binary, QByteArray("\0\x01\x02{\rtf1 x}", 12));
    const QString big = dir.filePath("big.rtf");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1 ");
        // Growing the file to 65 MiB puts it past the 64 MB limit without writing the bytes one by
        // one.
        ASSERT_TRUE(file.resize(65LL * 1024 * 1024));
    }
    const QString bom = dir.filePath("bom.rtf");
    // A UTF-8 byte-order mark, a space and a line break before the rich-text header; this file
    // does open, as checked after the loop.
    writeFile(bom, "\xEF\xBB\xBF \r\n{\\rtf1 Marked\\par}");
    const struct {
        QString clipboard;
        const char* says;
    } cases[] = {
        {csv, "scores.csv is not a rich-text file."},
        {binary, "swing.rtf is not a rich-text file."},
        {big, "big.rtf is larger than 64 MB."},
        {dir.filePath("gone.rtf"), "gone.rtf was not found."},
        {dir.path(), "is a folder."},
        {csv + "\n" + bom, "The clipboard holds more than a file name."},
        {"", "The clipboard names no file."},
    };
    const QByteArray csvBefore = readFile(csv);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard.toStdString());
        auto form = start(c.clipboard);
        frmDocument* document = form->ActiveDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->Caption(), "Document");
        EXPECT_TRUE(document->rtfText()->toPlainText().isEmpty());
        // Each refused case leaves its reason at the end of the status bar message.
        EXPECT_TRUE(form->statusBar()->currentMessage().endsWith(c.says))
            << form->statusBar()->currentMessage().toStdString();
        // "New" with the same clipboard, then Save: a name is asked, the file stays.
        form->OpenClipboardDocument();
        type(form->ActiveDocument(), "typed");
        // The untitled document's Save dialog gets no queued file and cancels, so nothing is
        // written; takeLast consumes the recorded title.
        form->mnuFileSave_Click();
        EXPECT_EQ(dialogs.takeLast(), "Save");
    }
    // The .csv keeps its bytes through all seven cases.
    EXPECT_EQ(readFile(csv), csvBefore);

    auto form = start(bom);
    EXPECT_EQ(form->ActiveDocument()->Caption(), bom);
    EXPECT_EQ(form->ActiveDocument()->rtfText()->toPlainText(), "Marked");
    // A successful open leaves the status bar empty.
    EXPECT_TRUE(form->statusBar()->currentMessage().isEmpty());
}

// Opening a file is no edit: Ctrl+Z then Ctrl+S must leave the file as it was.
TEST_F(FrameTest, UndoNeverUndoesTheOpening) {
    const QString notes = dir.filePath("Kinetra.rtf");
    const QByteArray original = "{\\rtf1\\ansi Grip {\\b pressure}\\par}";
    writeFile(notes, original);
    auto form = start(notes);
    QTextEdit* text = form->ActiveDocument()->rtfText();
    // Loading leaves nothing on the undo stack, so Ctrl+Z has nothing to take back.
    EXPECT_FALSE(text->document()->isUndoAvailable());
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText(), "Grip pressure");
    form->mnuFileSave_Click();
    // A document that has a file name saves without a dialog, and the file keeps its original
    // bytes.
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(readFile(notes), original);

    // The same through File > Open into the window.
    files << notes;
    // The document is unmodified, so Open asks nothing and reloads into the same window;
    // afterwards both stacks must be empty.
    form->mnuFileOpen_Click();
    EXPECT_FALSE(text->document()->isUndoAvailable());
    EXPECT_FALSE(text->document()->isRedoAvailable());
}

TEST_F(FrameTest, AFileOpenInAWindowIsNeverOpenedTwice) {
    const QString notes = dir.filePath("notes.rtf");
    writeFile(notes, "{\\rtf1 Notes\\par}");
    auto form = start(notes);
    form->OpenClipboardDocument();
    // The clipboard still names the file, and a path spelled with ./ points at the same file;
    // neither gives a second window.
    form->OpenFile(QDir(dir.path()).filePath("./notes.rtf"));
    EXPECT_EQ(form->Documents().size(), 1);

    // With another window in front, Open of the same file brings its window back.
    QGuiApplication::clipboard()->clear();
    // With the clipboard cleared this adds an untitled window, which becomes the active one.
    form->OpenClipboardDocument();
    ASSERT_EQ(form->Documents().size(), 2);
    frmDocument* other = form->ActiveDocument();
    files << notes;
    // Open of the already open file activates its window instead of loading into the untitled one
    // in front.
    form->mnuFileOpen_Click();
    EXPECT_EQ(form->Documents().size(), 2);
    EXPECT_EQ(form->ActiveDocument()->Caption(), notes);
    EXPECT_EQ(other->Caption(), "Document");
}

TEST_F(FrameTest, ASaveAsksBeforeReplacingAFileChangedOnDisk) {
    const QString notes = dir.filePath("notes.rtf");
    writeFile(notes, "{\\rtf1 Mine\\par}");
    auto form = start(notes);
    frmDocument* document = form->ActiveDocument();
    document->rtfText()->textCursor().insertText("Edited ");

    // Only touched: the same content, so no question.
    QFile(notes).setFileTime(QDateTime::currentDateTime().addSecs(60),
                             QFileDevice::FileModificationTime);
    // The file's time was moved a minute ahead but its bytes match what was loaded, so the save
    // goes ahead without asking.
    form->mnuFileSave_Click();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(readFile(notes).contains("Edited"));

    const QByteArray theirs = "{\\rtf1 Saved by another program\\par}";
    writeFile(notes, theirs);
    document->rtfText()->textCursor().insertText("Again ");
    // Cancel on the changed-on-disk question leaves their file as it is and sets SaveCancelled.
    answers << QMessageBox::Cancel;
    form->mnuFileSave_Click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains("changed on disk")) << questions[0].toStdString();
    EXPECT_EQ(readFile(notes), theirs);
    EXPECT_TRUE(Module3::SaveCancelled);

    // Save As keeps theirs and writes ours beside it.
    answers << QMessageBox::SaveAll;
    // SaveAll means Save As: the dialog starts at the original name, ours goes to mine.rtf and
    // theirs stays; mine.rtf becomes the document's file.
    files << dir.filePath("mine.rtf");
    form->mnuFileSave_Click();
    EXPECT_EQ(readFile(notes), theirs);
    EXPECT_TRUE(readFile(dir.filePath("mine.rtf")).contains("Again"));
    EXPECT_EQ(startNames.last(), notes);

    // Replace writes over theirs.
    writeFile(dir.filePath("mine.rtf"), theirs);
    document->rtfText()->textCursor().insertText("Third ");
    // mine.rtf was just overwritten by another program; answering Save writes over it.
    answers << QMessageBox::Save;
    form->mnuFileSave_Click();
    EXPECT_TRUE(readFile(dir.filePath("mine.rtf")).contains("Third"));
}

TEST_F(FrameTest, SaveAsAddsTheRichTextEnding) {
    auto form = start();
    type(form->ActiveDocument(), "Tempo");
    files << dir.filePath("lesson") << dir.filePath("plain");
    // The first Save As reports no filter and gets .rtf added; the second reports All Files and
    // keeps the name as typed.
    chosenFilters << QString() << "All Files (*.*) (*)";
    form->mnuFileSaveAs_Click();
    EXPECT_EQ(form->ActiveDocument()->Caption(), dir.filePath("lesson.rtf"));
    EXPECT_TRUE(readFile(dir.filePath("lesson.rtf")).contains("Tempo"));
    form->mnuFileSaveAs_Click();
    EXPECT_EQ(form->ActiveDocument()->Caption(), dir.filePath("plain"));
}

TEST_F(FrameTest, MenusToolbarsAndStatusBar) {
    auto form = start();
    EXPECT_TRUE(form->windowTitle().startsWith("Kinetra Notepad"));
    QStringList menus;
    for (QAction* action : form->menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus,
              QStringList({"&File", "&Edit", "&View", "&Format", "&Insert", "&Tools", "&Window"}));

    // Caption, shortcut, and whether it can be chosen yet.
    QStringList file;
    // Each File entry becomes caption|shortcut|enabled, or - for a separator, so one list compares
    // the whole menu.
    for (QAction* action : form->menuBar()->actions().front()->menu()->actions()) {
        file << (action->isSeparator() ? QStringLiteral("-")
                                       : action->text() + u'|' + action->shortcut().toString() +
                                             u'|' + (action->isEnabled() ? u'1' : u'0'));
    }
    EXPECT_EQ(file, QStringList({"&Open...|Ctrl+O|1", "&Save|Ctrl+S|1", "Save &As...||1", "-",
                                 "&Print...|Ctrl+P|1", "&PrintSetup||1", "-", "E&xit|F4|1"}));
    for (const char* name : {"mnuFileOpen", "mnuFileSave", "mnuFilePrint", "mnuFilePrintSetup",
                             "mnuEditUndo", "mnuEditRedo", "mnuInsertPicture", "mnuWindowCascade"})
        EXPECT_FALSE(form->MenuEntry(name)->icon().isNull()) << name;
    for (const char* name : {"mnuViewToolbar", "mnuViewStatusBar", "mnuViewRuler"})
        EXPECT_TRUE(form->MenuEntry(name)->isChecked()) << name;

    // 33 sizes ending at 72; index 0 is the size the first document types in, 8 points as checked
    // below.
    EXPECT_EQ(form->cbofontsize()->count(), 33);
    EXPECT_EQ(form->cbofontsize()->itemText(32), "72");
    EXPECT_EQ(form->cbofontsize()->currentIndex(), 0);
    // Index 9 unless fewer fonts are installed, then the last one.
    EXPECT_EQ(form->cbofontname()->currentIndex(), std::min(9, form->cbofontname()->count() - 1));
    // The selections act on the first document's empty selection.
    const QTextCharFormat typed = form->ActiveDocument()->rtfText()->currentCharFormat();
    EXPECT_EQ(typed.fontPointSize(), 8);
    EXPECT_EQ(typed.fontFamilies().toStringList().value(0), form->cbofontname()->currentText());

    EXPECT_EQ(form->tbToolBar()->actions().front()->toolTip(), "New");
    EXPECT_EQ(form->statusBar()->findChild<QLabel*>()->text(), "Status");
}

TEST_F(FrameTest, PlacementFromSettingsWithFallbacks) {
    // Fallback placement in twips, used whenever the stored values are missing or unusable.
    const QRect fallback = twipRect(1000, 1000, 6500, 6500);
    struct Case {
        const char* name;
        QStringList values;
        QRect expected;
    };
    // Any unusable value gives the whole fallback rectangle, not just a fallback for that value: a
    // non-number, a position far off screen, or a width or height of zero or less.
    const Case cases[] = {
        {"none", {}, fallback},
        {"stored", {"1500", "1200", "9000", "6000"}, twipRect(1500, 1200, 9000, 6000)},
        {"not a number", {"left", "1200", "9000", "6000"}, fallback},
        {"off screen", {"9999999", "9999999", "9000", "6000"}, fallback},
        {"too small", {"1000", "1000", "0", "-50"}, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings settings(QStringLiteral("Notara"), QStringLiteral("Notara"));
        settings.clear();
        const char* keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
        // Only as many keys as the case has values are written, so "none" writes nothing.
        for (int i = 0; i < c.values.size(); ++i)
            settings.setValue(QStringLiteral("Settings/") + keys[i], c.values[i]);
        // sync writes the values out before fMainform reads them while it is constructed.
        settings.sync();
        fMainform form;
        EXPECT_EQ(form.pos(), c.expected.topLeft());
        EXPECT_EQ(form.size(), c.expected.size());
    }
}

TEST_F(FrameTest, SaveOnUntitledAsksOnceThenKeepsTheName) {
    // "just a word" names no file, so the first document is untitled.
    auto form = start("just a word");
    frmDocument* document = form->ActiveDocument();
    type(document, "First draft");
    const QString path = dir.filePath("draft.rtf");
    files << path;
    form->mnuFileSave_Click();
    EXPECT_EQ(dialogs, QStringList{"Save"});
    // The filter is passed as description|pattern pairs joined by bars.
    EXPECT_EQ(filters, QStringList{"Kinetra (*.rtf)|*.rtf|All Files (*.*)|*.*"});
    EXPECT_EQ(document->Caption(), path);
    EXPECT_TRUE(readFile(path).contains("First draft"));

    type(document, "Second draft");
    form->mnuFileSave_Click();
    // Once named, Save writes to that file without a second dialog.
    EXPECT_EQ(dialogs.size(), 1) << "the second Save writes to the same file";
    EXPECT_TRUE(readFile(path).contains("Second draft"));
    EXPECT_FALSE(Module3::SaveCancelled);

    // A cancelled dialog on an untitled document is remembered.
    form->OpenClipboardDocument();
    // The new untitled document gets a Save dialog even untouched; with no queued file it cancels
    // and the flag records it.
    form->mnuFileSave_Click();
    EXPECT_TRUE(Module3::SaveCancelled);
}

TEST_F(FrameTest, SaveAsRenamesOnlyWhenWritten) {
    auto form = start();
    frmDocument* document = form->ActiveDocument();
    type(document, "Tempo");
    const QString good = dir.filePath("tempo.rtf");
    // The first answer lies in a folder that does not exist, so that write fails; the second is
    // valid.
    files << dir.filePath("no/such/folder/x.rtf") << good;
    form->mnuFileSaveAs_Click();
    // The failed write ends that Save As with a message; no second dialog opens to retry.
    EXPECT_EQ(dialogs, QStringList{"Save As"});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("no/such/folder/x.rtf"));
    EXPECT_EQ(document->Caption(), "Document");
    EXPECT_EQ(document->rtfText()->toPlainText(), "Tempo");

    form->mnuFileSaveAs_Click();
    EXPECT_EQ(document->Caption(), good);
    EXPECT_TRUE(readFile(good).contains("Tempo"));
    // The dialog starts from the name it gave last.
    form->mnuFileSaveAs_Click();
    // Start names: empty for the untitled document, then the failed name, then the saved one; the
    // third dialog gets no file and cancels.
    EXPECT_EQ(startNames, QStringList({"", dir.filePath("no/such/folder/x.rtf"), good}));
}

TEST_F(FrameTest, FailedSaveKeepsDocumentAndSays) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("gone"));
    const QString path = dir.filePath("gone/notes.rtf");
    writeFile(path, "{\\rtf1 Notes\\par}");
    auto form = start(path);
    frmDocument* document = form->ActiveDocument();
    type(document, "Keep me");
    // The folder disappears after opening, so the save cannot recreate the file.
    ASSERT_TRUE(QDir(dir.filePath("gone")).removeRecursively());
    form->mnuFileSave_Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(path));
    EXPECT_EQ(document->Caption(), path);
    EXPECT_EQ(document->rtfText()->toPlainText(), "Keep me");
    // The modified flag stays set, so the text still counts as unsaved.
    EXPECT_TRUE(document->rtfText()->document()->isModified());
}

TEST_F(FrameTest, OpenAsksBeforeDiscardingUnsavedWork) {
    const QString other = dir.filePath("other.rtf");
    writeFile(other, "{\\rtf1 Other\\par}");
    auto form = start();
    frmDocument* document = form->ActiveDocument();
    document->rtfText()->textCursor().insertText("Unsaved");

    // Yes, then the save dialog is cancelled: nothing is opened.
    answers << QMessageBox::Yes;
    // Yes asks to save first; the untitled document's Save dialog cancels with no queued file, and
    // nothing is opened.
    form->mnuFileOpen_Click();
    EXPECT_EQ(questions, QStringList{"Do you wish to save current project?"});
    EXPECT_EQ(dialogs, QStringList{"Save"});
    EXPECT_EQ(document->rtfText()->toPlainText(), "Unsaved");

    // No discards the work; the file replaces it in the same window.
    answers << QMessageBox::No;
    // No discards the typed text, and the chosen file loads into the existing window.
    files << other;
    form->mnuFileOpen_Click();
    EXPECT_EQ(dialogs, QStringList({"Save", "Open"}));
    EXPECT_EQ(document->rtfText()->toPlainText(), "Other");
    EXPECT_EQ(document->Caption(), other);
    EXPECT_EQ(form->Documents().size(), 1);

    // Unchanged since loading: no question.
    files << other;
    // The reloaded document is unmodified, so the question count stays at two.
    form->mnuFileOpen_Click();
    EXPECT_EQ(questions.size(), 2);

    // A plain text file opens as text; Save never writes rich text into it, but
    // proposes a rich-text file beside it.
    const QString text = dir.filePath("plain.txt");
    writeFile(text, "Tee height");
    // The empty second name cancels the Save As dialog that Save opens for the .txt file.
    files << text << QString();
    form->mnuFileOpen_Click();
    EXPECT_EQ(document->rtfText()->toPlainText(), "Tee height");
    form->mnuFileSave_Click();
    EXPECT_EQ(dialogs.last(), "Save As");
    // The proposed name swaps .txt for .rtf in the same folder.
    EXPECT_EQ(startNames.last(), dir.filePath("plain.rtf"));
    EXPECT_EQ(readFile(text), "Tee height");
}

TEST_F(FrameTest, OpenWithNoDocumentStartsOneFromTheClipboard) {
    const QString notes = dir.filePath("notes.rtf");
    writeFile(notes, "{\\rtf1 Notes\\par}");
    auto form = start();
    // With every window closed, Open must create a document to load into.
    form->mdiArea()->closeAllSubWindows();
    ASSERT_TRUE(form->Documents().isEmpty());
    files << notes;
    form->mnuFileOpen_Click();
    ASSERT_EQ(form->Documents().size(), 1);
    EXPECT_EQ(form->ActiveDocument()->rtfText()->toPlainText(), "Notes");
}

TEST_F(FrameTest, CloseQuestionAndItsCancel) {
    auto form = start();
    frmDocument* empty = form->ActiveDocument();
    QMdiSubWindow* emptyWindow = form->mdiArea()->currentSubWindow();
    Q_UNUSED(empty);
    // Closing an untouched document asks nothing.
    emptyWindow->close();
    EXPECT_TRUE(questions.isEmpty()) << "an empty document closes without asking";

    form->OpenClipboardDocument();
    type(form->ActiveDocument(), "Backswing");
    // Yes, then cancelling the save dialog keeps the window and the frame open.
    answers << QMessageBox::Yes;
    // Exit asks about the typed document; Yes leads to a Save dialog that cancels, which stops the
    // exit.
    form->mnuFileExit_Click();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(Module3::SaveCancelled);
    EXPECT_EQ(form->Documents().size(), 1);
    EXPECT_TRUE(form->isVisible());

    // No closes without saving.
    answers << QMessageBox::No;
    // No discards the text and the window closes.
    form->mdiArea()->currentSubWindow()->close();
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(form->Documents().isEmpty());
}

TEST_F(FrameTest, CloseQuestionWaitsForYesOrNo) {
    // Without the hook the frame shows a real QMessageBox, and close blocks until it is answered.
    fMainform::SetQuestionHook({});
    auto form = start();
    type(form->ActiveDocument(), "Downswing");
    QString title;
    bool stillAsking = false;
    // Runs inside the box's event loop once it is up: records the title, tries Escape and a close
    // request, checks the box is still visible, then clicks No so close can return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
        box->close();
        stillAsking = box->isVisible();
        box->button(QMessageBox::No)->click();
    });
    form->mdiArea()->currentSubWindow()->close();
    EXPECT_EQ(title, programTitle());
    EXPECT_TRUE(stillAsking) << "Escape and the close button do not answer No";
    EXPECT_TRUE(form->Documents().isEmpty());
}

TEST_F(FrameTest, ExitAsksForEachDocumentAndSavesEachOwn) {
    const QString first = dir.filePath("first.rtf");
    const QString second = dir.filePath("second.rtf");
    writeFile(first, "{\\rtf1 \\par}");
    writeFile(second, "{\\rtf1 \\par}");
    auto form = start(first);
    type(form->ActiveDocument(), "One");
    // The second file comes through the clipboard, so OpenClipboardDocument opens it in a second
    // window.
    QGuiApplication::clipboard()->setText(second);
    form->OpenClipboardDocument();
    type(form->ActiveDocument(), "Two");
    // One Yes per document; each is saved to its own file, and the frame hides after both.
    answers << QMessageBox::Yes << QMessageBox::Yes;
    form->mnuFileExit_Click();
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(readFile(first).contains("One"));
    EXPECT_TRUE(readFile(second).contains("Two"));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FrameTest, ExitStopsAtTheFirstDocumentKeptOpen) {
    auto form = start();
    type(form->ActiveDocument(), "One");
    form->OpenClipboardDocument();
    type(form->ActiveDocument(), "Two");
    // Only one Yes is queued; the untitled document's Save dialog cancels, so the second document
    // is never asked about.
    answers << QMessageBox::Yes;
    form->mnuFileExit_Click();
    EXPECT_EQ(questions.size(), 1) << "the cancelled save ends the exit before the next question";
    EXPECT_EQ(form->Documents().size(), 2);
    EXPECT_TRUE(form->isVisible());
}

TEST(DocumentWindow, BoxSitsHundredTwipsInAndWrapsFourHundredShortOfItsWidth) {
    // A child window, as in the frame, so that each resize reaches it at once.
    QWidget frame;
    frame.resize(1000, 1000);
    // The parent frame owns the document and deletes it.
    auto& document = *new frmDocument(&frame);
    frame.show();
    EXPECT_EQ(document.Caption(), "Document");
    // The box sits 100 twips in on every side, converted per axis; EXPECT_NEAR allows one pixel of
    // rounding.
    const int inset = twipsToPixelsX(100);
    for (const QSize size : {QSize(500, 420), QSize(300, 900)}) {
        document.resize(size);
        const QRect box = document.rtfText()->geometry();
        EXPECT_NEAR(box.left(), inset, 1);
        EXPECT_NEAR(box.top(), twipsToPixelsY(100), 1);
        // QRect::right() is left + width − 1, so width − right − 1 is the gap on the right.
        EXPECT_NEAR(size.width() - box.right() - 1, inset, 1);
        EXPECT_NEAR(size.height() - box.bottom() - 1, twipsToPixelsY(100), 1);
        // The text wraps at a fixed pixel width, 400 twips narrower than the box.
        EXPECT_EQ(document.rtfText()->lineWrapMode(), QTextEdit::FixedPixelWidth);
        EXPECT_NEAR(document.rtfText()->lineWrapColumnOrWidth(), box.width() - twipsToPixelsX(400),
                    1);
    }
    // Too small for the box: the layout is skipped, not broken.
    document.resize(5, 5);
    // A 5×5 window cannot hold the insets; the box must still keep a positive width.
    EXPECT_GT(document.rtfText()->width(), 0);
}

TEST_F(FrameTest, WindowMenuArrangesAndLists) {
    auto form = start();
    form->OpenClipboardDocument();
    form->OpenClipboardDocument();
    // Vertical tiling puts windows side by side sharing a top edge; horizontal tiling stacks them
    // sharing a left edge.
    form->mnuWindowTileVertical_Click();
    const QList<QMdiSubWindow*> windows = form->mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 3);
    EXPECT_EQ(windows[0]->y(), windows[2]->y());
    EXPECT_LT(windows[0]->x(), windows[1]->x());
    form->mnuWindowTileHorizontal_Click();
    EXPECT_EQ(windows[0]->x(), windows[2]->x());
    EXPECT_LT(windows[0]->y(), windows[1]->y());

    // Cascaded windows stay large enough to read, each a step further in, the
    // active one in front.
    form->mdiArea()->setActiveSubWindow(windows[1]);
    form->mnuWindowCascade_Click();
    const QRect area = form->mdiArea()->viewport()->rect();
    // Expected back-to-front order after cascading: the active windows[1] moves to the end, giving
    // 0, 2, 1.
    QList<QMdiSubWindow*> front = windows;
    front.move(1, 2);
    // Each cascaded window is at least half the viewport, lies inside it, and sits further right
    // and down than the one before.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(front[i]->isMaximized());
        EXPECT_GE(front[i]->width(), area.width() / 2);
        EXPECT_GE(front[i]->height(), area.height() / 2);
        EXPECT_TRUE(area.contains(front[i]->geometry()));
        if (i > 0) {
            EXPECT_GT(front[i]->x(), front[i - 1]->x());
            EXPECT_GT(front[i]->y(), front[i - 1]->y());
        }
    }
    EXPECT_EQ(form->mdiArea()->currentSubWindow(), windows[1]);

    QMenu* menu = form->findChild<QMenu*>("mnuWindow");
    // The Window menu builds its list when about to show, so the signal is emitted by hand.
    emit menu->aboutToShow();
    QAction* listed = menu->actions().last();
    // The list follows subWindowList order, so the last entry, numbered 3, stands for windows[2].
    EXPECT_EQ(listed->text(), "&3 Document");
    form->mdiArea()->setActiveSubWindow(windows[0]);
    // Triggering it activates windows[2] even though windows[0] was just made active.
    listed->trigger();
    EXPECT_EQ(form->mdiArea()->currentSubWindow(), windows[2]);
}

} // namespace
