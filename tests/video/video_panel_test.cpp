/*
 * Tests VideoPanel and VideoControlStrip through their public behaviour. Test clips are made on
 * demand in one shared temporary directory, and every picture carries its frame number, which
 * clips::frameNumber reads back. Several tests wait on signals and event-loop timers because
 * seeks, shown frames and notifications all arrive as later events. Timers can fire while
 * LoadVideo runs, which lets the VideoPanelIndex tests inspect the panel during indexing;
 * IndexGate holds indexing at its first step to keep that window open. The Strip fixture builds a
 * strip over a plain view with coloured placeholder pictures and feeds PositionChanged into the
 * frame counter.
 */
#include "clips.h"
#include "common/image_list.h"
#include "common/picture_control.h"
#include "common/program_error.h"
#include "common/twips.h"
#include "tests/support/wait_for.h"
#include "video/video_control_strip.h"
#include "video/video_panel.h"
#include "window_input.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// Made on first call and kept for the whole run, so a clip encoded by one test is reused by every
// later one.
const QTemporaryDir& clipDir() {
    static QTemporaryDir dir;
    return dir;
}

// 30 frames at 25 per second, and 5 frames for the strip.
QString clip(int frames) {
    // The name comes from the frame count, e.g. clip(30) gives "clip30.mp4", so each length is
    // encoded only once.
    const QString name = QString("clip%1.mp4").arg(frames);
    const QString path = clipDir().filePath(name);
    // Encodes only when the file is absent; the options ask for B-frames, so decode order differs
    // from display order.
    if (!QFile::exists(path))
        clips::make(clipDir(), name, frames,
                    {"-c:v", "libx264", "-crf", "10", "-bf", "2", "-pix_fmt", "yuv420p"});
    return path;
}

// Returns the number of the ProgramError that work throws, or 0 when it returns normally; any
// other exception type passes straight through to the test.
int failureOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const ProgramError& e) {
        return e.Number();
    }
    return 0;
}

// An empty panel must report no video, and each of the five transport calls must throw
// GeneralFailure rather than do nothing quietly.
void expectNoVideo(VideoPanel& panel) {
    EXPECT_FALSE(panel.HasVideo());
    for (const auto& operation : std::initializer_list<std::function<void()>>{
             [&] { panel.Play(); }, [&] { panel.Stop(); }, [&] { panel.Position(); },
             [&] { panel.SetPosition(0); }, [&] { panel.Duration(); }})
        EXPECT_EQ(failureOf(operation), ErrorNumber::GeneralFailure);
}

// Covers a fresh panel, a missing file, and a garbage file loaded after a good clip; the last case
// shows that a failed load drops the earlier video and its picture instead of keeping them.
TEST(VideoPanel, WithoutAVideoEveryTransportOperationIsTheGeneralFailure) {
    VideoPanel panel;
    expectNoVideo(panel);
    panel.LoadVideo(clipDir().filePath("missing.mpg"));
    expectNoVideo(panel);

    // A file of 3000 identical bytes exists and can be read, yet does not open as a video.
    QFile garbage(clipDir().filePath("garbage.mpg"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(3000, '\x47'));
    garbage.close();
    panel.LoadVideo(clip(30));
    ASSERT_TRUE(panel.HasVideo());
    panel.LoadVideo(garbage.fileName()); // replaces the good video: empty again
    expectNoVideo(panel);
    EXPECT_TRUE(panel.ShownPicture().isNull());
}

TEST(VideoPanel, SeeksReportInOrderAndShowTheNewestFrame) {
    VideoPanel panel;
    panel.LoadVideo(clip(30));
    ASSERT_EQ(panel.Duration(), 30);
    QSignalSpy changes(&panel, &VideoPanel::PositionChanged);
    QSignalSpy shown(&panel, &VideoPanel::FrameShown);
    for (double p : {5.0, 3.0, 20.0, 1.0, 17.0}) {
        panel.SetPosition(p);
        EXPECT_EQ(panel.Position(), p); // at once, before the picture arrives
    }
    EXPECT_EQ(changes.count(), 0); // notifications are events, not nested calls
    // Only the newest request has to reach the screen, so the wait is for frame 17 alone.
    ASSERT_TRUE(waitFor([&] { return panel.ShownFrame() == 17; }));
    // The extra wait lets any late notification arrive, so the count checked below is final.
    QTest::qWait(50);
    // Each pair is (previous, new) position, chained from 0 after loading; e.g. the seek to 3
    // reports (5, 3) because 5 was the request just before it.
    const QList<std::pair<double, double>> expected{{0, 5}, {5, 3}, {3, 20}, {20, 1}, {1, 17}};
    ASSERT_EQ(changes.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes[i][0].toDouble(), expected[i].first);
        EXPECT_EQ(changes[i][1].toDouble(), expected[i].second);
    }
    // FrameShown's argument is a frame number, while frameNumber reads the digits in the pixels,
    // so both the report and the picture are checked.
    EXPECT_EQ(shown.last()[0].toInt(), 17);
    EXPECT_EQ(clips::frameNumber(panel.ShownPicture()), 17);
}

