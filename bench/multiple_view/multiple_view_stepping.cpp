// Stepping in the multiple view with four videos open: how long each step takes until its
// picture is on screen, and how much memory the program takes.
//
//   multiple_view_stepping [--interval-ms N] [FILE...]
//       without files: four generated 1920x1080 60 fps H.264 clips of 300 frames, a key
//       frame every 250; a step every N ms (40 by default: a held arrow key's rate)
//
// The view opens the four clips in its four windows. Window 1 is stepped forward through
// its whole clip and back; then window 3 is selected and stepped back from its end, while
// the other windows' frames stay in the shared cache. A step's time runs from the request
// until its picture is on screen. The last line reads
//   steps=N p95_ms=P p99_ms=Q max_ms=M over_100ms=A over_250ms=B peak_mib=R

#include "bench/support/measure.h"
#include "multiple_view/frm_dual_video.h"
#include "shell/app_context.h"
#include "shell/frm_dummy.h"
#include "video/video_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString makeClip(const QTemporaryDir& scratch, int index) {
    const QString file = scratch.filePath(QString("clip%1.mp4").arg(index));
    const char* sources[] = {"testsrc2", "smptehdbars", "rgbtestsrc", "testsrc"};
    const int status =
        QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i",
                                     QString("%1=s=1920x1080:r=60").arg(sources[index % 4]),
                                     "-frames:v", "300", "-c:v", "libx264", "-preset", "veryfast",
                                     "-g", "250", "-pix_fmt", "yuv420p", file});
    if (status != 0) {
        std::fprintf(stderr, "ffmpeg could not make %s\n", qPrintable(file));
        std::exit(1);
    }
    return file;
}

// Moves the window to frame n and waits until that frame is on screen; the time taken in
// milliseconds, or -1 when it did not come within ten seconds.
double step(VideoPanel& panel, int n) {
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    const auto shown = QObject::connect(&panel, &VideoPanel::FrameShown, &loop, [&](int frame) {
        if (frame == n)
            loop.exit(0);
    });
    QElapsedTimer clock;
    clock.start();
    panel.SetPosition(n);
    int status = panel.ShownFrame() == n ? 0 : -1;
    if (status != 0) {
        limit.start(10000);
        status = loop.exec();
    }
    QObject::disconnect(shown);
    return status == 0 ? clock.nsecsElapsed() / 1e6 : -1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    QTemporaryDir scratch;
    app().AppPath = scratch.path();
    QStringList files;
    int intervalMs = 40;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--interval-ms" && i + 1 < argc)
            intervalMs = std::max(0, QByteArray(argv[++i]).toInt());
        else if (files.size() < 4)
            files << QString::fromLocal8Bit(argv[i]);
    }
    for (int i = int(files.size()); i < 4; ++i)
        files << makeClip(scratch, i);
    frmDummy::Load();

    std::vector<double> stepsMs;
    int lost = 0;
    int frames = 0;
    {
        frmDualVideo view;
        view.show();
        for (int k = 0; k < 4; ++k)
            view.MdPlayer[k]->LoadVideo(files[k]);
        const auto walk = [&](int window, int from, int to) {
            view.ImgWindows_Click(window);
            VideoPanel& panel = *view.MdPlayer[window];
            for (int n = from; n != to; n += from < to ? 1 : -1) {
                QElapsedTimer pace;
                pace.start();
                const double ms = step(panel, n);
                if (ms < 0)
                    ++lost;
                else
                    stepsMs.push_back(ms);
                const qint64 rest = intervalMs - pace.elapsed();
                if (rest > 0)
                    QTest::qWait(int(rest));
            }
        };
        frames = int(view.MdPlayer[0]->Duration());
        walk(0, 0, frames);
        walk(0, frames - 1, -1);
        const int third = int(view.MdPlayer[2]->Duration());
        walk(2, third - 1, -1);
    }
    const double peakMib = PeakResidentKib() / 1024.0;
    const auto over = [&](double ms) {
        return std::count_if(stepsMs.begin(), stepsMs.end(), [ms](double s) { return s > ms; });
    };
    for (const QString& file : files)
        std::printf("file: %s\n", qPrintable(file));
    std::printf("window 1 forward and back through %d frames, window 3 back from its end, "
                "a step every %d ms\n",
                frames, intervalMs);
    if (lost > 0)
        std::printf("steps whose picture never came: %d\n", lost);
    std::printf("steps=%zu p95_ms=%.1f p99_ms=%.1f max_ms=%.1f over_100ms=%ld over_250ms=%ld "
                "peak_mib=%.0f\n",
                stepsMs.size(), Percentile(stepsMs, 0.95), Percentile(stepsMs, 0.99),
                stepsMs.empty() ? 0.0 : *std::max_element(stepsMs.begin(), stepsMs.end()),
                long(over(100)), long(over(250)), peakMib);
    return lost == 0 ? 0 : 1;
}
