/*
 * Tests the swing export, both through ExportSwing called in the same process with an argument
 * list and the program folder, and through the built export program run as a child process.
 * smallSwing builds a six-record swing file enciphered with key "abc"; the tests check the printed
 * summary, the 29-column CSV, the six graph pictures, the exit status and error text for bad files
 * and arguments, that the data file is left unchanged, and that the output does not depend on the
 * locale.
 */
#include "kinetra_version.h"
#include "single_view/export_swing.h"
#include "single_view/swing_data.h"
#include "swing_fixture.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

SwingFixture smallSwing() {
    SwingFixture f;
    f.key = "abc";
    // The first four fields are ScaleRaw 100, ScaleReal 1, SwingTopFrame 3 and EndFrame 4, as the
    // summary below prints them.
    f.header = QStringList{"100", "1", "3", "4", "", "", "", "", "", "", "", ""};
    for (int n = 1; n <= 6; ++n)
        f.addRecord(n, 0.02 * n, {10.0 * n, 5, 100 + 3.0 * n, 50 - 2.0 * n, 20, 80});
    return f;
}

QStringList readLines(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // Empty pieces are dropped, so the final newline adds no line.
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(ExportSwing, SummaryAndCsv) {
    QTemporaryDir dir;
    const QString data = smallSwing().write(dir);
    const QString csv = dir.filePath("out.csv");
    testing::internal::CaptureStdout();
    ASSERT_EQ(ExportSwing({data, "--summary", "--key", "abc", "--csv", csv}, dir.path()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ScaleRaw=100\nScaleReal=1\nSwingTopFrame=3\nEndFrame=4\nFrameCount=7\n");

    const QStringList lines = readLines(csv);
    // One header line plus one line per frame.
    ASSERT_EQ(lines.size(), 1 + 7);
    const QStringList header = lines[0].split(',');
    ASSERT_EQ(header.size(), 29);
    EXPECT_EQ(header.mid(0, 5), QStringList({"frame", "time", "p1x_pos", "p1x_vel", "p1x_acc"}));
    EXPECT_EQ(header.mid(20),
              QStringList({"dir_angle", "dir_rate", "dir_acc", "rel_angle", "rel_rate", "rel_acc",
                           "travel", "vel_change", "acc_change"}));
    for (int f = 1; f <= 7; ++f) {
        const QStringList row = lines[f].split(',');
        ASSERT_EQ(row.size(), 29) << f;
        EXPECT_EQ(row[0], QString::number(f));
        // Time of the records, none for the frame after them.
        if (f < 7)
            EXPECT_FLOAT_EQ(row[1].toFloat(), 0.02f * float(f)) << f;
        else
            EXPECT_TRUE(row[1].isEmpty());
        // Positions scaled by 1/100; the frame after the records is 0.
        EXPECT_DOUBLE_EQ(row[2].toDouble(), f < 7 ? 0.1 * f : 0) << f;
        // Column 8 is the third value over ScaleRaw; for frame 2 it is 106 / 100 = 1.06.
        EXPECT_DOUBLE_EQ(row[8].toDouble(), f < 7 ? (100 + 3.0 * f) / 100 : 0) << f;
        // Step-8 values only up to EndFrame (4); the travel starts at 0.
        EXPECT_EQ(row[26].isEmpty(), f > 4) << f;
        // The direction angle column is filled for every frame, unlike the step-8 columns.
        EXPECT_FALSE(row[20].isEmpty()) << f;
    }
    EXPECT_EQ(lines[1].split(',')[26], "0");
    // P2 moves (3, -2) raw units a record: the travel grows by 2 * sqrt(13) / 100 a frame.
    EXPECT_NEAR(lines[3].split(',')[26].toDouble(), 2 * 2 * std::sqrt(13.0) / 100, 1e-12);
    // 0.2 is printed with 17 significant digits, so the exact double can be read back.
    EXPECT_EQ(lines[2].split(',')[2], "0.20000000000000001");
}

TEST(ExportSwing, KeyFromTheSettingsFileAndGraphs) {
    QTemporaryDir dir;
    const QString data = smallSwing().write(dir);
    QFile ini(dir.filePath("Kinetra.INI"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[Kinetra]\r\nkey=abc\r\n");
    ini.close();
    const QString graphs = dir.filePath("graphs/sub");
    // No --key is given, so the key comes from the settings file written above; graphs/sub does
    // not exist yet and must be created by the export.
    ASSERT_EQ(ExportSwing({data, "--graphs", graphs}, dir.path()), 0);
    for (const char* name : {"linear-displacement", "linear-velocity", "linear-acceleration",
                             "angular-displacement", "angular-velocity", "angular-acceleration"}) {
        const QImage image(QDir(graphs).filePath(QString(name) + ".png"));
        ASSERT_FALSE(image.isNull()) << name;
        int curvePixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Counts strongly blue or strongly red pixels; more than 20 means a curve was
                // drawn.
                curvePixels += (c.blue() > 200 && c.red() < 60 && c.green() < 60) ||
                               (c.red() > 200 && c.green() < 60 && c.blue() < 60);
            }
        EXPECT_GT(curvePixels, 20) << name;
    }
}

TEST(ExportSwing, BadFileGivesTheReadersDescription) {
    QTemporaryDir dir;
    SwingFixture f = smallSwing();
    // Index 3 is the fourth header field, EndFrame; 40000 must fail with Overflow, and the message
    // counts fields from 1.
    f.header[3] = "40000";
    const QString data = f.write(dir);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ExportSwing({data, "--key", "abc", "--summary"}, dir.path()), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Overflow"), std::string::npos) << err;
    EXPECT_NE(err.find("golfswing1.sdt, header field 4"), std::string::npos) << err;
}

TEST(ExportSwing, RefusesWhatItCannotDo) {
    QTemporaryDir dir;
    const QString data = smallSwing().write(dir);
    const QByteArray original = smallSwing().content();
    // A video is full of bytes above 127, which enciphered digits never are.
    QFile video(dir.filePath("golfswing1.mpg"));
    video.open(QIODevice::WriteOnly);
    // Every third byte is 0xba, above 127, after a header starting 00 00 01 ba.
    QByteArray packets(5000, 'x');
    for (qsizetype i = 0; i < packets.size(); i += 3)
        packets[i] = char(0xba);
    video.write(QByteArray("\0\0\x01\xba", 4) + packets);
    video.close();
    const struct {
        QStringList arguments;
        int status;
        const char* says;
    } cases[] = {
        {{}, 2, "no swing data file"},
        {{data, "--csv"}, 2, "--csv needs a value"},
        {{data, "--bogus"}, 2, "unknown argument"},
        {{data, "--fit"}, 2, "--fit goes with --graphs"},
        {{data, "--csv", dir.filePath("out.sdt")}, 2, "must end in .csv"},
        {{video.fileName(), "--key", "abc"}, 1, "golfswing1.mpg is not a swing data file"},
        {{data, "--key", "zyxwv"}, 1, "cannot be deciphered with the key"},
        {{data, "--key", "abc", "--csv", dir.filePath("no/such/folder/out.csv")},
         1,
         "cannot write"},
    };
    // Status 2 marks usage errors, which must also print the usage line; status 1 marks a file
    // that cannot be read, deciphered or written.
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(ExportSwing(c.arguments, dir.path()), c.status) << c.says;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        if (c.status == 2)
            EXPECT_NE(said.find("usage: kinetra-export swing"), std::string::npos) << said;
    }
    QFile kept(data);
    kept.open(QIODevice::ReadOnly);
    // None of the cases may change the data file.
    EXPECT_EQ(kept.readAll(), original);
}

// The shipped samples export byte for byte alike whatever the locale says of numbers.
TEST(ExportSwing, OutputIsTheSameUnderACommaDecimalLocale) {
    // Runs the installed program on each shipped sample under the C locale and under a
    // comma-decimal one, comparing printed and written bytes.
    const QDir samples(QString(KINETRA_APPDIR) + "/samples");
    const QStringList files = samples.entryList({"*.sdt"});
    ASSERT_FALSE(files.isEmpty());
    QTemporaryDir dir;
    for (const QString& file : files) {
        QByteArray printed[2], written[2];
        const char* locales[2] = {"C", "de_DE.UTF-8"};
        for (int i = 0; i < 2; ++i) {
            QProcess tool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LANG", locales[i]);
            env.insert("LC_ALL", locales[i]);
            tool.setProcessEnvironment(env);
            const QString csv = dir.filePath(QString("%1-%2.csv").arg(file).arg(i));
            tool.start(QString(KINETRA_APPDIR) + "/kinetra-export",
                       {"swing", samples.filePath(file), "--summary", "--csv", csv});
            ASSERT_TRUE(tool.waitForFinished(60000));
            EXPECT_EQ(tool.exitCode(), 0)
                << file.toStdString() << tool.readAllStandardError().toStdString();
            printed[i] = tool.readAllStandardOutput();
            QFile out(csv);
            out.open(QIODevice::ReadOnly);
            written[i] = out.readAll();
        }
        // Checks that the output is not empty, so two equal empty outputs cannot pass.
        EXPECT_TRUE(printed[0].contains("ScaleRaw=")) << file.toStdString();
        EXPECT_GT(written[0].count('\n'), 10) << file.toStdString();
        EXPECT_EQ(printed[0], printed[1]) << file.toStdString();
        EXPECT_EQ(written[0], written[1]) << file.toStdString();
    }
}

TEST(KinetraExport, FollowsTheCommandLineConventions) {
    const struct {
        QStringList arguments;
        int status;
        bool onStdout;
        const char* says;
    } cases[] = {
        {{"--help"}, 0, true, "usage: kinetra-export frame"},
        {{"-h"}, 0, true, "kinetra-export swing FILE.sdt"},
        {{"swing", "--help"}, 0, true, "usage: kinetra-export"},
        {{"--version"}, 0, true, "kinetra-export " KINETRA_VERSION_TEXT},
        {{}, 2, false, "usage: kinetra-export"},
        {{"paint"}, 2, false, "unknown command"},
        {{"swing"}, 2, false, "usage: kinetra-export swing"},
        {{"swing", "none.sdt"}, 1, false, "File not found"},
    };
    for (const auto& c : cases) {
        QProcess tool;
        tool.start(QString(KINETRA_APPDIR) + "/kinetra-export", c.arguments);
        ASSERT_TRUE(tool.waitForFinished(60000));
        const QString out = tool.readAllStandardOutput(), err = tool.readAllStandardError();
        EXPECT_EQ(tool.exitCode(), c.status) << c.says;
        // Help and version go to stdout with status 0; usage errors go to stderr with status 2,
        // and a missing file with status 1.
        EXPECT_TRUE((c.onStdout ? out : err).contains(c.says))
            << c.says << out.toStdString() << err.toStdString();
        // The other stream must not mention the program at all, so nothing goes to both.
        EXPECT_FALSE((c.onStdout ? err : out).contains("kinetra-export")) << c.says;
    }
}
