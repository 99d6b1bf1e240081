/*
 * Tests VideoSource across several codec and container mixes for frame-exact decoding, frame
 * times, rotation and mirroring. It also covers the decoded-frame cache and the budget all sources
 * share, readying frames for stepping back, range checks, open failures, cut files and index
 * progress reports. Clips are made once each in a temporary directory with clips::make and, where
 * needed, a second ffmpeg pass. Each picture carries its frame number, so a test checks a frame by
 * reading its digits.
 */
#include "clips.h"
#include "common/program_error.h"
#include "video/video_source.h"

#include <QFile>
#include <QFileInfo>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// name is both the file name and the test name. The remux pass copies the stream with extra
// options, and rotation is the turn VideoSource must report.
struct ClipSpec {
    const char* name;
    QStringList encode;
    QString filter = {};
    QStringList remux = {}; // options of a second pass that copies the stream
    int rotation = 0;       // clockwise turn the pictures need
};

const QTemporaryDir& clipDir() {
    static QTemporaryDir dir;
    return dir;
}

// Every clip is made with this many frames, which clips::probeFrameCount confirms before each
// format is tested.
constexpr int kFrames = 50;
// Room for a handful of 64x48 frames: stepping around has to decode again.
constexpr std::size_t kSmallBudget = 40000;

// Reuses a file that already exists. With remux options, it encodes to "first-" plus the name and
// then copies the stream into the final file, so the two differ only in container data.
QString clipFor(const ClipSpec& spec) {
    const QString path = clipDir().filePath(spec.name);
    if (QFile::exists(path))
        return path;
    if (spec.remux.isEmpty())
        return clips::make(clipDir(), spec.name, kFrames, spec.encode, spec.filter);
    const QString first =
        clips::make(clipDir(), QString("first-") + spec.name, kFrames, spec.encode, spec.filter);
    clips::run("ffmpeg",
               QStringList{"-v", "error", "-y", "-i", first, "-c", "copy"} << spec.remux << path);
    return path;
}

// Turns the picture back by the expected rotation before reading the number drawn in it.
int numberShown(VideoSource& source, int n, int rotation) {
    QImage image = source.Frame(n);
    if (rotation)
        image = image.transformed(QTransform().rotate(-rotation));
    return clips::frameNumber(image);
}

// B-frames in groups of 12 frames.
ClipSpec mpeg1() {
    return {"mpeg1.mpg", {"-c:v", "mpeg1video", "-q:v", "2", "-bf", "2", "-g", "12"}};
}
ClipSpec mpeg2() {
    // Open groups of pictures: B-frames after an I-frame lean on the group before.
    return {"mpeg2.mpg", {"-c:v", "mpeg2video", "-q:v", "2", "-bf", "2", "-g", "12", "-f", "vob"}};
}
ClipSpec mjpeg() {
    return {"mjpeg.avi", {"-c:v", "mjpeg", "-q:v", "2"}};
}
ClipSpec mpeg4() {
    return {"mpeg4.avi", {"-c:v", "mpeg4", "-q:v", "2", "-bf", "2", "-g", "12"}};
}
ClipSpec h264Avi() {
    // AVI stores no presentation times; B-frames that are themselves referenced.
    return {"h264.avi",
            {"-c:v", "libx264", "-crf", "10", "-bf", "3", "-x264-params", "b-pyramid=normal", "-g",
             "20", "-pix_fmt", "yuv420p"}};
}
ClipSpec h264OpenAvi() {
    // Groups that lean on the one before: a decoder starting at their key frame drops frames.
    return {"h264open.avi",
            {"-c:v", "libx264", "-crf", "10", "-bf", "3", "-x264-params",
             "b-pyramid=normal:open-gop=1", "-g", "20", "-pix_fmt", "yuv420p"}};
}
// A group length of 250 is longer than the clip, so every frame after 0 has to be decoded from
// frame 0.
ClipSpec h264() {
    return {"h264.mp4",
            {"-c:v", "libx264", "-crf", "10", "-bf", "3", "-g", "250", "-pix_fmt", "yuv420p"}};
}
// The filter times frame N at (N + floor(N/5)) / 25 s, e.g. frame 4 at 4/25 and frame 5 at 6/25,
// which leaves the gap of 2/25 checked below.
ClipSpec vfr() {
    // Every fifth frame comes a frame late.
    return {"vfr.mp4",
            {"-fps_mode", "passthrough", "-c:v", "libx264", "-crf", "10", "-bf", "2", "-pix_fmt",
             "yuv420p"},
            "setpts='(N+floor(N/5))/25/TB'"};
}
// The remux pass writes rotate=90 into the stream's metadata, and VideoSource is expected to
// report 270.
ClipSpec rotated() {
    // A phone held upright: the display matrix turns the stored picture.
    return {"rotated.mp4",
            {"-c:v", "libx264", "-crf", "10", "-g", "20", "-pix_fmt", "yuv420p"},
            {},
            {"-metadata:s:v:0", "rotate=90"},
            270};
}

