#include "video/video_panel.h"

#include "common/program_error.h"
#include "common/twips.h"
#include "video/video_source.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
constexpr int kMarkerWidth = 3;
// A shorter wait is over before a window with a progress bar would settle.
constexpr int kProgressAfterMs = 2000;
constexpr int kProgressSteps = 1000;

class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};
} // namespace

// What LoadVideo waits on; it lives on LoadVideo's stack.
struct VideoPanel::Opening {
    QEventLoop loop;
    QTimer reveal;
    QPointer<QProgressDialog> progress;
    int read = 0; // of kProgressSteps
    bool done = false;
    std::shared_ptr<VideoSource> source;
};

// Opens files and decodes for the panel on its own thread. Seek requests that
// pile up while one decodes collapse to the newest; playback runs here against
// a steady clock. Results go back to the panel as queued calls, so they arrive
// on the panel's thread in the order they were made.
class VideoPanel::Worker {
public:
    explicit Worker(VideoPanel* panel) : panel_(panel), thread_([this] { run(); }) {}

    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void setSource(std::shared_ptr<VideoSource> source, quint64 generation) {
        std::lock_guard lock(mutex_);
        source_ = std::move(source);
        forgetRequests(generation);
    }

    // What was asked of the earlier video does not reach the next one. Called locked.
    void forgetRequests(quint64 generation) {
        generation_ = generation;
        seek_ = -1;
        lastSeek_ = -1;
        readyBefore_ = -1;
        play_ = false;
        playSession_ = 0;
    }

    // Reads the file's index; the panel hears of it by indexRead and indexDone.
    void open(const QString& path, quint64 generation) {
        std::shared_ptr<VideoSource> earlier;
        {
            std::lock_guard lock(mutex_);
            earlier = std::move(source_);
            forgetRequests(generation);
            openPath_ = path;
            open_ = true;
            wanted_ = generation;
        }
        wake_.notify_all();
    }

    // Nobody waits for the index being read any more.
    void giveUpOpening() { wanted_ = 0; }

    void setObserver(IndexObserver observer) {
        std::lock_guard lock(mutex_);
        observer_ = std::move(observer);
    }

    void seek(int frame, quint64 serial) {
        {
            std::lock_guard lock(mutex_);
            seek_ = frame;
            seekSerial_ = serial;
        }
        wake_.notify_all();
    }

    void play(int from, quint64 session) {
        {
            std::lock_guard lock(mutex_);
            play_ = true;
            playFrom_ = from;
            playSession_ = session;
        }
        wake_.notify_all();
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            play_ = false;
            playSession_ = 0;
        }
        wake_.notify_all();
    }

    int dropped() const { return dropped_; }

