/*
 * Drives the multiple view form frmDualVideo through real events. It has four video windows that
 * can each hold a clip, and a selection that moves a red marker and the zoom. Lines and angles are
 * drawn across windows in twips on a mouse-transparent overlay, next to a transport strip with a
 * roller and a copy of the frame to the clipboard. The suite loads frmDummy, whose image lists the
 * tests compare control pictures against, and generates clips in a temporary AppPath. Each test
 * gets a fresh shown form with messages and the open dialog routed to the fixture. Tools on
 * ImgMain act on the window selected through ImgWindows or the number keys.
 */
#include "common/image_list.h"
#include "common/message_box.h"
#include "common/picture_control.h"
#include "common/twips.h"
#include "multiple_view/frm_dual_video.h"
#include "multiple_view/measure_overlay.h"
#include "shell/app_context.h"
#include "shell/common_dialog.h"
#include "shell/frm_dummy.h"
#include "video/video_control_strip.h"
#include "video/video_panel.h"

#include "tests/support/wait_for.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Look = std::pair<const ImageList*, int>;

// Identifies what a control shows by the image list and picture number it draws from, so tests
// compare pictures by their source rather than their pixels.
Look look(const PictureControl* control) {
    return {control->pictureList(), control->pictureNumber()};
}

class FrmDualVideoTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const QSizeF screen = screenSizeTwips();
        // Each unit is a twentieth of the screen's size in twips.
        app().UnitX = float(screen.width() / 20);
        app().UnitY = float(screen.height() / 20);
        frmDummy::Load();
        folder = new QTemporaryDir;
        app().AppPath = folder->path();
        // The intro in another case than the program asks for, and a clip to open.
        const auto clip = [](const QString& path, int frames, const char* size) {
            QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                         QString("testsrc=size=%1:rate=25").arg(size), "-frames:v",
                                         QString::number(frames), path});
        };
        // Makes a 12-frame 96x64 intro, a 6-frame 64x48 clip at 25 frames a second, and a text
        // file that lets a test open something that is not a video.
        clip(folder->filePath("Kinetra_Start.mpg"), 12, "96x64");
        clip(folder->filePath("swing.mpg"), 6, "64x48");
        QFile text(folder->filePath("notes.txt"));
        text.open(QIODevice::WriteOnly);
        text.write("no video");
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override {
        setMessageSink([this](const ShownMessage& m) { messages.push_back(m); });
        // The hook keeps a copy of the dialog as set up, so tests can check its folder and filter,
        // and answers with chosen.
        CommonDialog::SetOpenHook([this](const CommonDialog& d) {
            dialogSeen = d;
            return chosen;
        });
        w = std::make_unique<frmDualVideo>();
        w->show();
    }
    // The form goes before the hooks are cleared, as the hooks' lambdas capture this fixture.
    void TearDown() override {
        w.reset();
        setMessageSink({});
        CommonDialog::SetOpenHook({});
    }

    void click(QWidget* control, QPoint at = {}) {
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                          at.isNull() ? control->rect().center() : at);
    }
    // Selects the window first, since the open button loads into the selected window.
    void openInto(int window, const QString& file) {
        click(w->ImgWindows[window]);
        chosen = file;
        click(w->ImgMain[0]);
    }
    // A press or a movement on video window k, at pixel p of that window.
    void pointer(QEvent::Type type, int k, QPoint p) {
        // Presses carry the left button, while moves carry no button, as the pointer travels
        // between presses.
        QMouseEvent event(type, p, w->MdPlayer[k]->mapToGlobal(p),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w->MdPlayer[k], &event);
    }
    // Transport button i of the strip, pressed and released.
    void stripClick(int i) {
        PictureControl* button = w->Strip->ImgVideoControl[i];
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    static inline QTemporaryDir* folder = nullptr;
    std::unique_ptr<frmDualVideo> w;
    std::vector<ShownMessage> messages;
    QString chosen;
    CommonDialog dialogSeen;
};