class EachFormat : public ::testing::TestWithParam<ClipSpec> {};

// Each order gets its own source with the small budget, so forward, backward and random access
// each force decoding again.
TEST_P(EachFormat, CountsEveryFrameAndShowsFrameNForwardsBackwardsAndAtRandom) {
    const ClipSpec& spec = GetParam();
    const QString path = clipFor(spec);
    ASSERT_EQ(clips::probeFrameCount(path), kFrames);

    VideoSource forwards(path, kSmallBudget);
    ASSERT_EQ(forwards.FrameCount(), kFrames);
    EXPECT_EQ(forwards.Rotation(), spec.rotation);
    for (int n = 0; n < kFrames; ++n)
        ASSERT_EQ(numberShown(forwards, n, spec.rotation), n) << "forwards";

    VideoSource backwards(path, kSmallBudget);
    for (int n = kFrames - 1; n >= 0; --n)
        ASSERT_EQ(numberShown(backwards, n, spec.rotation), n) << "backwards";

    VideoSource random(path, kSmallBudget);
    // A fixed seed repeats the same 60 picks on every run.
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> pick(0, kFrames - 1);
    for (int i = 0; i < 60; ++i) {
        const int n = pick(generator);
        ASSERT_EQ(numberShown(random, n, spec.rotation), n) << "at random, step " << i;
    }
}

