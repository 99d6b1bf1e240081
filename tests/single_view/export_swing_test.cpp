#include "single_view/export_swing.h"
#include "single_view/swing_data.h"
#include "swing_fixture.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

SwingFixture smallSwing() {
    SwingFixture f;
    f.key = "abc";
    f.header = QStringList{"100", "1", "3", "4", "", "", "", "", "", "", "", ""};
    for (int n = 1; n <= 6; ++n)
        f.addRecord(n, 0.02 * n, {10.0 * n, 5, 100 + 3.0 * n, 50 - 2.0 * n, 20, 80});
    return f;
}

QStringList readLines(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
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
        EXPECT_DOUBLE_EQ(row[8].toDouble(), f < 7 ? (100 + 3.0 * f) / 100 : 0) << f;
        // Step-8 values only up to EndFrame (4); the travel starts at 0.
        EXPECT_EQ(row[26].isEmpty(), f > 4) << f;
        EXPECT_FALSE(row[20].isEmpty()) << f;
    }
    EXPECT_EQ(lines[1].split(',')[26], "0");
    // P2 moves (3, -2) raw units a record: the travel grows by 2 * sqrt(13) / 100 a frame.
    EXPECT_NEAR(lines[3].split(',')[26].toDouble(), 2 * 2 * std::sqrt(13.0) / 100, 1e-12);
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
    ASSERT_EQ(ExportSwing({data, "--graphs", graphs}, dir.path()), 0);
    for (const char* name : {"linear-displacement", "linear-velocity", "linear-acceleration",
                             "angular-displacement", "angular-velocity", "angular-acceleration"}) {
        const QImage image(QDir(graphs).filePath(QString(name) + ".png"));
        ASSERT_FALSE(image.isNull()) << name;
        int curvePixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                curvePixels += (c.blue() > 200 && c.red() < 60 && c.green() < 60) ||
                               (c.red() > 200 && c.green() < 60 && c.blue() < 60);
            }
        EXPECT_GT(curvePixels, 20) << name;
    }
}

TEST(ExportSwing, BadFileGivesTheReadersDescription) {
    QTemporaryDir dir;
    SwingFixture f = smallSwing();
    f.header[3] = "40000";
    const QString data = f.write(dir);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ExportSwing({data, "--key", "abc", "--summary"}, dir.path()), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Overflow"), std::string::npos) << err;
    EXPECT_NE(err.find("golfswing1.sdt, header field 4"), std::string::npos) << err;

    testing::internal::CaptureStderr();
    EXPECT_EQ(ExportSwing({data, "--csv"}, dir.path()), 1);
    EXPECT_EQ(ExportSwing({}, dir.path()), 1);
    testing::internal::GetCapturedStderr();
}