private:
    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] {
                return quit_ || open_ || seek_ >= 0 || play_ || (readyBefore_ >= 0 && source_);
            });
            if (quit_)
                return;
            if (open_) {
                open_ = false;
                const QString path = openPath_;
                const quint64 generation = generation_;
                const IndexObserver observer = observer_;
                lock.unlock();
                index(path, generation, observer);
                lock.lock();
                continue;
            }
            auto source = source_;
            const quint64 generation = generation_;
            if (seek_ >= 0) {
                const int frame = seek_;
                const quint64 serial = seekSerial_;
                seek_ = -1;
                lock.unlock();
                decodeAndSend(*source, generation, frame,
                              [serial](VideoPanel* panel) { return serial == panel->seekSerial_; });
                lock.lock();
                // Stepping back, the frames before this one are readied while the user looks.
                if (generation == generation_) {
                    readyBefore_ = lastSeek_ >= 0 && frame < lastSeek_ ? frame : -1;
                    lastSeek_ = frame;
                }
                continue;
            }
            if (!play_) {
                readyBack(std::move(source), lock);
                continue;
            }
            readyBefore_ = -1;
            const int from = playFrom_;
            const quint64 session = playSession_;
            play_ = false;
            lock.unlock();
            playFrom(*source, generation, from, session);
            lock.lock();
        }
    }

    // One step of readying frames for stepping back; any request that comes meanwhile
    // waits for one decoded frame at most. Called and returns locked.
    void readyBack(std::shared_ptr<VideoSource> source, std::unique_lock<std::mutex>& lock) {
        const int before = readyBefore_;
        if (!source || before < 0) {
            readyBefore_ = -1;
            return;
        }
        lock.unlock();
        bool more = false;
        try {
            more = source->PrepareBefore(before);
        } catch (...) {
            // An undecodable frame ends the readying; stepping shows what it can.
        }
        lock.lock();
        if (!more && readyBefore_ == before)
            readyBefore_ = -1;
    }

    void index(const QString& path, quint64 generation, const IndexObserver& observer) {
        int reported = -1;
        const auto progress = [&](std::int64_t read, std::int64_t size) {
            if (observer)
                observer(read, size);
            const int steps =
                size > 0 ? int(std::clamp(double(read) / double(size), 0.0, 1.0) * kProgressSteps)
                         : 0;
            // At most kProgressSteps calls however long the file.
            if (steps != reported) {
                reported = steps;
                QMetaObject::invokeMethod(
                    panel_,
                    [panel = panel_, generation, steps] { panel->indexRead(generation, steps); },
                    Qt::QueuedConnection);
            }
            return !quit_ && wanted_ == generation;
        };
        std::shared_ptr<VideoSource> source;
        try {
            source =
                std::make_shared<VideoSource>(path, VideoSource::kDefaultCacheBudget, progress);
        } catch (...) {
            // A file that cannot be opened leaves the panel empty, as the views expect.
        }
        QMetaObject::invokeMethod(
            panel_, [panel = panel_, generation, source] { panel->indexDone(generation, source); },
            Qt::QueuedConnection);
    }

    template <typename Wanted>
    void decodeAndSend(VideoSource& source, quint64 generation, int frame, Wanted wanted) {
        QImage picture;
        try {
            picture = source.Frame(frame);
        } catch (...) {
            return; // an undecodable frame leaves the picture as it was
        }
        send(generation, frame, picture, wanted);
    }

    template <typename Wanted>
    void send(quint64 generation, int frame, const QImage& picture, Wanted wanted) {
        QMetaObject::invokeMethod(
            panel_,
            [panel = panel_, generation, frame, picture, wanted] {
                if (generation == panel->generation_ && wanted(panel))
                    panel->showFrame(frame, picture);
            },
            Qt::QueuedConnection);
    }

    bool stillPlaying(quint64 session) {
        std::lock_guard lock(mutex_);
        return !quit_ && playSession_ == session;
    }

    void playFrom(VideoSource& source, quint64 generation, int from, quint64 session) {
        using Clock = std::chrono::steady_clock;
        // Frames decoded ahead of the clock absorb the odd slow frame.
        constexpr int kAhead = 12;
        const auto start = Clock::now();
        const double startTime = source.FrameTime(from);
        const auto dueAt = [&](int frame) {
            return start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(source.FrameTime(frame) - startTime));
        };
        const auto prepare = [&](int frame) {
            try {
                source.Prepare(frame);
                return true;
            } catch (...) {
                return false;
            }
        };
        const int last = source.FrameCount() - 1;
        int prepared = from;
        for (int frame = from + 1; frame <= last; ++frame) {
            if (!stillPlaying(session))
                return;
            if (frame > prepared)
                prepared = frame;
            if (!source.IsCached(frame) && !prepare(frame))
                continue;
            while (prepared < std::min(last, frame + kAhead) && Clock::now() < dueAt(frame))
                prepare(++prepared);
            // Late: the frame after the next is due already, so this one is never
            // shown. A frame that is merely late goes on screen: one tremor of the
            // machine should not cost a picture.
            if (frame < last && Clock::now() >= dueAt(std::min(frame + 2, last))) {
                ++dropped_;
                continue;
            }
            QImage picture;
            try {
                picture = source.Frame(frame);
            } catch (...) {
                continue;
            }
            {
                std::unique_lock lock(mutex_);
                if (wake_.wait_until(lock, dueAt(frame),
                                     [&] { return quit_ || playSession_ != session; }))
                    return;
            }
            send(generation, frame, picture,
                 [session](VideoPanel* panel) { return session == panel->playSession_; });
        }
        if (!stillPlaying(session))
            return;
        QMetaObject::invokeMethod(
            panel_,
            [panel = panel_, generation, session, last] {
                if (generation != panel->generation_ || session != panel->playSession_)
                    return;
                panel->playSession_ = 0;
                panel->position_ = last;
                panel->update();
                emit panel->EndOfVideo(0);
            },
            Qt::QueuedConnection);
    }

    VideoPanel* panel_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<VideoSource> source_;
    quint64 generation_ = 0;
    int seek_ = -1;
    // The last frame a seek asked for, and the frame to ready the frames before (-1: none).
    int lastSeek_ = -1;
    int readyBefore_ = -1;
    quint64 seekSerial_ = 0;
    bool play_ = false;
    int playFrom_ = 0;
    quint64 playSession_ = 0;
    QString openPath_;
    bool open_ = false;
    IndexObserver observer_;
    std::atomic<quint64> wanted_{0}; // the generation whose index is still waited for
    std::atomic<bool> quit_{false};
    std::atomic<int> dropped_{0};
    std::thread thread_;
};