TEST_F(FrmDualVideoTest, OpensOnTheIntroInFourWindowsWithTheFirstSelected) {
    const frmDummy& store = *frmDummy::Instance();
    EXPECT_EQ(w->windowTitle(), "Multiple view window");
    for (int k = 0; k < 4; ++k) {
        // Every window opens on the intro at position 1.0. Only the selected first window has a
        // red marker and the window picture from list 1 instead of list 0; picture numbers run 1
        // to 4.
        EXPECT_TRUE(w->MdPlayer[k]->HasVideo()) << k;
        EXPECT_EQ(w->MdPlayer[k]->Position(), 1.0);
        EXPECT_EQ(w->MdPlayer[k]->geometry(), twipRect(w->Layout().videos[k]));
        EXPECT_EQ(w->MdPlayer[k]->MarkerColour(),
                  k == 0 ? QColor(255, 0, 0) : QColor(128, 128, 128));
        EXPECT_EQ(look(w->ImgWindows[k]), Look(&store.DImgListWindows[k == 0 ? 1 : 0], k + 1));
        EXPECT_EQ(w->ImgWindows[k]->toolTip(), QString("Video Window %1").arg(k + 1));
    }
    // All five tool buttons start on list 0, pictures 1 to 5.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(look(w->ImgMain[i]), Look(&store.DMImgListMain[0], i + 1));
    EXPECT_EQ(w->ImgMain[1]->toolTip(), "Draw Angles");
    EXPECT_EQ(w->SelectedWindow, 0);
    EXPECT_FALSE(w->Zoomed || w->Measure.AngleMode || w->Measure.LineMode);
    // The overlay covers the window and lets the mouse through.
    EXPECT_EQ(w->Overlay->geometry(), w->rect());
    EXPECT_TRUE(w->Overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(FrmDualVideoTest, AVideoOpensIntoTheSelectedWindowOnly) {
    chosen.clear();
    click(w->ImgWindows[2]);
    click(w->ImgMain[0]);
    // An empty choice shows no message and leaves the window's intro where it was.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(w->MdPlayer[2]->Position(), 1.0);
    EXPECT_EQ(dialogSeen.InitDir, app().AppPath);
    // The dialog starts in AppPath and offers .mpg and .avi files.
    EXPECT_TRUE(dialogSeen.Filter.contains("|Video files (*.mpg)|*.mpg|(*.avi)|*.avi"));

    openInto(2, folder->filePath("swing.mpg"));
    // The clip's 6 frames load at position 0; the other windows keep the 12-frame intro at 1.0.
    EXPECT_EQ(w->MdPlayer[2]->Duration(), 6);
    EXPECT_EQ(w->MdPlayer[2]->Position(), 0);
    for (int k : {0, 1, 3}) {
        EXPECT_EQ(w->MdPlayer[k]->Duration(), 12) << k;
        EXPECT_EQ(w->MdPlayer[k]->Position(), 1.0) << k;
    }
    EXPECT_EQ(look(w->ImgWindows[2]), Look(&frmDummy::Instance()->DImgListWindows[1], 3));
    EXPECT_TRUE(messages.empty());
}

TEST_F(FrmDualVideoTest, SelectionMovesTheMarkerAndTheZoom) {
    // ImgMain[3] zooms: the selected window takes the zoomed rectangle and the others hide.
    click(w->ImgMain[3]);
    EXPECT_TRUE(w->Zoomed);
    EXPECT_EQ(w->MdPlayer[0]->geometry(), twipRect(w->Layout().zoomed));
    EXPECT_TRUE(w->MdPlayer[0]->isVisible());
    EXPECT_FALSE(w->MdPlayer[1]->isVisible());

    // Selecting another window while zoomed carries the zoom and the red marker over to it, and
    // the zoom button shows its picture from list 1.
    click(w->ImgWindows[3]);
    EXPECT_EQ(w->SelectedWindow, 3);
    EXPECT_TRUE(w->Zoomed);
    EXPECT_EQ(w->MdPlayer[3]->MarkerColour(), QColor(255, 0, 0));
    EXPECT_EQ(w->MdPlayer[0]->MarkerColour(), QColor(128, 128, 128));
    EXPECT_EQ(w->MdPlayer[3]->geometry(), twipRect(w->Layout().zoomed));
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(w->MdPlayer[k]->isVisible()) << k;
    EXPECT_EQ(look(w->ImgMain[3]), Look(&frmDummy::Instance()->DMImgListMain[1], 4));

    // Keys do what the buttons do.
    QTest::keyClick(w.get(), Qt::Key_Z);
    EXPECT_FALSE(w->Zoomed);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(w->MdPlayer[k]->isVisible()) << k;
        EXPECT_EQ(w->MdPlayer[k]->geometry(), twipRect(w->Layout().videos[k]));
    }
    // Number keys are 1-based: key 2 selects window index 1.
    QTest::keyClick(w.get(), Qt::Key_2);
    EXPECT_EQ(w->SelectedWindow, 1);
}

TEST_F(FrmDualVideoTest, LinesAndAnglesAreDrawnInWindowTwipsAndTheZoomHidesThem) {
    click(w->ImgMain[2]);
    ASSERT_TRUE(w->Measure.LineMode);
    // A line from window 1 to window 2, level.
    pointer(QEvent::MouseButtonPress, 0, {10, 10});
    pointer(QEvent::MouseMove, 1, {20, 10});
    // The second press ends the line. Its ends are the presses' places on the form, window
    // position plus point, in twips.
    pointer(QEvent::MouseButtonPress, 1, {20, 10});
    const OverlayLine& line = w->Measure.Line1[0];
    EXPECT_TRUE(line.visible);
    const QPoint start = w->MdPlayer[0]->pos() + QPoint(10, 10);
    const QPoint end = w->MdPlayer[1]->pos() + QPoint(20, 10);
    EXPECT_NEAR(line.from.x(), pixelsToTwipsX(start.x()), 1e-6);
    EXPECT_NEAR(line.from.y(), pixelsToTwipsY(start.y()), 1e-6);
    EXPECT_NEAR(line.to.x(), pixelsToTwipsX(end.x()), 1e-6);
    EXPECT_NEAR(line.to.y(), pixelsToTwipsY(end.y()), 1e-6);
    EXPECT_EQ(w->Measure.LineCount, 1);

    // The overlay draws the line in magenta where it lies.
    const QImage drawn = w->grab().toImage();
    const QPoint middle = (start + end) / 2;
    bool magenta = false;
    // Five pixels around the midpoint are tried, so the line may fall a pixel or two off it.
    for (int dy = -2; dy <= 2; ++dy)
        magenta = magenta || drawn.pixelColor(middle + QPoint(0, dy)) == QColor(255, 0, 255);
    EXPECT_TRUE(magenta);

    // An angle in window 2: right angle at the vertex.
    click(w->ImgMain[1]);
    EXPECT_FALSE(w->Measure.LineMode);
    // Three presses make the arms: down from (50,10) to the vertex at (50,40), then right to
    // (90,40). That gives 90 degrees, shown with a leading space.
    pointer(QEvent::MouseButtonPress, 1, {50, 10});
    pointer(QEvent::MouseMove, 1, {50, 40});
    pointer(QEvent::MouseButtonPress, 1, {50, 40});
    pointer(QEvent::MouseMove, 1, {90, 40});
    pointer(QEvent::MouseButtonPress, 1, {90, 40});
    EXPECT_EQ(w->Measure.lblAng.text, " 90");
    EXPECT_TRUE(w->Measure.lblAng.visible);
    EXPECT_TRUE(w->Measure.Line1[0].visible);

    // Zooming hides the drawing but keeps the count of lines.
    click(w->ImgMain[3]);
    EXPECT_FALSE(w->Measure.Line1[0].visible || w->Measure.lblAng.visible);
    EXPECT_EQ(w->Measure.LineCount, 1);
}

TEST_F(FrmDualVideoTest, TheFifthLineIsRefusedWithTheProgramsMessage) {
    click(w->ImgMain[2]);
    // Two presses a line, going round the four windows, make four lines; the ninth press would
    // begin a fifth and is refused.
    for (int i = 0; i < 8; ++i)
        pointer(QEvent::MouseButtonPress, i % 4, {5 + i, 5});
    ASSERT_TRUE(messages.empty());
    pointer(QEvent::MouseButtonPress, 1, {9, 9});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Line");
    EXPECT_EQ(messages[0].text,
              "There are no more lines, Press the line button to clear all lines");
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
}

TEST_F(FrmDualVideoTest, AStripPressOnAWindowWithoutAVideoSaysWhichWindow) {
    // notes.txt opens into window index 1 but leaves it without a video.
    openInto(1, folder->filePath("notes.txt"));
    ASSERT_FALSE(w->MdPlayer[1]->HasVideo());
    stripClick(0);
    ASSERT_EQ(messages.size(), 1u);
    // The message gives the 1-based window number after two spaces.
    EXPECT_EQ(messages[0].text, "You must load a video file to window number  2");
    EXPECT_EQ(messages[0].title, programTitle());
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
    const frmDummy& store = *frmDummy::Instance();
    // The refused press leaves every strip button on its list 0 picture.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(look(w->Strip->ImgVideoControl[i]), Look(&store.DImgListVideoControls[0], i + 1));
    // The windows with a video play.
    click(w->ImgWindows[0]);
    stripClick(0);
    EXPECT_EQ(messages.size(), 1u);
    // With window 0 selected, which holds the intro, play starts with no new message.
    EXPECT_TRUE(w->MdPlayer[0]->IsPlaying());
    stripClick(1);
}

TEST_F(FrmDualVideoTest, TheRollerStepsTheWindowSelectedAtEachTick) {
    // ImgVideoControl[4] is the roller, held toward its lower right while the selected window
    // steps.
    PictureControl* roller = w->Strip->ImgVideoControl[4];
    const auto at = [&](double fx, double fy) {
        return QPoint(int(fx * roller->width()), int(fy * roller->height()));
    };
    QTest::mousePress(roller, Qt::LeftButton, Qt::NoModifier, at(0.5, 0.5));
    QMouseEvent move(QEvent::MouseMove, at(0.9, 0.9), roller->mapToGlobal(at(0.9, 0.9)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(roller, &move);
    ASSERT_TRUE(waitFor([&] { return w->MdPlayer[0]->Position() >= 2; }, 3000));
    // Selecting window 2 mid-hold moves the stepping there, and window 0 stays where it was.
    click(w->ImgWindows[2]);
    const double first = w->MdPlayer[0]->Position();
    ASSERT_TRUE(waitFor([&] { return w->MdPlayer[2]->Position() >= 2; }, 3000));
    EXPECT_EQ(w->MdPlayer[0]->Position(), first);
    QTest::mouseRelease(roller, Qt::LeftButton, Qt::NoModifier, at(0.9, 0.9));
    // The arrow keys step the selected window too.
    const double third = w->MdPlayer[2]->Position();
    QTest::keyClick(w.get(), Qt::Key_Right);
    // Right steps the selected window by exactly one frame.
    EXPECT_EQ(w->MdPlayer[2]->Position(), third + 1);
}

TEST_F(FrmDualVideoTest, CopyFramePutsTheSelectedPictureWithTheDrawingOnTheClipboard) {
    click(w->ImgMain[2]);
    // One press and a move give a line still being drawn, from (0,20) to (60,20) in window 0, so x
    // = 30 is its middle.
    pointer(QEvent::MouseButtonPress, 0, {0, 20});
    pointer(QEvent::MouseMove, 0, {60, 20});
    // ShownFrame becomes non-negative once a decoded frame is on show, so the copy holds a
    // picture.
    ASSERT_TRUE(waitFor([&] { return w->MdPlayer[0]->ShownFrame() >= 0; }, 3000));
    QTest::keyClick(w.get(), Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    // The copy is window 0's size in device pixels.
    EXPECT_EQ(copied.size(), w->MdPlayer[0]->size() * copied.devicePixelRatio());
    bool magenta = false;
    for (int dy = -2; dy <= 2; ++dy)
        magenta = magenta || copied.pixelColor(30, 20 + dy) == QColor(255, 0, 255);
    EXPECT_TRUE(magenta);
    // Without the selection's red frame.
    EXPECT_NE(copied.pixelColor(0, copied.height() / 2), QColor(255, 0, 0));
    // Its PNG says what it shows.
    const QImage png =
        QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/png"), "PNG");
    // The PNG's Title text names the 1-based window and the frame.
    EXPECT_EQ(png.text("Title"), "Kinetra video window 1, frame 1");
    EXPECT_EQ(png.size(), copied.size());
}

} // namespace
