// How long opening a long video takes and whether the window stays live
// meanwhile.
//
//   video_index [FILE]   (without FILE: a generated 60-minute 64x36 clip at 30
//                         frames per second, kept in /tmp for later runs)
//
// The index costs per packet, so a small picture shows it best. Prints the
// time VideoSource takes to open and index the file (fastest of three rounds)
// with the frames indexed per second, then the time VideoPanel::LoadVideo takes
// and the longest gap between repaints of the shown panel, which asks for a
// repaint every 10 ms meanwhile; the last line reads
//   index_s=T index_fps=F load_s=L max_repaint_gap_ms=G

#include "video/video_panel.h"
#include "video/video_source.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRounds = 3;
constexpr int kRepaintAskMs = 10;

void run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
}

// Written under another name first, so an interrupted run leaves no half clip.
QString longClip() {
    const QString path = QDir::temp().filePath("kinetra-bench-index-64x36-30fps-60min.mp4");
    if (QFile::exists(path))
        return path;
    const QString partial = path + ".part.mp4";
    std::fprintf(stderr, "generating %s (once)...\n", qPrintable(path));
    run("ffmpeg",
        {"-v", "error", "-y",   "-f",       "lavfi",   "-i",        "testsrc2=s=64x36:r=30",
         "-t", "3600",  "-c:v", "libx264",  "-preset", "ultrafast", "-bf",
         "2",  "-g",    "250",  "-pix_fmt", "yuv420p", partial});
    if (!QFile::rename(partial, path)) {
        std::fprintf(stderr, "cannot keep %s\n", qPrintable(path));
        std::exit(1);
    }
    return path;
}

// Times of the panel's paint events.
class PaintClock : public QObject {
public:
    explicit PaintClock(const QElapsedTimer& clock) : clock_(clock) {}
    std::vector<qint64> paints; // nanoseconds on the clock

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            paints.push_back(clock_.nsecsElapsed());
        return false;
    }

private:
    const QElapsedTimer& clock_;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : longClip();

    // The machine may be shared: the fastest round counts.
    double indexSeconds = 1e300;
    int frames = 0;
    QSize size;
    double rate = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const VideoSource source(file);
        indexSeconds = std::min(indexSeconds, clock.nsecsElapsed() / 1e9);
        frames = source.FrameCount();
        size = source.FrameSize();
        rate = source.FrameRate();
    }

    VideoPanel panel;
    panel.resize(320, 180);
    panel.show();
    QElapsedTimer clock;
    PaintClock paints(clock);
    panel.installEventFilter(&paints);
    QTimer ask;
    QObject::connect(&ask, &QTimer::timeout, &panel, [&] { panel.update(); });
    ask.start(kRepaintAskMs);
    clock.start();
    panel.LoadVideo(file);
    const qint64 loaded = clock.nsecsElapsed();
    ask.stop();
    if (!panel.HasVideo() || panel.Duration() != frames) {
        std::fprintf(stderr, "the panel did not open %s with its %d frames\n", qPrintable(file),
                     frames);
        return 1;
    }
    qint64 longestGap = 0, previous = 0;
    int during = 0;
    for (qint64 at : paints.paints) {
        if (at > loaded)
            break;
        longestGap = std::max(longestGap, at - previous);
        previous = at;
        ++during;
    }
    longestGap = std::max(longestGap, loaded - previous);

    const double fps = frames / indexSeconds;
    const double loadSeconds = loaded / 1e9;
    const double gapMs = longestGap / 1e6;
    std::printf("file: %s\n", qPrintable(file));
    std::printf("frames: %d (%dx%d at %.2f per second)\n", frames, size.width(), size.height(),
                rate);
    std::printf("index: %.3f s, %.0f frames/s (fastest of %d rounds; target at least 50000)\n",
                indexSeconds, fps, kRounds);
    std::printf("LoadVideo: %.3f s, %d repaints, longest gap between repaints %.1f ms (asked "
                "every %d ms; target at most 100)\n",
                loadSeconds, during, gapMs, kRepaintAskMs);
    std::printf("index_s=%.3f index_fps=%.0f load_s=%.3f max_repaint_gap_ms=%.1f\n", indexSeconds,
                fps, loadSeconds, gapMs);
    return 0;
}