TEST(VideoPanel, RefusesPositionsOutsideTheVideoAndChangesNothing) {
    VideoPanel panel;
    panel.LoadVideo(clip(30));
    panel.SetPosition(4);
    ASSERT_TRUE(waitFor([&] { return panel.ShownFrame() == 4; }));
    QSignalSpy changes(&panel, &VideoPanel::PositionChanged);
    // Values below 0 and at or past the frame count; 29.5 lies beyond the last frame, 29, which
    // stays valid, as shown below.
    for (double p : {-1.0, -0.01, 29.5, 30.0, 1e9}) {
        // Any nonzero error number counts as a refusal here; the exact number is not checked.
        EXPECT_NE(failureOf([&] { panel.SetPosition(p); }), 0) << p;
        EXPECT_EQ(panel.Position(), 4);
    }
    // The wait shows that no delayed notification or frame came from the refused calls.
    QTest::qWait(50);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(panel.ShownFrame(), 4);
    panel.SetPosition(29); // the last frame is a valid position
    ASSERT_TRUE(waitFor([&] { return panel.ShownFrame() == 29; }));
    EXPECT_EQ(clips::frameNumber(panel.ShownPicture()), 29);
}

TEST(VideoPanel, PlaysAtTheFileRateToTheEndWithoutPositionChanges) {
    VideoPanel panel;
    panel.LoadVideo(clip(30));
    panel.SetPosition(20);
    // Lets the seek to 20 be handled before the spies are attached, so its PositionChanged is not
    // counted.
    QTest::qWait(20);
    QSignalSpy changes(&panel, &VideoPanel::PositionChanged);
    QSignalSpy ended(&panel, &VideoPanel::EndOfVideo);
    QElapsedTimer clock;
    clock.start();
    panel.Play();
    EXPECT_TRUE(panel.IsPlaying());
    ASSERT_TRUE(ended.wait(5000));
    // Nine frames at 25 per second after frame 20.
    EXPECT_GE(clock.elapsed(), 9 * 40 - 20);
    // Playback moves Position without PositionChanged; only seeks report it.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(panel.IsPlaying());
    EXPECT_EQ(panel.Position(), 29);
    EXPECT_EQ(clips::frameNumber(panel.ShownPicture()), 29);
}

TEST(VideoPanel, StopKeepsTheFrameReached) {
    VideoPanel panel;
    panel.LoadVideo(clip(30));
    QTest::qWait(20);
    panel.Play();
    ASSERT_TRUE(waitFor([&] { return panel.ShownFrame() >= 3; }));
    panel.Stop();
    // Position, shown frame and picture must agree on the frame reached, and still agree 150 ms
    // later, so no queued frame lands after Stop.
    const double reached = panel.Position();
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 29);
    QTest::qWait(150);
    EXPECT_EQ(panel.Position(), reached);
    EXPECT_EQ(panel.ShownFrame(), reached);
    EXPECT_EQ(clips::frameNumber(panel.ShownPicture()), reached);
}

// With auto-start, loading alone plays the five-frame clip through, and EndOfVideo comes exactly
// once.
TEST(VideoPanel, AutoStartPlaysEachLoadedVideoToItsEnd) {
    VideoPanel panel;
    panel.SetAutoStart(true);
    QSignalSpy ended(&panel, &VideoPanel::EndOfVideo);
    panel.LoadVideo(clip(5));
    ASSERT_TRUE(panel.HasVideo());
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_EQ(ended.count(), 1);
}

