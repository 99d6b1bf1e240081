/*
 * Runs the built converter program as a child process and checks its command-line behaviour and
 * its handling of HTML pictures. convert starts the program with the offscreen Qt platform and a
 * private runtime folder, waits up to a minute and collects the exit code and both output streams
 * into an Outcome. The first test runs a table of argument lists through convert. After each run
 * it also checks that the input file, an unrelated file and the folder listing are unchanged. The
 * second test converts a page with a file picture and a data URL to RTF and to HTML, then inspects
 * the images that come out.
 */
#include "kinetra_version.h"
#include "notepad/rtf/reader.h"
#include "rtf/test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// ASSERT_TRUE returns only from this helper, so a caller keeps running after a failed open; the
// path is printed with the failure so the broken file can be found.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// A missing or unreadable file reads as an empty array, so comparing it with expected content
// fails instead of throwing.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// status stays -1 when the program timed out or did not exit normally, so a case expecting 0, 1 or
// 2 fails visibly.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// An empty workingDirectory leaves QProcess in the test's own folder; the replacement cases pass
// the temporary folder so that relative names such as -dash.rtf resolve there.
Outcome convert(const QStringList& arguments, const QString& workingDirectory = {}) {
    // Qt warns on the standard error when it has no runtime folder of its own.
    static QTemporaryDir runtime;
    // Starts from the full environment so the child still gets the test's other variables; only
    // the two entries below are overridden.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    // If the program cannot be started, waitForFinished returns false and the default Outcome with
    // status -1 is returned.
    process.start(QStringLiteral(KINETRA_APPDIR "/notara-convert"), arguments);
    Outcome run;
    // A crash counts as a failure even though exitCode may hold some value; only a normal exit
    // within 60 seconds fills the Outcome.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Says decides which stream a case must write to and how that text is shaped: Help and Version go
// to standard output, Usage and Failure go to standard error.
enum class Says { Usage, Help, Version, Failure };

TEST(NotaraConvertTool, FollowsTheCommandLineConventions) {
    QTemporaryDir dir;
    const QString in = dir.filePath("in.rtf");
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Serif;}}\\f0 Tempo {\\b three} to one\\par}";
    writeFile(in, rtf);
    // alias.rtf is a symbolic link to in.rtf, so writing to it would overwrite the input under
    // another name; the program must refuse it as the input file itself.
    ASSERT_TRUE(QFile::link(in, dir.filePath("alias.rtf")));
    // A file with an .rtf ending but binary content, for the binary-data refusal; the length is
    // given explicitly because the literal holds NUL bytes.
    writeFile(dir.filePath("video.rtf"), QByteArray("\0\0\0\x18"
                                                    "ftypisom\0\0\2\0",
                                                    16));
    // Text without an RTF header, so the reader must reject it by its content even though its
    // ending says RTF.
    writeFile(dir.filePath("plain.rtf"), "Tempo three to one");
    // kept.txt is the output of every read-failure case and must still say kept afterwards, which
    // shows that nothing is written when reading fails; kept.txt/out.txt also uses it as a folder
    // that is really a file.
    writeFile(dir.filePath("kept.txt"), "kept");
    writeFile(dir.filePath("-dash.rtf"), rtf);
    QDir(dir.path()).mkdir("locked");
    // The owner can list and enter locked but not write to it, so creating locked/out.txt is
    // refused.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    // Snapshot of the folder before any run; every case must leave exactly these entries, so a
    // failing run may not leave output or temporary files behind.
    const QStringList files = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // mentions is text the chosen stream must contain, and for Version it is the whole expected
    // output; names is the file a failure must quote, and its empty default matches any message.
    struct Case {
        QStringList arguments;
        int status;
        Says says;
        QString mentions;
        QString names = {};
    };
    // The table uses 2 for problems found in the arguments themselves, such as an unknown ending
    // or output equal to input without --force, and 1 for failures while reading or writing;
    // --help still wins when it comes after other arguments.
    std::vector<Case> cases = {
        {{"--help"}, 0, Says::Help, ".html, .htm"},
        {{"-h"}, 0, Says::Help, "--force"},
        {{in, "x.rtf", "--help"}, 0, Says::Help, "usage: notara-convert"},
        {{"--version"}, 0, Says::Version, "notara-convert " KINETRA_VERSION_TEXT "\n"},
        {{}, 2, Says::Usage, "IN and OUT"},
        {{in}, 2, Says::Usage, "IN and OUT"},
        {{in, dir.filePath("a.txt"), dir.filePath("b.txt")}, 2, Says::Usage, "too many"},
        {{"--bogus", in, dir.filePath("out.txt")}, 2, Says::Usage, "unknown option --bogus"},
        {{in, dir.filePath("a.docx")}, 2, Says::Failure, ".docx is not a format", "a.docx"},
        {{in, dir.filePath("out")}, 2, Says::Failure, "no ending", "out"},
        {{in, in}, 2, Says::Failure, "--force", in},
        {{in, dir.filePath("alias.rtf")}, 2, Says::Failure, "input file itself", "alias.rtf"},
        {{dir.filePath("video.rtf"), dir.filePath("kept.txt")},
         1,
         Says::Failure,
         "binary data",
         "video.rtf"},
        {{dir.filePath("plain.rtf"), dir.filePath("kept.txt")},
         1,
         Says::Failure,
         "{\\rtf",
         "plain.rtf"},
        {{dir.filePath("none.rtf"), dir.filePath("kept.txt")},
         1,
         Says::Failure,
         "not found",
         "none.rtf"},
        {{in, dir.filePath("no/such/out.txt")}, 1, Says::Failure, "No such file", "out.txt"},
        // The system says why in the user's language; only our own words are fixed.
        {{in, dir.filePath("kept.txt/out.txt")}, 1, Says::Failure, "Cannot save", "out.txt"},
    };
    // Permissions bind everyone but the superuser.
    if (geteuid() != 0)
        cases.push_back(
            {{in, dir.filePath("locked/out.txt")}, 1, Says::Failure, "denied", "locked/out.txt"});

    for (const Case& c : cases) {
        // The joined arguments label every expectation so a failing case can be identified in the
        // test output.
        const std::string label = c.arguments.join(' ').toStdString();
        const Outcome run = convert(c.arguments);
        EXPECT_EQ(run.status, c.status) << label << "\n" << run.err.toStdString();
        // The stream not chosen must be empty; for example, --version writes nothing to standard
        // error.
        const bool toOut = c.says == Says::Help || c.says == Says::Version;
        const QString& said = toOut ? run.out : run.err;
        EXPECT_TRUE(said.contains(c.mentions)) << label << "\n" << said.toStdString();
        EXPECT_EQ(toOut ? run.err : run.out, "") << label;
        switch (c.says) {
        case Says::Help:
            EXPECT_TRUE(said.startsWith("usage: notara-convert")) << label;
            break;
        case Says::Version:
            EXPECT_EQ(said, c.mentions) << label;
            break;
        case Says::Usage:
            EXPECT_TRUE(said.startsWith("notara-convert: ")) << label;
            EXPECT_TRUE(said.contains("\nusage: notara-convert")) << label;
            break;
        case Says::Failure:
            EXPECT_TRUE(said.startsWith("notara-convert: ")) << label;
            // A failure message is exactly one line: the program-name prefix, the message and a
            // single trailing newline.
            EXPECT_EQ(said.count(u'\n'), 1) << label << "\n" << said.toStdString();
            EXPECT_TRUE(said.contains(c.names)) << label << "\n" << said.toStdString();
            break;
        }
        // Every case, including the successful help and version runs, must leave the input bytes,
        // kept.txt and the folder listing as they were.
        EXPECT_EQ(readFile(in), rtf) << label;
        EXPECT_EQ(readFile(dir.filePath("kept.txt")), "kept") << label;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), files)
            << label;
    }

    // Asked for, the input is replaced by its conversion; "--" lets a name begin with "-".
    const std::pair<QStringList, QString> replacements[] = {
        {{"--force", in, in}, in},
        {{"--force", "--", "-dash.rtf", "-dash.rtf"}, dir.filePath("-dash.rtf")},
    };
    // --force allows the output to equal the input, and -- ends option parsing so -dash.rtf is
    // taken as a file name; the result must differ from the original bytes yet read back as the
    // same visible text, which shows the file was really rewritten.
    for (const auto& [arguments, path] : replacements) {
        // Runs inside the temporary folder so the bare name -dash.rtf resolves to the file created
        // there.
        const Outcome run = convert(arguments, dir.path());
        EXPECT_EQ(run.status, 0) << arguments.join(' ').toStdString() << run.err.toStdString();
        EXPECT_NE(readFile(path), rtf);
        EXPECT_EQ(RtfText(readFile(path)), "Tempo three to one");
    }
}