VideoPanel::VideoPanel(QWidget* parent) : QWidget(parent), worker_(std::make_unique<Worker>(this)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

VideoPanel::~VideoPanel() {
    worker_.reset();
    if (opening_)
        opening_->loop.quit();
}

void VideoPanel::LoadVideo(const QString& path) {
    if (opening_)
        throw ProgramError(
            ErrorNumber::GeneralFailure,
            QString("Video file \"%1\" cannot be opened while another one is").arg(path));
    stopPlaying();
    ++generation_;
    source_.reset();
    position_ = 0;
    shownFrame_ = -1;
    picture_ = QImage();
    update();

    // A long file takes seconds to index: the window keeps painting meanwhile,
    // but takes no input, so that callers find the video open when this returns.
    const BusyPointer busy;
    const QPointer<VideoPanel> alive(this);
    Opening opening;
    opening.reveal.setSingleShot(true);
    connect(&opening.reveal, &QTimer::timeout, this, [this, path] { showIndexProgress(path); });
    opening.reveal.start(kProgressAfterMs);
    worker_->open(path, generation_);
    opening_ = &opening;
    opening.loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!alive)
        return;
    opening_ = nullptr;
    delete opening.progress.data();
    if (!opening.done) // the application quits, which ends every event loop
        worker_->giveUpOpening();
    source_ = std::move(opening.source);
    worker_->setSource(source_, generation_);
    if (!source_)
        return;
    aspect_ = source_->DisplayAspect();
    worker_->seek(0, ++seekSerial_);
    if (autoStart_)
        startPlaying();
}

void VideoPanel::indexRead(quint64 generation, int steps) {
    if (!opening_ || generation != generation_)
        return;
    opening_->read = steps;
    if (opening_->progress)
        opening_->progress->setValue(steps);
}

void VideoPanel::indexDone(quint64 generation, std::shared_ptr<VideoSource> source) {
    if (!opening_ || generation != generation_)
        return;
    opening_->source = std::move(source);
    opening_->done = true;
    opening_->loop.quit();
}

void VideoPanel::showIndexProgress(const QString& path) {
    if (!opening_ || opening_->progress)
        return;
    // Without a cancel button: the callers expect the video open afterwards.
    auto* dialog =
        new QProgressDialog(QString("Counting the frames of %1").arg(QFileInfo(path).fileName()),
                            QString(), 0, kProgressSteps, this);
    dialog->setWindowTitle(window()->windowTitle());
    // A modal one would take input while its value changes.
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->setValue(opening_->read);
    dialog->show();
    opening_->progress = dialog;
}