TEST(VideoPanel, ReportsPointerPositionsInTwipsFromItsCorner) {
    VideoPanel panel;
    panel.resize(200, 100);
    QSignalSpy down(&panel, &VideoPanel::PointerDown);
    QSignalSpy moved(&panel, &VideoPanel::PointerMove);
    // The signal arguments are button, modifiers, x and y, with x and y in twips from the panel's
    // top-left corner.
    QTest::mousePress(&panel, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
    // The move carries no causing button but holds the left one; PointerMove reports the held
    // buttons.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 40), QPointF(30, 40), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&panel, &move);
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down[0][0].toInt(), int(Qt::RightButton));
    EXPECT_EQ(down[0][1].toInt(), int(Qt::ShiftModifier));
    EXPECT_DOUBLE_EQ(down[0][2].toDouble(), pixelsToTwipsX(10));
    EXPECT_DOUBLE_EQ(down[0][3].toDouble(), pixelsToTwipsY(20));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].toInt(), int(Qt::LeftButton));
    EXPECT_DOUBLE_EQ(moved[0][2].toDouble(), pixelsToTwipsX(30));
}

TEST(VideoPanel, KeepsTheAspectInsideBlackBarsWithTheMarkerAround) {
    VideoPanel panel;
    panel.resize(200, 100);
    // The marker is set to red so it stands apart from the black bars and from the clip's picture.
    panel.SetMarkerColour(QColor(255, 0, 0));
    panel.LoadVideo(clip(30));
    panel.SetPosition(0);
    ASSERT_TRUE(waitFor([&] { return panel.ShownFrame() == 0; }));
    const QImage shot = panel.grab().toImage();
    // A 4:3 picture 94 pixels high is 125 wide, centred: bars left and right.
    EXPECT_EQ(shot.pixelColor(10, 50), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(190, 50), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(36, 50), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(164, 50), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(100, 1), QColor(255, 0, 0));
}

// Holds a panel's index at its first step until released; after ten seconds it
// lets go by itself, so that a panel that never gets there fails, not hangs.
// Made before the panel, it outlives the panel's worker.
class IndexGate {
public:
    // The observer runs for each indexing step on the panel's worker. It counts the step and
    // blocks until release() or ten seconds, so the first step holds the whole index.
    void attach(VideoPanel& panel) {
        panel.SetIndexObserver([this](qint64, qint64) {
            std::unique_lock lock(mutex_);
            ++steps_;
            // wait_for with a predicate returns false only on timeout; setting released_ then lets
            // every later step pass at once instead of waiting another ten seconds.
            if (!wake_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; }))
                released_ = true;
        });
    }
    // The flag is set under the lock before the notify, so a step that has not yet begun to wait
    // still sees it.
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
    }
    // Called from the GUI thread's timers, which do nothing until indexing has really begun.
    bool reached() {
        std::lock_guard lock(mutex_);
        return steps_ > 0;
    }

private:
    // Guards steps_ and released_, which the worker and the GUI thread share.
    std::mutex mutex_;
    std::condition_variable wake_;
    int steps_ = 0;
    bool released_ = false;
};

// Counts events of one type that reach the target without consuming them; returning false lets
// each event go on as usual.
class EventCounter : public QObject {
public:
    EventCounter(QObject* target, QEvent::Type type) : type_(type) {
        target->installEventFilter(this);
    }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_)
            ++count_;
        return false;
    }

private:
    QEvent::Type type_;
    int count_ = 0;
};