// Test names take the file name with '.' replaced by '_', since googletest allows only letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Clips, EachFormat,
                         ::testing::Values(mpeg1(), mpeg2(), mjpeg(), mpeg4(), h264Avi(),
                                           h264OpenAvi(), h264(), vfr(), rotated()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(VideoSource, VariableRateFramesKeepTheirOwnTimes) {
    const QString path = clipFor(vfr());
    // One presentation time per line for each frame; FrameTime counts from the first frame, so
    // times[0] is subtracted.
    const QStringList times =
        clips::run("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                               "frame=pts_time", "-of", "csv=p=0", path})
            .split('\n', Qt::SkipEmptyParts);
    VideoSource source(path);
    ASSERT_EQ(times.size(), source.FrameCount());
    for (int n = 0; n < source.FrameCount(); ++n)
        EXPECT_NEAR(source.FrameTime(n), times[n].toDouble() - times[0].toDouble(), 1e-4) << n;
    // Uneven spacing: every fifth frame comes late.
    EXPECT_NEAR(source.FrameTime(5) - source.FrameTime(4), 2 / 25.0, 1e-4);
    EXPECT_NEAR(source.FrameTime(4) - source.FrameTime(3), 1 / 25.0, 1e-4);
}

TEST(VideoSource, RotatedPicturesMatchWhatFfmpegShowsUpright) {
    const QString path = clipFor(rotated());
    const QString still = clipDir().filePath("rotated-frame5.png");
    // ffmpeg turns the frame upright when writing the still, which gives the reference picture.
    clips::run("ffmpeg", {"-v", "error", "-y", "-i", path, "-vf", "select=eq(n\\,5)", "-frames:v",
                          "1", still});
    const QImage upright(still);
    ASSERT_FALSE(upright.isNull());

    VideoSource source(path);
    const QImage mine = source.Frame(5);
    // The stored width and height swap places after the turn, and the aspect becomes height over
    // width.
    ASSERT_EQ(source.FrameSize(), QSize(clips::kHeight, clips::kWidth));
    ASSERT_EQ(mine.size(), upright.size());
    EXPECT_NEAR(source.DisplayAspect(), double(clips::kHeight) / clips::kWidth, 1e-9);
    // Grey levels are compared at the centres of a 16-pixel grid, within 40 levels.
    for (int y = 8; y < mine.height(); y += 16)
        for (int x = 8; x < mine.width(); x += 16)
            EXPECT_NEAR(qGray(mine.pixel(x, y)), qGray(upright.pixel(x, y)), 40) << x << "," << y;
}

// The cache size after decoding frame 0 alone, used below as the unit for budgets.
std::size_t bytesOfOneFrame(const QString& path) {
    VideoSource probe(path);
    probe.Frame(0);
    return probe.CacheBytes();
}

// With room for ten frames, decoding 40 from frame 0 leaves frames 32 to 39 cached and drops frame
// 0. The peak may exceed the budget by at most one frame.
TEST(VideoSource, KeepsTheDecodedStretchBeforeAFrameWithinItsBudget) {
    const QString path = clipFor(h264());
    const std::size_t oneFrame = bytesOfOneFrame(path);
    ASSERT_GT(oneFrame, 0u);
    VideoSource source(path, 10 * oneFrame);
    source.Frame(40); // one long group of pictures: decoded from frame 0
    EXPECT_TRUE(source.IsCached(39));
    EXPECT_TRUE(source.IsCached(32));
    EXPECT_FALSE(source.IsCached(0));
    EXPECT_LE(source.PeakCacheBytes(), 11 * oneFrame);
    for (int n = 40; n >= 31; --n)
        ASSERT_EQ(clips::frameNumber(source.Frame(n)), n);
}

// Both sources draw on the one program-wide budget: stepped takes room from idle, yet the two
// together stay within ten frames.
TEST(VideoSource, AllVideosShareOneBudgetAndTheSteppedOneTakesFromTheIdle) {
    const QString path = clipFor(h264());
    const std::size_t oneFrame = bytesOfOneFrame(path);
    VideoSource::SetProgramCacheBudget(10 * oneFrame);
    {
        VideoSource idle(path), stepped(path);
        idle.Frame(40);
        EXPECT_GE(idle.CacheBytes(), 9 * oneFrame);
        for (int n = 40; n >= 25; --n)
            ASSERT_EQ(clips::frameNumber(stepped.Frame(n)), n);
        EXPECT_LE(idle.CacheBytes() + stepped.CacheBytes(), 10 * oneFrame);
        EXPECT_GE(stepped.CacheBytes(), 9 * oneFrame);
        // Frames taken away are decoded again.
        EXPECT_EQ(clips::frameNumber(idle.Frame(39)), 39);
    }
    // Restores the default budget so later tests are not held to this one.
    VideoSource::SetProgramCacheBudget(VideoSource::kDefaultCacheBudget);
}

// PrepareBefore does one piece of work per call and returns false when done; the loop is capped at
// 2 * kFrames calls, so one that never ends fails instead of hanging.
TEST(VideoSource, SteppingBackFindsTheFramesBeforeItReady) {
    for (const ClipSpec& spec : {h264Avi(), mpeg2(), h264()}) {
        VideoSource source(clipFor(spec));
        const int last = source.FrameCount() - 1;
        source.Frame(last);
        for (int n = last; n > 0; --n) {
            int calls = 0;
            while (source.PrepareBefore(n))
                ASSERT_LT(++calls, 2 * kFrames) << spec.name << " at " << n;
            // At least half the horizon is ready, however far back the key frames lie.
            for (int m = std::max(0, n - VideoSource::kBackHorizon / 2); m < n; ++m)
                ASSERT_TRUE(source.IsCached(m)) << spec.name << ": " << m << " before " << n;
            ASSERT_EQ(clips::frameNumber(source.Frame(n - 1)), n - 1) << spec.name;
        }
        // Nothing lies before frame 0, so there is nothing to prepare.
        EXPECT_FALSE(source.PrepareBefore(0));
    }
}

// Even when no frames can be kept, the preparing must still end, and the frame before must still
// decode correctly.
TEST(VideoSource, ReadyingForSteppingBackEndsWhenTheCacheCannotHoldTheFrames) {
    // One frame's room: every frame decoded pushes the one before out.
    VideoSource source(clipFor(h264()), 1);
    source.Frame(kFrames - 1);
    int calls = 0;
    while (source.PrepareBefore(kFrames - 1))
        ASSERT_LT(++calls, 4 * kFrames);
    EXPECT_EQ(clips::frameNumber(source.Frame(kFrames - 2)), kFrames - 2);
}

// Each index outside 0 to kFrames - 1 throws SubscriptOutOfRange, and the source stays usable
// afterwards.
TEST(VideoSource, RefusesFramesOutsideTheVideo) {
    VideoSource source(clipFor(h264()));
    for (int n : {-1, kFrames, kFrames + 100}) {
        try {
            source.Frame(n);
            ADD_FAILURE() << "frame " << n << " was not refused";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), ErrorNumber::SubscriptOutOfRange);
        }
    }
    EXPECT_EQ(clips::frameNumber(source.Frame(kFrames - 1)), kFrames - 1);
}

// Returns the error number the constructor throws, or 0 when the file opens; every failure must
// name the path in its description.
int openFailure(const QString& path) {
    try {
        VideoSource source(path);
    } catch (const ProgramError& e) {
        EXPECT_TRUE(e.Description().contains(path)) << e.Description().toStdString();
        return e.Number();
    }
    return 0;
}

