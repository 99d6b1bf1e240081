/*
 * Checks the content shipped in the program folder: the sample swings, their videos, the intro
 * video, the notes file and the model pictures. Each SampleSwing feeds a parameterised suite. The
 * suite deciphers the sample's .sdt file field by field with the default key and rebuilds the same
 * swing from SwingModel and the sample's seed to compare values. It also reads the file back
 * through ReadSwingFile into SwingTables and runs the single view's graph and angle computations
 * on it. Video facts come from running ffprobe, and the last tests rerun the content generator and
 * require byte-identical output.
 */
#include "common/cipher_key.h"
#include "common/number_text.h"
#include "content/sample_swing.h"
#include "content/title_pictures.h"
#include "single_view/kinematics.h"
#include "common/swing_cipher.h"
#include "single_view/swing_data.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

// Lets gtest print a failing parameter as its base name.
void PrintTo(const SampleSwing& sample, std::ostream* os) {
    *os << sample.baseName.toStdString();
}

namespace {

// Every shipped path below starts from KINETRA_APPDIR.
const QString kProgramFolder = KINETRA_APPDIR;

QString VideoPath(const SampleSwing& sample) {
    // Avi samples end in .avi, and every other format ends in .mpg.
    const bool avi = sample.format == VideoEncoder::Format::Avi;
    return kProgramFolder + "/samples/" + sample.baseName + (avi ? ".avi" : ".mpg");
}

QString DataPath(const SampleSwing& sample) {
    return kProgramFolder + "/samples/" + sample.baseName + ".sdt";
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, which the comparisons then flag.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct VideoFacts {
    // The values -1 frames and rate 0 remain when ffprobe fails, times out or omits a key.
    int frames = -1;
    double rate = 0;
};

// Counts the frames by decoding them all, as a player would.
VideoFacts Probe(const QString& path) {
    QProcess probe;
    probe.start("ffprobe",
                {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                 "stream=r_frame_rate,nb_read_frames", "-of", "default=noprint_wrappers=1", path});
    VideoFacts facts;
    // Waits at most 60 seconds, so a stuck probe fails the test instead of hanging it.
    if (!probe.waitForFinished(60000))
        return facts;
    // ffprobe prints key=value lines; a rate such as "30/1" gives 30, and a rate with no slash is
    // divided by the default "1".
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> pair = line.trimmed().split('=');
        if (pair.size() != 2)
            continue;
        if (pair[0] == "nb_read_frames")
            facts.frames = pair[1].toInt();
        if (pair[0] == "r_frame_rate") {
            const QList<QByteArray> ratio = pair[1].split('/');
            facts.rate = ratio.value(0).toDouble() / ratio.value(1, "1").toDouble();
        }
    }
    return facts;
}

// Every field of a data file, split by the program's own field reader and deciphered.
std::vector<QByteArray> DecipheredFields(const QString& path) {
    QFile file(path);
    std::vector<QByteArray> fields;
    if (!file.open(QIODevice::ReadOnly))
        return fields;
    SwingFieldReader reader(file);
    QByteArray field;
    // Reading stops at the end or at the first field ReadField rejects; each field is deciphered
    // on its own with kDefaultCipherKey.
    while (!reader.AtEnd() && reader.ReadField(field))
        fields.push_back(XOREncryption(kDefaultCipherKey, field));
    return fields;
}

class ShippedSwing : public testing::TestWithParam<SampleSwing> {};

TEST_P(ShippedSwing, DataFileDecodesFieldByFieldWithTheDefaultKey) {
    const std::vector<QByteArray> fields = DecipheredFields(DataPath(GetParam()));
    // The file holds 12 header fields followed by 8 fields per record, so 1212 fields mean 150
    // records.
    ASSERT_GE(fields.size(), 12u);
    ASSERT_EQ((fields.size() - 12) % 8, 0u);
    const int records = int(fields.size() - 12) / 8;
    EXPECT_GE(records, 120);
    EXPECT_LE(records, kMostRecords);

    EXPECT_GT(Val(QString::fromLatin1(fields[0])), 50.0);
    EXPECT_GT(Val(QString::fromLatin1(fields[1])), 0.0);
    // Fields 2 and 3 are read as frame numbers and must satisfy 1 < top < end < records.
    const int top = int(Val(QString::fromLatin1(fields[2])));
    const int end = int(Val(QString::fromLatin1(fields[3])));
    EXPECT_GT(top, 1);
    EXPECT_GT(end, top);
    EXPECT_LT(end, records);
    // Fields 4 to 11 must be printable ASCII labels with ": " after at least three characters.
    for (int i = 4; i < 12; ++i) {
        const QByteArray& label = fields[std::size_t(i)];
        EXPECT_GT(label.indexOf(": "), 2) << label.toStdString();
        for (const char c : label)
            EXPECT_TRUE(c >= ' ' && c <= '~') << label.toStdString();
    }

    for (int n = 1; n <= records; ++n) {
        auto number = [&](int k) {
            // Record n's field k sits at 12 + 8(n-1) + k, so record 2's field 1 is field 21.
            const QString text = QString::fromLatin1(fields[std::size_t(12 + 8 * (n - 1) + k)]);
            // The whole text is the number: nothing stops the reading early.
            EXPECT_TRUE(QRegularExpression("^-?[0-9]+(\\.[0-9]+)?$").match(text).hasMatch())
                << text.toStdString();
            return Val(text);
        };
        // Field 0 numbers the records from 1, and field 1 gives the time (n-1)/kCaptureRate,
        // starting at 0.
        ASSERT_EQ(number(0), n);
        EXPECT_NEAR(number(1), (n - 1) / double(kCaptureRate), 1e-5) << n;
        const double x1 = number(2), x2 = number(4), x3 = number(6);
        // The single view's angles divide by these differences.
        EXPECT_NE(x1, x2) << n;
        EXPECT_NE(x1, x3) << n;
        for (int k = 2; k < 8; ++k)
            EXPECT_TRUE(std::isfinite(number(k)));
    }
}

// The single view's reader gives back, field for field, what the model recorded.
TEST_P(ShippedSwing, ReaderGivesBackWhatTheModelRecorded) {
    // Rebuilds the expected header and records from the model, the renderer and the sample's seed,
    // then compares them with what ReadSwingFile stored.
    const SampleSwing& sample = GetParam();
    const SwingModel model(sample.swing);
    const GolferRenderer renderer(model, kSampleVideoSize);
    const int count = RecordCount(model);
    const SwingDataHeader header = SampleHeader(sample, model, renderer, count);
    const std::vector<SwingDataRecord> records = DigitisedRecords(renderer, count, sample.seed);

    SwingTables t;
    ASSERT_NO_THROW(ReadSwingFile(t, DataPath(sample), kDefaultCipherKey));
    // The tables hold one frame more than there are records.
    EXPECT_EQ(t.FrameCount, count + 1);
    EXPECT_EQ(t.ScaleRaw, float(header.scaleRaw));
    EXPECT_EQ(t.ScaleReal, float(header.scaleReal));
    EXPECT_EQ(t.SwingTopFrame, header.swingTopFrame);
    EXPECT_EQ(t.SwingTopFrame, RecordAt(model.TopTime()));
    EXPECT_EQ(t.EndFrame, header.endFrame);
    // Positions are stored multiplied by ScaleReal/ScaleRaw and must match to within 1e-12.
    const double metres = double(t.ScaleReal) / double(t.ScaleRaw);
    for (int n = 1; n <= count; ++n) {
        const SwingDataRecord& r = records[std::size_t(n - 1)];
        // Tables are indexed from 1, matching the record numbers.
        ASSERT_EQ(t.FirstField[std::size_t(n)], n);
        ASSERT_EQ(t.Time(n), float(r.time)) << n;
        // Columns 1 to 6 of level 1 hold hands, club head and lead shoulder x and y, in that
        // order.
        const double expected[] = {r.hands.x(),    r.hands.y(),        r.clubHead.x(),
                                   r.clubHead.y(), r.leadShoulder.x(), r.leadShoulder.y()};
        for (int c = 1; c <= 6; ++c)
            ASSERT_NEAR(t.Swing(n, c, 1), expected[c - 1] * metres, 1e-12) << n << " " << c;
    }
}

TEST_P(ShippedSwing, VideoHasOneFramePerRecord) {
    const SampleSwing& sample = GetParam();
    const std::vector<QByteArray> fields = DecipheredFields(DataPath(sample));
    const VideoFacts video = Probe(VideoPath(sample));
    EXPECT_EQ(video.frames, int(fields.size() - 12) / 8);
    EXPECT_DOUBLE_EQ(video.rate, sample.playbackRate);
}

// What the single view computes from the file stays inside its graphs' fixed
// scales, shows real motion, and marks the top of the backswing where the
// hands turn.
TEST_P(ShippedSwing, SingleViewGraphsAreReadable) {
    SwingTables t;
    ASSERT_NO_THROW(ReadSwingFile(t, DataPath(GetParam()), kDefaultCipherKey));
    const int end = t.EndFrame, top = t.SwingTopFrame;

    // hands(n) turns column 2 back into raw units; its smallest value is taken as the highest
    // point, and the top frame's value must be within 3 units of it.
    auto hands = [&](int n) { return t.Swing(n, 2, 1) * t.ScaleRaw / t.ScaleReal; };
    double highest = 1e9;
    for (int n = 1; n <= end; ++n)
        highest = std::min(highest, hands(n));
    EXPECT_LT(hands(top) - highest, 3.0);
    auto head = [&](int n) { return t.Swing(n, 4, 1) * t.ScaleRaw / t.ScaleReal; };
    double lowest = -1e9;
    // Head column 4 is read up to 10 frames past the end; its largest value there must lie within
    // 12 units of the value at the end frame.
    for (int n = top; n <= end + 10; ++n)
        lowest = std::max(lowest, head(n));
    EXPECT_LT(lowest - head(end), 12.0) << "the graphs end at impact, where the head bottoms out";

    // Returns the largest magnitude of the curve over the frames the graph shows.
    auto inside = [&](const char* name, double scaleTop, double scaleBottom, auto value) {
        int count = 0;
        double largest = 0;
        for (int n = 1; n <= end; ++n) {
            const double v = value(n);
            count += v <= scaleTop && v >= scaleBottom;
            largest = std::max(largest, std::abs(v));
        }
        EXPECT_GE(count, 0.9 * end) << name;
        return largest;
    };
    // Fixed scales for kinds 0 to 2; each curve must reach a quarter of its top, for example 7.5
    // for a top of 30.
    const double linearTops[] = {30, 55, 750}, linearBottoms[] = {-5, -9, -90};
    for (int kind = 0; kind < 3; ++kind) {
        const GraphValues d = LinearGraphValues(t, kind);
        const double largest = inside("linear", linearTops[kind], linearBottoms[kind],
                                      [&](int n) { return d[std::size_t(n)]; });
        EXPECT_GT(largest, 0.25 * linearTops[kind]) << kind;
    }
    ComputeAngles(t);
    // A step of 25 or more between neighbouring frames fails, which catches jumps in the level 1
    // angles.
    for (int n = 2; n <= end; ++n) {
        EXPECT_LT(std::abs(t.Direction(n, 1) - t.Direction(n - 1, 1)), 25.0) << n;
        EXPECT_LT(std::abs(t.Relative(n, 1) - t.Relative(n - 1, 1)), 25.0) << n;
    }
    const double angularTops[] = {400, 3000, 30000}, angularBottoms[] = {-66, -1000, -10000};
    for (int kind = 0; kind < 3; ++kind) {
        // Rates are computed on the kind 1 pass and accelerations on the kind 2 pass, after the
        // rates, so each is ready before levels 2 and 3 are read.
        if (kind == 1)
            ComputeAngularRates(t);
        if (kind == 2)
            ComputeAngularAccelerations(t);
        const double shoulder = inside("shoulder", angularTops[kind], angularBottoms[kind],
                                       [&](int n) { return t.Direction(n, kind + 1); });
        const double wrist = inside("wrist", angularTops[kind], angularBottoms[kind],
                                    [&](int n) { return t.Relative(n, kind + 1); });
        // The livelier curve must reach a quarter of the top, and the other must reach a tenth.
        EXPECT_GT(std::max(shoulder, wrist), 0.25 * angularTops[kind]) << kind;
        EXPECT_GT(std::min(shoulder, wrist), 0.1 * angularTops[kind]) << kind;
    }
}

TEST_P(ShippedSwing, ClubHeadSpeedAtImpactFromTheDataMatchesTheModel) {
    const SampleSwing& sample = GetParam();
    const SwingModel model(sample.swing);
    SwingTables t;
    ReadSwingFile(t, DataPath(sample), kDefaultCipherKey);
    // Takes a central difference of club head x and y (columns 3 and 4) over records n-1 and n+1
    // around impact, and compares it with the model's speed at record n's time.
    const int n = LastRecordBefore(model.ImpactTime());
    const double dx = t.Swing(n + 1, 3, 1) - t.Swing(n - 1, 3, 1);
    const double dy = t.Swing(n + 1, 4, 1) - t.Swing(n - 1, 4, 1);
    const double fromData = std::hypot(dx, dy) / (t.Time(n + 1) - t.Time(n - 1));
    const QPointF v = model.Points(model.At((n - 1) / double(kCaptureRate))).clubHeadVelocity;
    EXPECT_NEAR(fromData, std::hypot(v.x(), v.y()), 0.04 * fromData);
    // Level 2 of the same columns must stay within 15% of the raw difference.
    const double filtered = std::hypot(t.Swing(n, 3, 2), t.Swing(n, 4, 2));
    EXPECT_NEAR(filtered, fromData, 0.15 * fromData);
}

// Each instance is named after the sample's base name.
INSTANTIATE_TEST_SUITE_P(Samples, ShippedSwing, testing::ValuesIn(SampleSwings()),
                         [](const auto& info) { return info.param.baseName.toStdString(); });

TEST(ShippedContent, IntroIsAShortStandardMpegVideo) {
    const VideoFacts intro = Probe(kProgramFolder + "/Kinetra_start.mpg");
    EXPECT_EQ(intro.frames, kIntroFrames);
    EXPECT_DOUBLE_EQ(intro.rate, kIntroRate);
    // The intro must last from 3 to 4 seconds.
    EXPECT_GE(intro.frames / intro.rate, 3.0);
    EXPECT_LE(intro.frames / intro.rate, 4.0);
}

TEST(ShippedContent, GeneratorMakesTheSameBytesEveryTime) {
    QTemporaryDir dir;
    const QString programFolder = dir.filePath("program"), modelFolder = dir.filePath("model");
    QProcess generator;
    // Writes everything into fresh program and model folders, allowing up to five minutes.
    generator.start(KINETRA_CONTENT_GENERATOR, {programFolder, modelFolder});
    ASSERT_TRUE(generator.waitForFinished(300000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    QStringList files = {"Kinetra_start.mpg"};
    for (const SampleSwing& sample : SampleSwings())
        files << VideoPath(sample).mid(kProgramFolder.size() + 1)
              << DataPath(sample).mid(kProgramFolder.size() + 1);
    for (const QString& name : files) {
        const QByteArray built = ReadAll(kProgramFolder + "/" + name);
        EXPECT_FALSE(built.isEmpty()) << name.toStdString();
        EXPECT_TRUE(built == ReadAll(programFolder + "/" + name)) << name.toStdString();
    }
    const QStringList pictures = QDir(modelFolder).entryList(QDir::Files);
    // The model folder holds one file more than kModelImageCount, and each file must equal the
    // installed copy.
    EXPECT_EQ(pictures.size(), kModelImageCount + 1);
    for (const QString& name : pictures)
        EXPECT_TRUE(ReadAll(QString(KINETRA_MODEL_DIR) + "/" + name) ==
                    ReadAll(modelFolder + "/" + name))
            << name.toStdString();
}

TEST(ShippedContent, NotesFileIsALessonTemplateInRtf) {
    const QByteArray rtf = ReadAll(kProgramFolder + "/Kinetra.rtf");
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    int depth = 0;
    // A backslash skips the next character, so escaped braces do not count; depth must never go
    // negative, and once the outer group closes only whitespace may follow.
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{';
        depth -= rtf[i] == '}';
        ASSERT_GE(depth, 0) << "at " << i;
        if (depth == 0) {
            EXPECT_EQ(rtf.mid(i + 1).trimmed(), QByteArray()) << "text after the document";
            break;
        }
    }
    EXPECT_EQ(depth, 0);
    // The template must contain each of these headings.
    for (const char* word : {"Date", "Player", "Club", "Observations", "Drills"})
        EXPECT_TRUE(rtf.contains(word)) << word;
}

} // namespace