// True only when an override cursor is set and it is the wait cursor, which the tests expect while
// LoadVideo indexes.
bool busyPointerShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Loads alternate between clips that open and files that do not, all into one panel, so each
// result must not depend on what was loaded before.
TEST(VideoPanelIndex, EachLoadGivesTheExactCountAtOnceAndFailuresLeaveThePanelEmpty) {
    QFile garbage(clipDir().filePath("garbage.avi"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(3000, '\x47'));
    garbage.close();
    struct Case {
        QString path;
        int frames; // 0: cannot be opened
    };
    // The 30-frame clip comes last, so the final checks concern its first frame.
    const Case cases[] = {{clip(30), 30},
                          {clipDir().filePath("missing.mpg"), 0},
                          {clip(5), 5},
                          {garbage.fileName(), 0},
                          {clip(30), 30}};
    VideoPanel panel;
    QSignalSpy changes(&panel, &VideoPanel::PositionChanged);
    for (const Case& c : cases) {
        // A position change of the video replaced next is not reported.
        if (panel.HasVideo())
            panel.SetPosition(panel.Duration() - 1);
        panel.LoadVideo(c.path);
        SCOPED_TRACE(c.path.toStdString());
        // No override cursor may remain once LoadVideo returns, whether the load succeeded or
        // failed.
        EXPECT_FALSE(QGuiApplication::overrideCursor());
        if (!c.frames) {
            expectNoVideo(panel);
            continue;
        }
        ASSERT_TRUE(panel.HasVideo());
        EXPECT_EQ(panel.Duration(), c.frames);
        // Each successful load starts at frame 0, whatever position the video it replaced had
        // reached.
        EXPECT_EQ(panel.Position(), 0);
    }
    ASSERT_TRUE(waitFor([&] { return panel.ShownFrame() == 0; }));
    EXPECT_EQ(clips::frameNumber(panel.ShownPicture()), 0);
    QTest::qWait(20);
    // None of the seeks to Duration() - 1 made just before a replacement is ever reported.
    EXPECT_EQ(changes.count(), 0);
}

TEST(VideoPanelIndex, PaintsAndRunsTimersWhileIndexingButHoldsInputUntilLoadVideoReturns) {
    // Declared before the panel, so it is destroyed after it, as the observer captures the gate.
    IndexGate gate;
    VideoPanel panel;
    gate.attach(panel);
    panel.resize(160, 120);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EventCounter paints(&panel, QEvent::Paint);
    QSignalSpy down(&panel, &VideoPanel::PointerDown);

    // Each field starts at a value the expectations reject, e.g. downs -1 and video true, so a
    // tick that never runs fails the test.
    struct Seen {
        int ticks = 0;
        int paintsAtFirstTick = -1;
        int paints = 0;
        int downs = -1;
        bool busy = false;
        bool video = true;
        int secondLoad = 0;
    } seen;
    QTimer timer;
    // This timer fires from the event loop that LoadVideo runs while indexing; it waits until the
    // gate shows the index has started.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!gate.reached())
            return;
        // The first tick samples the state mid-load: the busy cursor, HasVideo, and a nested
        // LoadVideo that must fail. It then queues a click and asks for a repaint.
        if (++seen.ticks == 1) {
            seen.busy = busyPointerShown();
            seen.video = panel.HasVideo();
            seen.secondLoad = failureOf([&] { panel.LoadVideo(clip(5)); });
            // The click is queued rather than sent directly: it must be held during loading (downs
            // 0) and delivered once LoadVideo returns.
            window_input::queueClick(&panel, QPoint(20, 30));
            seen.paintsAtFirstTick = paints.count();
            panel.update();
        }
        seen.paints = paints.count() - seen.paintsAtFirstTick;
        // At least five ticks and one paint since the first tick show that timers and painting run
        // during indexing; only then is the gate released, so LoadVideo can finish.
        if (seen.ticks >= 5 && seen.paints > 0) {
            seen.downs = down.count();
            timer.stop();
            gate.release();
        }
    });
    timer.start(10);
    panel.LoadVideo(clip(30));

    EXPECT_GE(seen.ticks, 5);
    EXPECT_GT(seen.paints, 0);
    EXPECT_EQ(seen.downs, 0);
    EXPECT_TRUE(seen.busy);
    EXPECT_FALSE(seen.video);
    EXPECT_EQ(seen.secondLoad, ErrorNumber::GeneralFailure);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    ASSERT_EQ(panel.Duration(), 30);
    EXPECT_EQ(panel.Position(), 0);
    EXPECT_EQ(down.count(), 0);
    // The held click arrives afterwards at its original 20-pixel position.
    ASSERT_TRUE(waitFor([&] { return down.count() == 1; }));
    EXPECT_DOUBLE_EQ(down[0][2].toDouble(), pixelsToTwipsX(20));
}

TEST(VideoPanelIndex, ShowsHowFarItHasReadOnlyWhenItTakesOverTwoSeconds) {
    IndexGate gate;
    VideoPanel panel;
    gate.attach(panel);
    // Counts the visible progress dialogs among the panel's children.
    const auto shownDialogs = [&] {
        int shown = 0;
        for (const QProgressDialog* dialog : panel.findChildren<QProgressDialog*>())
            shown += dialog->isVisible();
        return shown;
    };
    int early = -1, late = -1;
    // At 1.5 s no dialog may show and at 2.5 s exactly one must; the second timer then lets
    // indexing finish.
    QTimer::singleShot(1500, &panel, [&] { early = shownDialogs(); });
    QTimer::singleShot(2500, &panel, [&] {
        late = shownDialogs();
        gate.release();
    });
    panel.LoadVideo(clip(30));
    EXPECT_EQ(early, 0);
    EXPECT_EQ(late, 1);
    // The dialog is deleted, not only hidden, once LoadVideo returns.
    EXPECT_TRUE(panel.findChildren<QProgressDialog*>().isEmpty());
    EXPECT_EQ(panel.Duration(), 30);
}

