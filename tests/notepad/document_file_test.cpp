/*
 * Tests the document load and save functions, and the converter program end to end, on temporary
 * files. Loading chooses a reader from the file's content, while saving chooses the writer from
 * the DocumentFormat argument. Failures throw ProgramError, whose description names the path. The
 * tests check that a failed load keeps the document as it was and a failed save leaves the old
 * file in place with nothing beside it.
 */
#include "common/program_error.h"
#include "notepad/document_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DocumentFile, LoadsByContentAndSavesByEnding) {
    QTemporaryDir dir;
    const QString rtfNamedTxt = dir.filePath("notes.txt");
    // RTF content under a .txt name, so the load has to go by content; the picture group is why
    // the plain-text save below is compared exactly, since the picture must not appear there.
    writeFile(rtfNamedTxt, "{\\rtf1 {\\b Bold} text{\\pict\\wmetafile8 0102}\\par}");
    QTextDocument document;
    LoadDocumentFile(rtfNamedTxt, document);
    EXPECT_TRUE(document.toPlainText().startsWith("Bold text"));

    SaveDocumentFile(dir.filePath("out.txt"), document, DocumentFormat::Text);
    // Plain text has no pictures.
    EXPECT_EQ(readFile(dir.filePath("out.txt")), "Bold text");
    SaveDocumentFile(dir.filePath("out.html"), document, DocumentFormat::Html);
    EXPECT_TRUE(readFile(dir.filePath("out.html")).contains("font-weight"));
    SaveDocumentFile(dir.filePath("out.rtf"), document, DocumentFormat::Rtf);
    EXPECT_TRUE(readFile(dir.filePath("out.rtf")).startsWith("{\\rtf1"));

    // A single byte that is not valid UTF-8 still loads, and the test expects it as é.
    writeFile(dir.filePath("latin.txt"), "caf\xE9");
    LoadDocumentFile(dir.filePath("latin.txt"), document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("caf\u00E9"));
}

TEST(DocumentFile, LoadFailuresNameTheFileAndKeepTheDocument) {
    QTemporaryDir dir;
    QTextDocument document;
    document.setPlainText("kept");
    // Both a missing file and a folder must fail; after each attempt the earlier text must still
    // be there.
    for (const QString& path : {dir.filePath("missing.rtf"), dir.path()}) {
        try {
            LoadDocumentFile(path, document);
            ADD_FAILURE() << "no failure for " << path.toStdString();
        } catch (const ProgramError& error) {
            EXPECT_TRUE(error.Description().contains(path));
        }
        EXPECT_EQ(document.toPlainText(), "kept");
    }
}

TEST(DocumentFile, FailedSaveLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.rtf");
    writeFile(path, "old content");
    QTextDocument document;
    // 20000 characters make the RTF output larger than the 4096-byte limit set below, so the write
    // stops partway through.
    document.setPlainText(QString(20000, u'x'));
    // A file size limit makes the write fail halfway, whatever rights the test has.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    // Only the soft limit is lowered, so the saved value can be restored afterwards.
    setrlimit(RLIMIT_FSIZE, &small);
    bool failed = false;
    QString reason;
    try {
        SaveDocumentFile(path, document, DocumentFormat::Rtf);
    } catch (const ProgramError& error) {
        failed = true;
        reason = error.Description();
    }
    // The limit and handler are restored before any check, so later tests can write files
    // normally.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(reason.contains(path)) << reason.toStdString();
    // The old content is intact and no temporary or partial file remains beside it.
    EXPECT_EQ(readFile(path), "old content");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"notes.rtf"});
}

TEST(NotaraConvert, ConvertsAndReportsFailures) {
    QTemporaryDir dir;
    const QString program = QStringLiteral(KINETRA_APPDIR "/notara-convert");
    // The hex-escaped character must come out as é in the UTF-8 text file, and the italic group
    // must leave its text behind.
    writeFile(dir.filePath("in.rtf"), "{\\rtf1 caf\\'e9 {\\i au} lait\\par}");

    QProcess convert;
    convert.start(program, {dir.filePath("in.rtf"), dir.filePath("out.txt")});
    ASSERT_TRUE(convert.waitForFinished(20000));
    EXPECT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(readFile(dir.filePath("out.txt"))),
              QStringLiteral("caf\u00E9 au lait"));

    convert.start(program, {dir.filePath("out.txt"), dir.filePath("back.rtf")});
    ASSERT_TRUE(convert.waitForFinished(20000));
    EXPECT_EQ(convert.exitCode(), 0);
    // Converted back to RTF, é is written as a Unicode escape with a ? fallback.
    EXPECT_TRUE(readFile(dir.filePath("back.rtf")).contains("caf\\u233?"));

    // A missing input and an output folder that does not exist must both end with status 1 and a
    // message on standard error.
    for (const QStringList& arguments :
         {QStringList{dir.filePath("none.rtf"), dir.filePath("x.txt")},
          QStringList{dir.filePath("in.rtf"), dir.filePath("no/such/folder/x.rtf")}}) {
        convert.start(program, arguments);
        ASSERT_TRUE(convert.waitForFinished(20000));
        EXPECT_EQ(convert.exitCode(), 1) << arguments.join(' ').toStdString();
        EXPECT_FALSE(convert.readAllStandardError().isEmpty());
    }
}

} // namespace