void VideoPanel::SetIndexObserver(IndexObserver observer) {
    worker_->setObserver(std::move(observer));
}

bool VideoPanel::HasVideo() const {
    return source_ != nullptr;
}

void VideoPanel::requireVideo() const {
    if (!source_)
        throw ProgramError(ErrorNumber::GeneralFailure, "Unspecified error: no video is loaded");
}

void VideoPanel::Play() {
    requireVideo();
    if (!playSession_)
        startPlaying();
}

void VideoPanel::Stop() {
    requireVideo();
    stopPlaying();
}

void VideoPanel::startPlaying() {
    static quint64 sessions = 0;
    playSession_ = ++sessions;
    worker_->play(position_, playSession_);
}

void VideoPanel::stopPlaying() {
    if (!playSession_)
        return;
    playSession_ = 0;
    worker_->stop();
    update();
}

bool VideoPanel::IsPlaying() const {
    return playSession_ != 0;
}

double VideoPanel::Position() const {
    requireVideo();
    return position_;
}

void VideoPanel::SetPosition(double position) {
    requireVideo();
    const int last = source_->FrameCount() - 1;
    if (!(position >= 0 && position <= last))
        throw ProgramError(
            ErrorNumber::InvalidProcedureCall,
            QString("Position %1 is outside the video (0 to %2)").arg(position).arg(last));
    const bool wasPlaying = IsPlaying();
    stopPlaying();
    const int old = position_;
    position_ = int(std::lround(position));
    worker_->seek(position_, ++seekSerial_);
    const int now = position_;
    const quint64 generation = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, generation, old, now] {
            if (generation == generation_)
                emit PositionChanged(old, now);
        },
        Qt::QueuedConnection);
    if (wasPlaying)
        startPlaying();
}

double VideoPanel::Duration() const {
    requireVideo();
    return source_->FrameCount();
}

void VideoPanel::SetPlayerMode(int mode) {
    playerMode_ = mode;
}

void VideoPanel::SetMarkerColour(const QColor& colour) {
    marker_ = colour;
    update();
}

void VideoPanel::SetAutoStart(bool autoStart) {
    autoStart_ = autoStart;
}

int VideoPanel::ShownFrame() const {
    return shownFrame_;
}

QImage VideoPanel::ShownPicture() const {
    return picture_;
}

int VideoPanel::DroppedFrames() const {
    return worker_->dropped();
}

void VideoPanel::showFrame(int frame, const QImage& picture) {
    shownFrame_ = frame;
    picture_ = picture;
    if (playSession_)
        position_ = frame;
    update();
    emit FrameShown(frame);
}

QRectF VideoPanel::pictureRect() const {
    const QRectF inner =
        QRectF(rect()).adjusted(kMarkerWidth, kMarkerWidth, -kMarkerWidth, -kMarkerWidth);
    if (inner.isEmpty() || aspect_ <= 0)
        return inner;
    QSizeF size(inner.width(), inner.width() / aspect_);
    if (size.height() > inner.height())
        size = QSizeF(inner.height() * aspect_, inner.height());
    QRectF target(QPointF(), size);
    target.moveCenter(inner.center());
    return target;
}

void VideoPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRectF target = pictureRect();
    if (!picture_.isNull()) {
        // Smooth scaling of a large picture can take longer than a frame lasts:
        // it is kept for the still picture.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !IsPlaying());
        painter.drawImage(target, picture_);
    }
    if (marker_.isValid()) {
        QPen pen(marker_, kMarkerWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double half = kMarkerWidth / 2.0;
        painter.drawRect(target.adjusted(-half, -half, half, half));
    }
}

void VideoPanel::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit PointerDown(int(event->button()), int(event->modifiers()), pixelsToTwipsX(p.x()),
                     pixelsToTwipsY(p.y()));
}

void VideoPanel::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    emit PointerMove(int(event->buttons()), int(event->modifiers()), pixelsToTwipsX(p.x()),
                     pixelsToTwipsY(p.y()));
}