TEST(VideoPanelIndex, DeletingThePanelWhileItIndexesGivesTheIndexUp) {
    // Each step of the index waits a little: reading the file through would
    // take many more steps than the panel's deletion lets happen.
    std::atomic<int> steps{0};
    // Made with new because the poll timer deletes it from within LoadVideo's own event loop.
    auto* panel = new VideoPanel;
    panel->SetIndexObserver([&](qint64, qint64) {
        ++steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    // The guard goes null on deletion, which shows that the panel was deleted while LoadVideo was
    // still running.
    const QPointer<VideoPanel> watch(panel);
    int stepsAtDeletion = -1;
    QTimer poll;
    // The poll deletes the panel once three steps have run, so deletion happens mid-index.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (steps < 3)
            return;
        poll.stop();
        stepsAtDeletion = steps;
        delete panel;
    });
    poll.start(1);
    panel->LoadVideo(clip(30));
    ASSERT_TRUE(watch.isNull());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    // At most two more steps may run after deletion, so indexing stops soon after.
    EXPECT_LE(steps, stepsAtDeletion + 2);
}

TEST(VideoPanelIndex, QuittingTheApplicationWhileItIndexesLeavesThePanelEmpty) {
    IndexGate gate;
    VideoPanel panel;
    gate.attach(panel);
    // Fires at the first chance inside LoadVideo's loop; the exit is requested before the gate
    // opens, so indexing is still under way.
    QTimer::singleShot(0, &panel, [&] {
        QCoreApplication::exit(0); // a window system's close of the last window does this
        gate.release();
    });
    panel.LoadVideo(clip(30));
    // The application's own loop would end now; this one clears the quit for the next tests.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    // After the quit, the load is given up: the panel is empty and the cursor is restored.
    expectNoVideo(panel);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    QTest::qWait(50); // the index given up reports nothing
    EXPECT_FALSE(panel.HasVideo());
    // A later load on the same panel works normally.
    panel.LoadVideo(clip(30));
    EXPECT_EQ(panel.Duration(), 30);
}

TEST(VideoPanelIndex, DeletingThePanelRightAfterLoadVideoIsSafe) {
    // Run both with and without auto-start, since either leaves work queued for the panel after
    // LoadVideo returns.
    for (bool autoStart : {false, true}) {
        auto panel = std::make_unique<VideoPanel>();
        panel->SetAutoStart(autoStart);
        panel->LoadVideo(clip(30));
        EXPECT_EQ(panel->Duration(), 30);
        panel.reset(); // the first picture, or playback, is on its way
        // The wait lets any work still queued for the deleted panel run inside this test.
        QTest::qWait(30);
    }
}

// The strip in a small test window, with plain pictures in place of the store's.
class Strip : public ::testing::Test {
protected:
    // Fills the lists with 8 by 8 images of distinct hues: one plate, five released looks, nine
    // pressed looks and ten LED digits, numbered from 1.
    Strip() {
        auto fill = [](ImageList& list, int count) {
            for (int i = 0; i < count; ++i) {
                QImage image(8, 8, QImage::Format_RGB32);
                image.fill(QColor::fromHsv(i * 30, 255, 255));
                list.AddImage(image);
            }
        };
        fill(plate_, 1);
        fill(released_, 5);
        fill(pressed_, 9);
        fill(led_, 10);
        view_.resize(800, 600);
        // A child of view_, so the view owns and deletes it.
        panel_ = new VideoPanel(&view_);
    }

    // Sets up the strip over the whole 800 by 600 view with units of 720 by 540 twips.
    // PositionChanged drives the counter, so seeks move it and playback alone does not.
    void build(VideoControlStrip::Options options) {
        strip_ = std::make_unique<VideoControlStrip>(
            &view_, VideoControlStrip::Pictures{plate_, 1, released_, pressed_, led_},
            std::move(options));
        strip_->VideoControl_SetUp(pixelsToTwipsX(800), pixelsToTwipsY(600), 720, 540);
        QObject::connect(panel_, &VideoPanel::PositionChanged, strip_.get(),
                         [this](double, double now) { strip_->ShowFrameNumber(now); });
    }

    void buildForPanel() {
        build({.player = [this] { return panel_; }});
    }

