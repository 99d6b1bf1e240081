/*
 * Tests fMainform's print command when no printer is installed. SetUp replaces the printer check,
 * question box, file dialog and message box with hooks that record what they receive in questions,
 * dialogs and messages and reply with answer and chosen, then shows a fresh form. TearDown
 * destroys the form before removing the hooks. Each test triggers the print menu entry or toolbar
 * action and checks the exchange and any PDF written.
 */
#include "common/message_box.h"
#include "notepad/document_window.h"
#include "notepad/main_form.h"
#include "own_settings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMdiArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

class PrintCommandTest : public ::testing::Test {
protected:
    // Once per suite, so this process's settings live in its own temporary folder.
    static void SetUpTestSuite() { UseOwnSettingsFolder(); }
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        QGuiApplication::clipboard()->clear();
        setMessageSink([this](const ShownMessage& message) { messages.push_back(message); });
        // Reporting no printer sends every print down the PDF path.
        fMainform::SetPrinterCheck([] { return false; });
        fMainform::SetQuestionHook([this](const QString& text) {
            questions << text;
            return answer;
        });
        fMainform::SetFileDialogHook(
            [this](const QString& title, const QString& filter, const QString& fileName, QString&) {
                dialogs << title + u'|' + filter + u'|' + fileName;
                return chosen;
            });
        form = std::make_unique<fMainform>();
        form->show();
    }
    void TearDown() override {
        // The form goes first, so anything it shows while closing still reaches the hooks, which
        // capture this fixture.
        form.reset();
        setMessageSink({});
        fMainform::SetPrinterCheck({});
        fMainform::SetQuestionHook({});
        fMainform::SetFileDialogHook({});
    }

    std::unique_ptr<fMainform> form;
    std::vector<ShownMessage> messages;
    QStringList questions;
    QStringList dialogs;
    // Default reply to the question; a test that wants a refusal sets No before triggering.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QString chosen;
    QTemporaryDir folder;
};

TEST_F(PrintCommandTest, WithoutADocumentPrintingSaysSo) {
    form->mdiArea()->closeAllSubWindows();
    // Lets the closing take effect so ActiveDocument finds no window left.
    QApplication::processEvents();
    ASSERT_EQ(form->ActiveDocument(), nullptr);
    form->MenuEntry("mnuFilePrint")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "No open documents !");
    EXPECT_EQ(messages[0].title, programTitle());
    EXPECT_EQ(messages[0].icon, QMessageBox::NoIcon);
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(PrintCommandTest, WithoutAPrinterTheDocumentPrintsToAPdfFileWhenTheUserSaysSo) {
    QTest::keyClicks(form->ActiveDocument()->rtfText(), "Grip and stance");
    const QString pdf = folder.filePath("notes.pdf");

    // With No, neither a dialog nor a file is expected, even though chosen already names a path.
    answer = QMessageBox::No;
    chosen = pdf;
    form->MenuEntry("mnuFilePrint")->trigger();
    EXPECT_EQ(questions, QStringList({"No printer is installed. Print to a PDF file instead?"}));
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));

    answer = QMessageBox::Yes;
    form->tbToolBar()->findChild<QAction*>("Print")->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    // Title, filter and suggested name Document.pdf, joined by '|' in the hook; the filter itself
    // also holds a '|'.
    EXPECT_EQ(dialogs[0], "Print to PDF|PDF Files (*.pdf)|*.pdf|Document.pdf");
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF"));
    EXPECT_TRUE(messages.empty());
    // The document on screen is as it was.
    EXPECT_EQ(form->ActiveDocument()->rtfText()->toPlainText(), "Grip and stance");
    EXPECT_FALSE(form->ActiveDocument()->rtfText()->textCursor().hasSelection());
}

TEST_F(PrintCommandTest, AFileThatCannotBeWrittenIsNamedInOneSentence) {
    // The folder does not exist, so writing fails; the message names only lesson.pdf, not the
    // path.
    chosen = folder.filePath("no such folder/lesson.pdf");
    form->MenuEntry("mnuFilePrint")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "The document could not be printed to lesson.pdf.");
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
}

} // namespace
