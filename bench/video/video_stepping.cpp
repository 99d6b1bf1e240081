// Frame stepping figures for one video file, as ratios to a full decode of the
// same file by the ffmpeg command measured in the same run.
//
//   video_stepping FILE     (without FILE: a generated 1280x720 clip of 300 frames)
//
// Prints: the reference decode times, forward stepping through every frame,
// backward stepping from the last frame to the first, 200 random seeks, a 1x
// playback with its dropped frames, and the peak memory; the last line reads
//   forward=F backward=B random=R step_p95_ms=S dropped=D peak_mib=M

#include "bench/support/measure.h"
#include "video/video_panel.h"
#include "video/video_source.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Times the whole child process, start-up included, from start to exit. If it does not finish or
// exits with a non-zero code, it prints the child's standard error and ends the benchmark with
// status 1, so callers only ever get a real time.
double runSeconds(const QString& program, const QStringList& arguments) {
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
    return clock.nsecsElapsed() / 1e9;
}

// The reference figure: ffmpeg decodes every video frame and throws it away (-f null -), with
// audio dropped by -an. Only decoding is timed. With singleThread, "-threads 1" comes before -i,
// where ffmpeg applies it to that input's decoder.
double ffmpegDecode(const QString& file, bool singleThread) {
    QStringList args{"-v", "error"};
    if (singleThread)
        args << "-threads"
             << "1";
    args << "-i" << file << "-an"
         << "-f"
         << "null"
         << "-";
    return runSeconds("ffmpeg", args);
}

// Total seconds of one walk, plus each step's time in milliseconds in the order the frames were
// asked for.
struct Walk {
    double seconds = 0;
    std::vector<double> stepMs;
};

// Asks the source for each frame in the given order and times every call on its own as well as the
// whole walk. Frames may be any range of ints.
template <typename Frames> Walk walk(VideoSource& source, const Frames& frames) {
    Walk result;
    QElapsedTimer total;
    total.start();
    for (int n : frames) {
        QElapsedTimer step;
        step.start();
        source.Frame(n);
        result.stepMs.push_back(step.nsecsElapsed() / 1e6);
    }
    result.seconds = total.nsecsElapsed() / 1e9;
    return result;
}

} // namespace