    // 0 Play, 1 Stop, 2 Fast Back, 3 Fast Forward, 4 the roller, as the tests below use them.
    PictureControl* button(int i) { return strip_->ImgVideoControl[i]; }

    // Sends an event at fractions fx, fy of the control's size. A press both causes and holds the
    // left button, a release causes it with none held, and a move holds it with none causing.
    void mouse(QEvent::Type type, int i, double fx, double fy) {
        PictureControl* target = button(i);
        const QPointF at(fx * target->width(), fy * target->height());
        const bool move = type == QEvent::MouseMove;
        QMouseEvent event(type, at, target->mapToGlobal(at), move ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    void press(int i) { mouse(QEvent::MouseButtonPress, i, 0.5, 0.5); }
    void release(int i) { mouse(QEvent::MouseButtonRelease, i, 0.5, 0.5); }
    void moveRoller(double fx, double fy) { mouse(QEvent::MouseMove, 4, fx, fy); }

    // Image numbers of the two LED digits.
    std::pair<int, int> counter() {
        return {strip_->counter.ImgLED[0]->pictureNumber(),
                strip_->counter.ImgLED[1]->pictureNumber()};
    }

    // LED images of a frame number below 100.
    static std::pair<int, int> led(int frame) { return {frame / 10 + 1, frame % 10 + 1}; }

    // Lists are compared by address, so the same image number in released_ and pressed_ counts as
    // a different look.
    struct Look {
        const ImageList* list;
        int image;
        bool operator==(const Look&) const = default;
    };
    Look look(int i) { return {button(i)->pictureList(), button(i)->pictureNumber()}; }
    Look roller() { return look(4); }

    // Declared before view_ and strip_, so they are destroyed after both; the controls refer to
    // them by address.
    ImageList plate_, released_, pressed_, led_;
    QWidget view_;
    VideoPanel* panel_;
    std::unique_ptr<VideoControlStrip> strip_;
};

TEST_F(Strip, LaysOutPlateButtonsRollerAndCounterToTheTwip) {
    buildForPanel();
    // View 800 x 600 pixels; UnitX 720, UnitY 540 twips: plate 7200 x 1620.
    const double w = pixelsToTwipsX(800), h = pixelsToTwipsY(600);
    // The plate is 10 by 3 units wide and high, centred across the view, and its top lies six
    // UnitY (3240) above the bottom.
    const double plateLeft = w / 2 - 3600, plateTop = h - 3240;
    EXPECT_EQ(strip_->ImgVideoPlate->geometry(), twipRect(plateLeft, plateTop, 7200, 1620));
    // The buttons are 2 by 0.75 units. The roller is a 1296-twip square at 5.4 units right and 0.3
    // down, and the LEDs are 1 by 1.5 units, starting 7.56 units right.
    EXPECT_EQ(button(0)->geometry(), twipRect(plateLeft + 720, plateTop + 405, 1440, 405));
    EXPECT_EQ(button(1)->geometry(), twipRect(plateLeft + 2160, plateTop + 405, 1440, 405));
    EXPECT_EQ(button(2)->geometry(), twipRect(plateLeft + 720, plateTop + 810, 1440, 405));
    EXPECT_EQ(button(3)->geometry(), twipRect(plateLeft + 2160, plateTop + 810, 1440, 405));
    EXPECT_EQ(button(4)->geometry(), twipRect(plateLeft + 3888, plateTop + 162, 1296, 1296));
    EXPECT_EQ(strip_->counter.ImgLED[0]->geometry(),
              twipRect(plateLeft + 5443.2, plateTop + 405, 720, 810));
    EXPECT_EQ(strip_->counter.ImgLED[1]->geometry(),
              twipRect(plateLeft + 6163.2, plateTop + 405, 720, 810));
    EXPECT_EQ(view_.children().indexOf(strip_->ImgVideoPlate), 0); // behind the others
    // At rest, control i shows released image i + 1, and the counter shows "00" as images (1, 1).
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(look(i), (Look{&released_, i + 1}));
    EXPECT_EQ(counter(), std::make_pair(1, 1));
    EXPECT_EQ(button(4)->toolTip(), "Frame Roller");
    EXPECT_EQ(strip_->counter.ImgLED[1]->toolTip(), "Frame Number");
}

TEST_F(Strip, RollerMovesDriveTheStepModeTimerAndLooks) {
    panel_->LoadVideo(clip(30));
    buildForPanel();
    moveRoller(0.1, 0.1); // not held: nothing
    EXPECT_EQ(roller(), (Look{&released_, 5}));
    EXPECT_FALSE(strip_->timerVideo().isActive());

    // A press on the roller only changes its look; stepping starts with the first move into a
    // zone.
    press(4);
    EXPECT_EQ(roller(), (Look{&pressed_, 5}));
    EXPECT_EQ(strip_->StepMode(), 0);
    EXPECT_FALSE(strip_->timerVideo().isActive());

    struct Step {
        double fx, fy;
        int image, interval, mode;
    };
    // Images 6 and 7 step back slow and fast, and images 8 and 9 step forward slow and fast, at
    // intervals of 450 and 250 ms; mode 1 is back, mode 2 is forward, and 0 is stopped.
    const Step steps[] = {
        {0.1, 0.1, 6, 450, 1}, // back, slow
        {0.1, 0.9, 7, 250, 1}, // back, fast, without passing the stop zone
        {0.5, 0.4, 7, 250, 1}, // middle third, a quarter to a half: no change
        {0.5, 0.9, 9, 250, 2}, // lower middle steps forward fast
        {0.9, 0.1, 8, 450, 2}, // forward, slow
        {0.5, 0.1, 5, -1, 0},  // stop zone
    };
    for (const Step& s : steps) {
        moveRoller(s.fx, s.fy);
        EXPECT_EQ(roller(), (Look{&pressed_, s.image})) << s.fx << "," << s.fy;
        EXPECT_EQ(strip_->StepMode(), s.mode);
        EXPECT_EQ(strip_->timerVideo().isActive(), s.interval > 0);
        if (s.interval > 0)
            EXPECT_EQ(strip_->timerVideo().interval(), s.interval);
    }
    // Whatever zone the pointer ends in, the release restores the rest state and stops the timer.
    moveRoller(0.9, 0.9);
    release(4);
    EXPECT_EQ(roller(), (Look{&released_, 5}));
    EXPECT_EQ(strip_->StepMode(), 0);
    EXPECT_FALSE(strip_->timerVideo().isActive());
}

TEST_F(Strip, TicksStepTheVideoAndTheCounterFollows) {
    panel_->LoadVideo(clip(30));
    buildForPanel();
    press(4);
    moveRoller(0.9, 0.9); // forward, fast
    // (1, 4) shows "03", i.e. frame 3; the wait allows up to three seconds of ticks.
    ASSERT_TRUE(waitFor([&] { return counter() == std::make_pair(1, 4); }, 3000));
    // Moving into the stop zone before the release freezes the position, which the 300 ms wait
    // then confirms.
    moveRoller(0.5, 0.1);
    release(4);
    const double reached = panel_->Position();
    EXPECT_GE(reached, 3);
    QTest::qWait(300);
    EXPECT_EQ(panel_->Position(), reached);
    EXPECT_EQ(counter(), led(int(reached)));
}

TEST_F(Strip, SteppingBackAtTheStartKeepsTheTimerAndTheCounterAtZero) {
    panel_->LoadVideo(clip(5));
    buildForPanel();
    press(4);
    moveRoller(0.1, 0.9);
    // At the start, refused steps neither stop the timer nor change the mode.
    QTest::qWait(600); // two ticks, both refused
    EXPECT_TRUE(strip_->timerVideo().isActive());
    EXPECT_EQ(strip_->StepMode(), 1);
    EXPECT_EQ(panel_->Position(), 0);
    EXPECT_EQ(counter(), std::make_pair(1, 1));
    release(4);
}

TEST_F(Strip, TransportButtonsSeekPlayAndStop) {
    panel_->LoadVideo(clip(5));
    buildForPanel();
    press(3); // Fast Forward
    // Pressed and released looks share image number 4 and differ only by list.
    EXPECT_EQ(look(3), (Look{&pressed_, 4}));
    ASSERT_TRUE(waitFor([&] { return counter() == std::make_pair(1, 5); })); // "04"
    release(3);
    EXPECT_EQ(look(3), (Look{&released_, 4}));
    press(2); // Fast Back
    release(2);
    // Fast Back returns to frame 0, shown as "00".
    ASSERT_TRUE(waitFor([&] { return counter() == std::make_pair(1, 1); }));

    panel_->LoadVideo(clip(30));
    press(0); // Play
    release(0);
    EXPECT_TRUE(panel_->IsPlaying());
    ASSERT_TRUE(waitFor([&] { return panel_->ShownFrame() >= 3; }));
    EXPECT_EQ(counter(), std::make_pair(1, 1)); // playing does not move the counter
    press(1);                                   // Stop
    release(1);
    // After Stop, the counter shows the frame where playback ended, though playback itself did not
    // update it.
    const int reached = int(panel_->Position());
    EXPECT_GT(reached, 0);
    EXPECT_EQ(counter(), led(reached));
}

TEST_F(Strip, KeysStepOneFrameAndSpacePlaysOrStops) {
    panel_->LoadVideo(clip(30));
    buildForPanel();
    // Right, Right, Left leaves frame 1; handleKey returns true for keys it handles and false for
    // others, such as Up.
    EXPECT_TRUE(strip_->handleKey(Qt::Key_Right));
    EXPECT_TRUE(strip_->handleKey(Qt::Key_Right));
    EXPECT_TRUE(strip_->handleKey(Qt::Key_Left));
    EXPECT_EQ(panel_->Position(), 1);
    ASSERT_TRUE(waitFor([&] { return counter() == std::make_pair(1, 2); }));
    strip_->handleKey(Qt::Key_Left);
    strip_->handleKey(Qt::Key_Left); // refused at the start
    EXPECT_EQ(panel_->Position(), 0);
    EXPECT_FALSE(strip_->handleKey(Qt::Key_Up));
    strip_->handleKey(Qt::Key_Space);
    EXPECT_TRUE(panel_->IsPlaying());
    ASSERT_TRUE(waitFor([&] { return panel_->ShownFrame() >= 3; }));
    strip_->handleKey(Qt::Key_Space);
    EXPECT_FALSE(panel_->IsPlaying());
    const int reached = int(panel_->Position());
    EXPECT_GT(reached, 0);
    EXPECT_EQ(counter(), led(reached));
}

TEST_F(Strip, WhileNoVideoIsOpenPressesDoNothingAndReleasesShowTheReleasedLook) {
    panel_->LoadVideo(clip(30));
    bool videoOpen = false;
    // The lambda captures the local flag, so the test can open the video later without rebuilding
    // the strip.
    build({.player = [this] { return panel_; }, .videoOpen = [&] { return videoOpen; }});
    for (int i = 0; i < 5; ++i) {
        press(i);
        EXPECT_EQ(look(i), (Look{&released_, i + 1}));
        release(i);
        EXPECT_EQ(look(i), (Look{&released_, i + 1}));
    }
    EXPECT_FALSE(panel_->IsPlaying());
    strip_->handleKey(Qt::Key_Right);
    EXPECT_EQ(panel_->Position(), 0);
    videoOpen = true;
    press(0);
    // With a video open, Play starts on the press rather than waiting for the release.
    EXPECT_TRUE(panel_->IsPlaying());
}

TEST_F(Strip, GoesWithItsViewWhicheverIsDeletedFirst) {
    auto* view = new QWidget;
    auto* strip = new VideoControlStrip(view, {plate_, 1, released_, pressed_, led_}, {});
    // Only setting up, so that the view has controls to take with it.
    strip->VideoControl_SetUp(5000, 4000, 300, 200);
    delete view; // takes the strip, its controls and its counter with it

    QWidget other;
    auto* second = new VideoControlStrip(&other, {plate_, 1, released_, pressed_, led_}, {});
    delete second; // the controls stay with their view, showing their last pictures
    // Eight controls remain: the plate, five buttons and two LED digits.
    EXPECT_EQ(other.findChildren<PictureControl*>().size(), 8);
}

TEST_F(Strip, AFailingPressReportsOnceAndReleasesEveryButton) {
    // A panel with no video, so each transport call it gets throws GeneralFailure.
    VideoPanel empty(&view_);
    QList<int> failures;
    build({.player = [&] { return &empty; },
           .pressFailed = [&](const ProgramError& e) { failures << e.Number(); },
           .rollerTip = "Frames Roller"});
    EXPECT_EQ(button(4)->toolTip(), "Frames Roller");
    press(4); // the roller's press cannot fail
    ASSERT_EQ(roller(), (Look{&pressed_, 5}));
    // The failing Play is reported once, and every control, including the still-held roller, goes
    // back to its released look.
    press(0);
    ASSERT_EQ(failures, QList<int>{ErrorNumber::GeneralFailure});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(look(i), (Look{&released_, i + 1}));
    press(3);
    // Each failing press is reported again, one report per press.
    EXPECT_EQ(failures.size(), 2);
}

} // namespace