TEST(NotaraConvertTool, HtmlKeepsItsPicturesFromFilesAndDataUrls) {
    QTemporaryDir dir;
    // The space in the folder name checks that the percent-encoded src below is decoded before the
    // file is looked up.
    QDir(dir.path()).mkpath("page/swing pictures");
    writeFile(dir.filePath("page/swing pictures/top.png"),
              EncodedImage(QSize(30, 20), Qt::red, "PNG"));
    const QByteArray jpeg = EncodedImage(QSize(12, 8), Qt::blue, "JPG");
    const QString page = dir.filePath("page/swing.html");
    // Three pictures: a relative file reference, an inline JPEG data URL and a file that does not
    // exist; only the first two should come through.
    writeFile(page, "<html><body><p>Top <img src=\"swing%20pictures/top.png\"> and impact <img "
                    "src=\"data:image/jpeg;base64," +
                        jpeg.toBase64() + "\"> and <img src=\"missing.png\"></p></body></html>");

    // Run from elsewhere: the pictures are found beside the page, not in the working folder.
    const QString rtf = dir.filePath("swing.rtf");
    // The working folder is the system temp folder, not page/, so the relative src can only
    // resolve against the page's own folder.
    const Outcome toRtf = convert({page, rtf}, QDir::tempPath());
    ASSERT_EQ(toRtf.status, 0) << toRtf.err.toStdString();
    QTextDocument document;
    ReadRtf(readFile(rtf), document);
    std::vector<QImage> pictures;
    // Walks every fragment of every block; for each image format it fetches the bytes the reader
    // stored under that image name and decodes them.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QVariant resource = document.resource(QTextDocument::ImageResource,
                                                            QUrl(format.toImageFormat().name()));
                pictures.push_back(QImage::fromData(resource.toByteArray()));
            }
        }
    }
    // Two and not three: the missing picture is dropped instead of becoming an empty image.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].size(), QSize(30, 20));
    EXPECT_EQ(pictures[0].pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(pictures[1].size(), QSize(12, 8));
    // JPEG is lossy, so the blue picture is checked against colour ranges instead of an exact
    // value.
    EXPECT_LT(pictures[1].pixelColor(5, 5).red(), 40);
    EXPECT_GT(pictures[1].pixelColor(5, 5).blue(), 200);
    EXPECT_TRUE(VisibleText(document).startsWith("Top  and impact  and"));

    // Written as HTML the pictures travel inside the file.
    const QString html = dir.filePath("copy.html");
    // Converting to HTML uses the default working folder; the pictures must still be found beside
    // the page.
    ASSERT_EQ(convert({page, html}).status, 0);
    const QByteArray copy = readFile(html);
    // The file picture becomes a PNG data URL and the JPEG stays a JPEG data URL, one of each; the
    // missing picture produces neither.
    EXPECT_EQ(copy.count("src=\"data:image/png;base64,"), 1);
    EXPECT_EQ(copy.count("src=\"data:image/jpeg;base64,"), 1);
    // No reference to the original picture file is left, so the copy does not depend on the folder
    // beside it.
    EXPECT_FALSE(copy.contains("top.png"));
}

} // namespace