int main(int argc, char** argv) {
    // Keeps a platform already chosen in the environment and otherwise uses offscreen, so the
    // benchmark runs without a display. This must happen before QApplication is built.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Holds the generated clip, which is removed with the folder when main returns.
    QTemporaryDir scratch;
    QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Without an argument, ffmpeg writes 300 frames of the lavfi test pattern at 1280x720 and 30
    // per second as H.264. -g 250 allows at most 250 frames between keyframes.
    if (file.isEmpty()) {
        file = scratch.filePath("stepping.mp4");
        runSeconds("ffmpeg",
                   {"-v", "error", "-f", "lavfi", "-i", "testsrc2=s=1280x720:r=30", "-frames:v",
                    "300", "-c:v", "libx264", "-g", "250", "-pix_fmt", "yuv420p", file});
    }

    // The machine is shared: every timed part runs kRounds times, interleaved,
    // and the fastest round counts.
    constexpr int kRounds = 3;
    // Starting at 1e300 means the first round's value always wins under std::min.
    double single = 1e300, threaded = 1e300, decodeOnly = 1e300, openSeconds = 1e300;
    std::size_t cachePeak = 0;
    Walk forward, backward, random;
    // Forward and backward start at 1e300 so keepFaster keeps the first walk. The random walk runs
    // only once and is assigned directly.
    forward.seconds = backward.seconds = 1e300;
    int count = 0;
    // Replaces the best walk, step times included, only when the new total is shorter. The kept
    // steps feed the p95 figures.
    const auto keepFaster = [](Walk& best, Walk walked) {
        if (walked.seconds < best.seconds)
            best = std::move(walked);
    };
    // Each round runs both ffmpeg decodes and the three source walks in turn. A slow spell on the
    // machine then touches one round of every figure rather than all rounds of one.
    for (int round = 0; round < kRounds; ++round) {
        single = std::min(single, ffmpegDecode(file, true));
        threaded = std::min(threaded, ffmpegDecode(file, false));
        {
            QElapsedTimer opening;
            opening.start();
            // Construction is the part timed here; it is printed as "opened and indexed".
            VideoSource source(file);
            openSeconds = std::min(openSeconds, opening.nsecsElapsed() / 1e9);
            // Set anew each round. The backward walk, the random seeks and the divisions below use
            // this value.
            count = source.FrameCount();
            std::vector<int> frames(count);
            for (int n = 0; n < count; ++n)
                frames[n] = n;
            keepFaster(forward, walk(source, frames));
            // Every source starts with its own cache, so the figure kept is the highest peak of
            // any single source.
            cachePeak = std::max(cachePeak, source.PeakCacheBytes());
        }
        {
            // A fresh source, so the backward walk cannot reuse frames cached by the forward walk.
            VideoSource source(file);
            // The last frame is fetched before timing. The walk then holds count-1 steps, from
            // count-2 down to 0; with one frame it holds none.
            source.Frame(count - 1);
            std::vector<int> frames;
            for (int n = count - 2; n >= 0; --n)
                frames.push_back(n);
            keepFaster(backward, walk(source, frames));
            cachePeak = std::max(cachePeak, source.PeakCacheBytes());
        }
        {
            // The forward walk without turning frames into pictures.
            VideoSource source(file);
            QElapsedTimer clock;
            clock.start();
            // Prepare rather than Frame: comparing this with the forward walk shows what turning
            // frames into pictures costs.
            for (int n = 0; n < count; ++n)
                source.Prepare(n);
            decodeOnly = std::min(decodeOnly, clock.nsecsElapsed() / 1e9);
        }
    }
    {
        VideoSource source(file);
        // The fixed seed makes every run seek the same 200 frames, drawn uniformly from 0 to
        // count-1, with repeats possible.
        std::mt19937 generator(12345);
        std::uniform_int_distribution<int> pick(0, count - 1);
        std::vector<int> frames(200);
        for (int& n : frames)
            n = pick(generator);
        random = walk(source, frames);
        cachePeak = std::max(cachePeak, source.PeakCacheBytes());
    }
    std::printf("file: %s\n", qPrintable(file));
    std::printf("ffmpeg full decode: %.3f s single-threaded, %.3f s default threads\n", single,
                threaded);
    // Forward and backward steps are pooled for the p95 on the last line.
    std::vector<double> steps = forward.stepMs;
    steps.insert(steps.end(), backward.stepMs.begin(), backward.stepMs.end());
    const double p95 = Percentile(steps, 0.95);

    int dropped = 0;
    double playSeconds = 0;
    {
        VideoPanel panel;
        panel.resize(640, 360);
        panel.show();
        // Loading happens before the clock starts, so the play time leaves it out.
        panel.LoadVideo(file);
        QEventLoop loop;
        // The loop ends when the panel signals the end of the video.
        QObject::connect(&panel, &VideoPanel::EndOfVideo, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        panel.Play();
        loop.exec();
        playSeconds = clock.nsecsElapsed() / 1e9;
        dropped = panel.DroppedFrames();
    }

    // VmHWM covers the whole run: every round, the random seeks and playback.
    const double peakMib = PeakResidentKib() / 1024.0;
    std::printf("frames: %d, opened and indexed in %.3f s (fastest of %d rounds)\n", count,
                openSeconds, kRounds);
    std::printf("forward: %.3f s (%.2f ms/frame, p95 %.2f ms)\n", forward.seconds,
                1000 * forward.seconds / count, Percentile(forward.stepMs, 0.95));
    std::printf("forward, decoding only: %.3f s\n", decodeOnly);
    std::printf("backward: %.3f s (%.2f ms/frame, p95 %.2f ms, max %.1f ms)\n", backward.seconds,
                1000 * backward.seconds / std::max(1, count - 1), Percentile(backward.stepMs, 0.95),
                backward.stepMs.empty()
                    ? 0.0
                    : *std::max_element(backward.stepMs.begin(), backward.stepMs.end()));
    std::printf("random: 200 seeks in %.3f s (p95 %.1f ms)\n", random.seconds,
                Percentile(random.stepMs, 0.95));
    std::printf("play 1x: %.3f s, %d frames dropped\n", playSeconds, dropped);
    // This line compares with the default-threads decode. The last line compares with the
    // single-threaded one.
    std::printf("frame cache peak: %.1f MiB; ratios to the default-threads decode: forward=%.2f "
                "backward=%.2f\n",
                cachePeak / 1048576.0, forward.seconds / threaded, backward.seconds / threaded);
    // For example, a 1.5 s forward walk against a 0.5 s single-threaded decode prints
    // forward=3.00.
    std::printf(
        "forward=%.2f backward=%.2f random=%.2f step_p95_ms=%.1f dropped=%d peak_mib=%.0f\n",
        forward.seconds / single, backward.seconds / single, random.seconds / single, p95, dropped,
        peakMib);
    return 0;
}