// The QFile closes as it goes out of scope, so the file is complete when its path is returned.
QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = clipDir().filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Integer halving, e.g. 1001 bytes keep 500.
QByteArray firstHalf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    return all.left(all.size() / 2);
}

// A copy of an MP4 whose track matrix mirrors the picture left to right.
QString mirroredCopy(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // Finds the first "tkhd" box; its version byte follows the four type letters.
    const qsizetype header = bytes.indexOf("tkhd");
    EXPECT_GE(header, 0);
    EXPECT_EQ(bytes[header + 4], 0); // version 0: the matrix follows 40 bytes on
    const qsizetype matrix = header + 4 + 40;
    // Writes the value big-endian, most significant byte first.
    const auto put = [&](qsizetype at, qint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(quint32(value) >> (24 - 8 * i));
    };
    put(matrix, -0x10000);                     // x' = -x ...
    put(matrix + 24, clips::kWidth * 0x10000); // ... + width
    return writeFile("mirrored.mp4", bytes);
}

// The source must report no rotation and keep the stored size; mirroring the picture back makes
// its number readable.
TEST(VideoSource, MirroredPicturesAreMirroredNotTurned) {
    VideoSource source(mirroredCopy(clipFor(h264())));
    EXPECT_EQ(source.Rotation(), 0);
    ASSERT_EQ(source.FrameSize(), QSize(clips::kWidth, clips::kHeight));
    for (int n : {0, 13, 37})
        EXPECT_EQ(clips::frameNumber(source.Frame(n).mirrored(true, false)), n);
}

// A missing file gives FileNotFound; generated bytes, an empty file and a cut MP4 all give
// GeneralFailure.
TEST(VideoSource, FilesThatCannotBeOpenedAreClearErrors) {
    EXPECT_EQ(openFailure(clipDir().filePath("missing.mpg")), ErrorNumber::FileNotFound);
    QByteArray garbage(5000, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) >> 3);
    EXPECT_EQ(openFailure(writeFile("garbage.avi", garbage)), ErrorNumber::GeneralFailure);
    EXPECT_EQ(openFailure(writeFile("empty.mpg", {})), ErrorNumber::GeneralFailure);
    // An MP4 cut before its index cannot be read at all.
    EXPECT_EQ(openFailure(writeFile("cut.mp4", firstHalf(clipFor(h264())))),
              ErrorNumber::GeneralFailure);
}

TEST(VideoSource, ATruncatedFileKeepsTheFramesItHas) {
    // AVI cut before its index: the frames are found by reading the file through.
    const QString whole = clipFor(mjpeg());
    VideoSource source(writeFile("cut.avi", firstHalf(whole)));
    const int count = source.FrameCount();
    ASSERT_GT(count, 1);
    ASSERT_LT(count, kFrames);
    for (int n = count - 1; n >= 0; --n) {
        try {
            const int shown = clips::frameNumber(source.Frame(n));
            if (n < count - 1) { // the last one may be cut through
                EXPECT_EQ(shown, n);
            }
        } catch (const ProgramError& e) {
            EXPECT_EQ(n, count - 1);
            EXPECT_EQ(e.Number(), ErrorNumber::GeneralFailure);
        }
    }
}

} // namespace

// The callback receives the bytes read so far and the file size, and returns true to go on.
TEST(VideoSource, ReportsHowFarTheIndexHasReadAndGivesUpWhenTold) {
    const QString path = clipFor(mpeg1());
    const qint64 fileSize = QFileInfo(path).size();
    std::vector<std::int64_t> reads;
    const VideoSource source(path, VideoSource::kDefaultCacheBudget,
                             [&](std::int64_t read, std::int64_t size) {
                                 EXPECT_EQ(size, fileSize);
                                 reads.push_back(read);
                                 return true;
                             });
    EXPECT_EQ(source.FrameCount(), kFrames);
    // Reports rise steadily and end past half the file without going beyond its size.
    ASSERT_GE(reads.size(), std::size_t(kFrames)); // one report for each packet at least
    EXPECT_TRUE(std::is_sorted(reads.begin(), reads.end()));
    EXPECT_GT(reads.back(), fileSize / 2);
    EXPECT_LE(reads.back(), fileSize);

    int calls = 0;
    try {
        // ++calls < 3 gives true, true, then false, so the third report gives up the opening.
        VideoSource given(path, VideoSource::kDefaultCacheBudget,
                          [&](std::int64_t, std::int64_t) { return ++calls < 3; });
        ADD_FAILURE() << "the opening was not given up";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), ErrorNumber::GeneralFailure);
    }
    // No report follows the one that gave up: the count stays at 3.
    EXPECT_EQ(calls, 3);
}
