/*
 * Drives the single-view window frmMain through simulated clicks and keys. A message sink and an
 * open-dialog hook replace real message boxes and file dialogs. The suite sets the screen units
 * once, loads frmDummy's shared image lists, and makes a temporary folder that also serves as the
 * program folder; it then renders a short clip there with ffmpeg. In each test, prepare copies
 * that clip under a golfswing name and may write a swing data file beside it; open then sets
 * chosen and clicks the open button, so the hook hands the path to the window.
 */
#include "common/image_list.h"
#include "common/message_box.h"
#include "common/picture_control.h"
#include "common/twips.h"
#include "shell/app_context.h"
#include "shell/common_dialog.h"
#include "shell/frm_dummy.h"
#include "shell/whats_this.h"
#include "single_view/export_swing.h"
#include "single_view/frm_main.h"
#include "single_view/graph_frame.h"
#include "single_view/graph_panel.h"
#include "single_view/kinematics.h"
#include "single_view/picture_box.h"
#include "swing_fixture.h"
#include "video/video_control_strip.h"
#include "video/video_panel.h"

#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QWhatsThis>
#include <gtest/gtest.h>

namespace {

class FrmMainTest : public testing::Test {
protected:
    // One unit is a twentieth of the screen in twips on each axis, so the layout spans about
    // twenty units across; e.g. the graph shape ends at 10.25 + 9.5 = 19.75 units.
    static void SetUpTestSuite() {
        const QSizeF screen = screenSizeTwips();
        app().UnitX = float(screen.width() / 20);
        app().UnitY = float(screen.height() / 20);
        // The export test passes this same key to ExportSwing with --key.
        app().CipherKey = "q";
        // Loaded before any window, since the tests compare the buttons' picture lists by address
        // with the image lists of frmDummy::Instance().
        frmDummy::Load();
        // Lives for the whole suite and is the program folder, so the open dialog starts here
        // unless a video was opened elsewhere, and all tests' videos and data files share it.
        folder = new QTemporaryDir;
        app().AppPath = folder->path();
        // A small real clip, so that the panel holds a video after opening.
        clip = folder->filePath("clip.mpg");
        // Six 96x64 frames of a generated test pattern, enough for the panel to hold a video and
        // for one Right key to step to position 1.
        QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                     "testsrc=size=96x64:rate=25", "-frames:v", "6", clip});
    }
    // Deleting the QTemporaryDir removes the folder with the clip and every file the tests wrote.
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    // Messages are collected instead of shown; the hook records the dialog as the window set it up
    // and answers with chosen, which the cancel test leaves empty.
    void SetUp() override {
        setMessageSink([this](const ShownMessage& m) { messages.push_back(m); });
        CommonDialog::SetOpenHook([this](const CommonDialog& d) {
            dialogSeen = d;
            return chosen;
        });
    }
    // Both hooks capture this, so they are reset before the fixture is destroyed; a later call
    // would otherwise reach a destroyed object.
    void TearDown() override {
        setMessageSink({});
        CommonDialog::SetOpenHook({});
    }

    // Puts a video (a copy of the clip) and, optionally, its swing data file into the folder.
    QString prepare(const QString& name, const SwingFixture* data) {
        const QString video = folder->filePath(name);
        // QFile::copy does not overwrite, so an earlier copy under this name is removed first.
        QFile::remove(video);
        QFile::copy(clip, video);
        if (data)
            data->write(*folder, name.left(name.size() - 3) + "sdt");
        return video;
    }

    void open(frmMain& w, const QString& video) {
        // ImgForm[0] is the open-video button; its click raises the dialog, whose hook returns
        // this path.
        chosen = video;
        QTest::mouseClick(w.ImgForm[0], Qt::LeftButton);
    }

    // True when every pixel is pure white, the look of picLinear before any graph is drawn or
    // after it is cleared.
    static bool blank(const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
        return true;
    }

    static SwingFixture swing(int records, int endFrame) {
        SwingFixture f;
        // Header field 3 is the end frame; the export test's overflow case overwrites it there.
        f.header =
            QStringList{"100", "1", "4", QString::number(endFrame), "", "", "", "", "", "", "", ""};
        // Records are numbered from 1, 0.02 apart in time; only the third value (rising 3 a
        // record) and the fourth (falling 1) change, e.g. record 2 holds 100, 100, 106, 98, 80,
        // 60.
        for (int n = 1; n <= records; ++n)
            f.addRecord(n, 0.02 * n, {100, 100, 100.0 + 3 * n, 100.0 - n, 80, 60});
        return f;
    }

    // Shared by every test of the suite; chosen, dialogSeen and messages below are fresh for each
    // test.
    static inline QTemporaryDir* folder = nullptr;
    static inline QString clip;
    QString chosen;
    CommonDialog dialogSeen;
    std::vector<ShownMessage> messages;
};

TEST_F(FrmMainTest, OpensWithItsControlsLaidOut) {
    frmMain w;
    // gtest streams the message only on failure, so messages[0] is read only when a message
    // exists.
    ASSERT_TRUE(messages.empty()) << messages[0].text.toStdString();
    const double X = app().UnitX, Y = app().UnitY;
    EXPECT_EQ(w.windowTitle(), "Single view window");
    // Rectangles in units: the graph buttons start 1.08 units into the graph shape, the main one
    // at x 11.58; each sub button takes 0.33 of its 6.75-unit width, 1.26 units lower at y 2.01,
    // so sub button 2 starts at 11.58 + 2 × 2.2275 = 16.035. The form buttons are square, 1.5
    // units in X both ways.
    const struct {
        QWidget* control;
        QRect expected;
    } layout[] = {
        {w.shpMonitor, twipRect(X / 4, 0.5 * Y, 9.5 * X, 13 * Y)},
        {w.shpGraphs, twipRect(10.25 * X, 0.5 * Y, 9.5 * X, 13 * Y)},
        {w.picLinear, twipRect(10.5 * X, 3.5 * Y, 9 * X, 9 * Y)},
        {w.MDPlayer, twipRect(0.75 * X, 3.5 * Y, 8.5 * X, 9 * Y)},
        {w.ImgGraphMain, twipRect(10.5 * X + 1.08 * X, 0.75 * Y, 6.75 * X, 1.2 * Y)},
        {w.ImgGraphSub[0], twipRect(11.58 * X, 0.75 * Y + 1.26 * Y, 6.75 * X * 0.33, 1.2 * Y)},
        {w.ImgGraphSub[2],
         twipRect(11.58 * X + 2 * 6.75 * X * 0.33, 2.01 * Y, 6.75 * X * 0.33, 1.2 * Y)},
        {w.ImgForm[0], twipRect(2.25 * X, Y, 1.5 * X, 1.5 * X)},
        {w.ImgForm[1], twipRect(6.25 * X, Y, 1.5 * X, 1.5 * X)},
    };
    // The class name tells which control a failing rectangle belongs to.
    for (const auto& c : layout)
        EXPECT_EQ(c.control->geometry(), c.expected) << c.control->metaObject()->className();

    // Legend: one row 13 units down, hidden until the angular graphs.
    EXPECT_EQ(w.LineShoulder->X1(), 11.25 * X);
    EXPECT_EQ(w.LineShoulder->X2(), 12.25 * X);
    EXPECT_EQ(w.LineShoulder->Y(), 13 * Y);
    EXPECT_EQ(w.LineShoulder->Colour(), QColor(0, 192, 0));
    EXPECT_EQ(w.lineWrist->Colour(), QColor(255, 0, 0));
    // Each label starts at the right end of a legend line: LblLine[0] at 12.25 units, where
    // LineShoulder ends.
    EXPECT_EQ(w.LblLine[0]->x(), twipsToPixelsX(12.25 * X));
    // The label's x is in whole pixels, so converted back to twips it may miss the line end by up
    // to one pixel's worth.
    EXPECT_NEAR(pixelsToTwipsX(w.LblLine[1]->x()), w.lineWrist->X2(), twipsPerPixelX());
    EXPECT_EQ(w.LblLine[0]->text(), "Wrist");
    EXPECT_EQ(w.LblLine[1]->text(), "Shoulder");
    // The angular-mode test checks that the other label and line become visible, and these hide
    // again on return.
    for (QWidget* legend :
         {static_cast<QWidget*>(w.LblLine[0]), static_cast<QWidget*>(w.lineWrist)})
        EXPECT_TRUE(legend->isHidden());

    const struct {
        QWidget* control;
        const char* tip;
        int topic;
    } controls[] = {
        {w.ImgForm[0], "Open video file", 0},
        {w.ImgForm[1], "What's This Help", 0},
        {w.ImgGraphMain, "Graph Control", 2003},
        {w.ImgGraphSub[0], "Displacement", 2004},
        {w.ImgGraphSub[1], "Velocity", 2004},
        {w.ImgGraphSub[2], "Acceleration", 2004},
        {w.MDPlayer, "", 2001},
        {w.Strip->ImgVideoControl[4], "Frame Roller", 2005},
        {w.picLinear, "", 0},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(c.control->toolTip(), c.tip);
        EXPECT_EQ(helpTopic(c.control), c.topic) << c.tip;
    }
    const frmDummy& store = *frmDummy::Instance();
    // Compared by address: the buttons draw from frmDummy's shared lists. Picture 1 of the main
    // graph button is its linear look and becomes 2 in angular mode; picture 3 is the released
    // What's This button.
    EXPECT_EQ(w.ImgGraphMain->pictureList(), &store.DImgListGraph[0]);
    EXPECT_EQ(w.ImgGraphMain->pictureNumber(), 1);
    EXPECT_EQ(w.ImgGraphSub[1]->pictureNumber(), 4);
    EXPECT_EQ(w.ImgForm[1]->pictureNumber(), 3);
    EXPECT_TRUE(blank(w.picLinear->Image()));
}

TEST_F(FrmMainTest, CancelLeavesEverythingInert) {
    frmMain w;
    // With chosen empty, the hook answers with no file name.
    chosen.clear();
    QTest::mouseClick(w.ImgForm[0], Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(w.VideoOpen);
    EXPECT_EQ(dialogSeen.DialogTitle, "Open Golfswing Files");
    EXPECT_TRUE(dialogSeen.Filter.endsWith(
        "|Video files (*.mpg)|golfswing*.mpg|Video files (*.avi)|golfswing*.avi"));
    // Every kind of video the panel plays comes first, so a phone's MP4 shows at once.
    const QStringList filters = dialogSeen.NameFilters();
    ASSERT_EQ(filters.size(), 3);
    EXPECT_TRUE(filters[0].startsWith("All videos (*.mpg *.avi *.mp4 *.mov *.m4v *.mkv)"));
    EXPECT_TRUE(filters[0].contains("*.MP4"));
    EXPECT_TRUE(dialogSeen.FileName.isEmpty());
    EXPECT_EQ(dialogSeen.Flags, 4096 + 4 + 2097152 + 2048);
    EXPECT_EQ(dialogSeen.InitDir, app().AppPath);
    EXPECT_TRUE(dialogSeen.CancelError);

    // With no video open none of these inputs changes state: the sub button keeps list 0 (a
    // selected one shows list 1), the graphs stay linear and the picture stays blank.
    QTest::mouseClick(w.ImgGraphSub[2], Qt::LeftButton);
    QTest::mouseClick(w.ImgGraphMain, Qt::LeftButton);
    // Even while pressed, the strip button keeps list 0 when no video is open.
    QTest::mousePress(w.Strip->ImgVideoControl[0], Qt::LeftButton);
    EXPECT_EQ(w.Strip->ImgVideoControl[0]->pictureList(),
              &frmDummy::Instance()->DImgListVideoControls[0]);
    QTest::mouseRelease(w.Strip->ImgVideoControl[0], Qt::LeftButton);
    EXPECT_EQ(w.ImgGraphSub[2]->pictureList(), &frmDummy::Instance()->DImgListGraph[0]);
    EXPECT_TRUE(w.LinearGraphs);
    EXPECT_TRUE(blank(w.picLinear->Image()));
    // The ignored clicks leave no other cursor behind.
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FrmMainTest, FormButtonsSwapTheirLooksAndWhatsThisHelpStarts) {
    frmMain w;
    // Pressed, button i shows picture 2i + 2, released 2i + 1: 2 and 1 for the open button, 4 and
    // 3 for the What's This button.
    for (int i = 0; i < 2; ++i) {
        QTest::mousePress(w.ImgForm[i], Qt::LeftButton);
        EXPECT_EQ(w.ImgForm[i]->pictureNumber(), 2 * i + 2);
        // Released outside the button: the released look, and no click.
        QTest::mouseRelease(w.ImgForm[i], Qt::LeftButton, {}, QPoint(-5, -5));
        EXPECT_EQ(w.ImgForm[i]->pictureNumber(), 2 * i + 1);
    }
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    // The release outside the button opened no dialog.
    EXPECT_TRUE(dialogSeen.DialogTitle.isEmpty());
    QTest::mouseClick(w.ImgForm[1], Qt::LeftButton);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode is application-wide, so it is left here; otherwise it would take the next
    // test's first click.
    QWhatsThis::leaveWhatsThisMode();
}

TEST_F(FrmMainTest, OpeningAVideoReadsItsDataFileAndDrawsTheDisplacement) {
    frmMain w;
    const SwingFixture data = swing(12, 10);
    open(w, prepare("golfswing3.avi", &data));
    ASSERT_TRUE(messages.empty()) << messages[0].text.toStdString();
    EXPECT_TRUE(w.VideoOpen);
    // 12 records give 13 frames, one more than the records; the end frame comes from the header.
    EXPECT_EQ(w.Swing.FrameCount, 13);
    EXPECT_EQ(w.Swing.EndFrame, 10);
    EXPECT_TRUE(w.MDPlayer->HasVideo());
    EXPECT_FALSE(blank(w.picLinear->Image()));
    // Opening draws the displacement graph, so its button shows the selected list 1 while velocity
    // keeps list 0.
    EXPECT_EQ(w.ImgGraphSub[0]->pictureList(), &frmDummy::Instance()->DImgListGraph[1]);
    EXPECT_EQ(w.ImgGraphSub[1]->pictureList(), &frmDummy::Instance()->DImgListGraph[0]);

    // Graph Control: angular graphs with the legend, and back.
    QTest::mouseClick(w.ImgGraphMain, Qt::LeftButton);
    EXPECT_FALSE(w.LinearGraphs);
    EXPECT_EQ(w.ImgGraphMain->pictureNumber(), 2);
    EXPECT_FALSE(w.LblLine[1]->isHidden());
    EXPECT_FALSE(w.LineShoulder->isHidden());
    EXPECT_NE(w.Swing.Direction(5, 1), 0);
    QTest::mouseClick(w.ImgGraphMain, Qt::LeftButton);
    EXPECT_TRUE(w.LinearGraphs);
    EXPECT_EQ(w.ImgGraphMain->pictureNumber(), 1);
    EXPECT_TRUE(w.LblLine[0]->isHidden());
    EXPECT_TRUE(w.lineWrist->isHidden());
    EXPECT_TRUE(messages.empty());
}

TEST_F(FrmMainTest, AClickedPanelTakesTheFocusAndTheStepKeysStillStep) {
    frmMain w;
    // The window must be shown and active for the panel to take keyboard focus.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    open(w, prepare("golfswing1.mpg", nullptr));
    // No data file was written, so opening raised the missing-data box; it is dropped because only
    // focus and keys are checked here.
    messages.clear();
    ASSERT_TRUE(w.MDPlayer->HasVideo());
    QTest::mouseClick(w.MDPlayer, Qt::LeftButton);
    EXPECT_TRUE(w.MDPlayer->hasFocus());
    QTest::keyClick(w.MDPlayer, Qt::Key_Right);
    // One Right key steps one frame on from position 0.
    EXPECT_EQ(w.MDPlayer->Position(), 1);
}

TEST_F(FrmMainTest, OnlyAPressAndReleaseOnTheButtonIsAClick) {
    frmMain w;
    const SwingFixture data = swing(12, 10);
    open(w, prepare("golfswing1.mpg", &data));
    ASSERT_TRUE(messages.empty());
    const frmDummy& store = *frmDummy::Instance();

    // A release whose press went elsewhere, as after the press that a What's This
    // click takes for itself, draws no graph and opens no dialog.
    QTest::mouseRelease(w.ImgGraphSub[2], Qt::LeftButton);
    QTest::mouseRelease(w.ImgGraphMain, Qt::LeftButton);
    // Reset so that a dialog raised by the bare release would show as a non-empty title.
    dialogSeen = CommonDialog();
    QTest::mouseRelease(w.ImgForm[0], Qt::LeftButton);
    // Still list 0 and linear: neither graph button acted on its release.
    EXPECT_EQ(w.ImgGraphSub[2]->pictureList(), &store.DImgListGraph[0]);
    EXPECT_TRUE(w.LinearGraphs);
    EXPECT_TRUE(dialogSeen.DialogTitle.isEmpty());

    QTest::mouseClick(w.ImgForm[1], Qt::LeftButton);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    // This click is consumed by What's This mode, which it ends, so the sub button stays
    // unselected.
    QTest::mouseClick(w.ImgGraphSub[2], Qt::LeftButton);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_EQ(w.ImgGraphSub[2]->pictureList(), &store.DImgListGraph[0]);

    QTest::mouseClick(w.ImgGraphSub[2], Qt::LeftButton);
    // A full click outside that mode selects it, shown by list 1.
    EXPECT_EQ(w.ImgGraphSub[2]->pictureList(), &store.DImgListGraph[1]);
}

TEST_F(FrmMainTest, ASecondVideoClearsTheFirstSwing) {
    frmMain w;
    const SwingFixture first = swing(30, 28);
    const SwingFixture second = swing(5, 4);
    open(w, prepare("golfswing1.mpg", &first));
    // Record 20 of the first swing is filled, so the zeros checked below prove the tables were
    // cleared.
    ASSERT_NE(w.Swing.Swing(20, 3, 2), 0);
    open(w, prepare("golfswing2.mpg", &second));
    EXPECT_TRUE(messages.empty());
    // Five records give six frames; records 7 to 30, which only the first swing had, must be zero.
    EXPECT_EQ(w.Swing.FrameCount, 6);
    for (int n = 7; n <= 30; ++n)
        for (int q = 1; q <= 3; ++q)
            EXPECT_EQ(w.Swing.Swing(n, 3, q), 0) << n << " " << q;
    EXPECT_EQ(w.Swing.RecordTime[20], 0);
}

TEST_F(FrmMainTest, TheDialogReopensBesideTheLastVideo) {
    frmMain w;
    const SwingFixture data = swing(12, 10);
    QTemporaryDir elsewhere;
    const QString video = elsewhere.filePath("phone.MP4");
    ASSERT_TRUE(QFile::copy(prepare("golfswing1.mpg", &data), video));
    open(w, video);
    chosen.clear();
    QTest::mouseClick(w.ImgForm[0], Qt::LeftButton);
    // The dialog reopens with the last video's folder and full name.
    EXPECT_EQ(dialogSeen.InitDir, elsewhere.path());
    EXPECT_EQ(dialogSeen.FileName, video);

    // The folder gone: the program folder again, with no name in it.
    CommonDialog1().FileName = elsewhere.filePath("gone/phone.MP4");
    QTest::mouseClick(w.ImgForm[0], Qt::LeftButton);
    EXPECT_EQ(dialogSeen.InitDir, app().AppPath);
    EXPECT_TRUE(dialogSeen.FileName.isEmpty());
}

TEST_F(FrmMainTest, FailuresShowTheirBoxesAndTheVideoStillLoads) {
    frmMain w;
    // A swing shown first: nothing of it may stay beside the next video.
    const SwingFixture first = swing(30, 28);
    open(w, prepare("golfswing1.mpg", &first));
    // The first swing is drawn, so the blank check after the second open proves the picture was
    // cleared.
    ASSERT_FALSE(blank(w.picLinear->Image()));
    open(w, prepare("golfswing4.mpg", nullptr));
    // The missing golfswing4.sdt gives exactly one critical Error box naming it, yet the video is
    // open and loaded.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Error");
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages[0].text.contains("golfswing4.sdt")) << messages[0].text.toStdString();
    EXPECT_TRUE(w.VideoOpen);
    EXPECT_TRUE(w.MDPlayer->HasVideo());
    EXPECT_TRUE(blank(w.picLinear->Image()));
    // With no swing data there is nothing to read at the picture's middle.
    EXPECT_TRUE(w.GraphReadingAt(QPoint(w.picLinear->width() / 2, 10)).isEmpty());
    // The graph buttons draw nothing while the video has no swing data.
    QTest::mouseClick(w.ImgGraphSub[1], Qt::LeftButton);
    EXPECT_TRUE(blank(w.picLinear->Image()));
    EXPECT_EQ(messages.size(), 1u);

    // P1 and P3 coincide in record 3: the angular graph stops with its own box.
    SwingFixture coincident = swing(6, 5);
    // records is zero-based, so index 2 is record 3, the record the box must name.
    coincident.records[2][6] = "100";
    coincident.records[2][7] = "100";
    messages.clear();
    open(w, prepare("golfswing5.mpg", &coincident));
    // Opening draws the linear displacement without a box; only the switch to the angular graphs
    // fails.
    EXPECT_TRUE(messages.empty());
    QTest::mouseClick(w.ImgGraphMain, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Draw Graph Error");
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
    EXPECT_TRUE(messages[0].text.contains("record 3")) << messages[0].text.toStdString();
    // The mode still switches to angular though its drawing stopped.
    EXPECT_FALSE(w.LinearGraphs);
}

// Where the graph's scale puts frame n's value, the curve's colour lies within
// a pixel; the axis runs down the column of x = 0.
void expectGraphAtItsScale(frmMain& w, int frames) {
    ImageSurface& surface = w.picLinear->Surface();
    const QImage& image = w.picLinear->Image();
    ASSERT_EQ(image.size(), w.picLinear->size());
    const GraphValues D = LinearGraphValues(w.Swing, 0);
    // Accepts the colour anywhere in the 3x3 pixels around the rounded point, allowing for
    // rounding and line width.
    auto near = [&](QPointF at, const QColor& colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p = at.toPoint() + QPoint(dx, dy);
                if (image.rect().contains(p) && image.pixelColor(p) == colour)
                    return true;
            }
        return false;
    };
    // Every fourth frame from 3 up to frames - 1: 3, 7, ..., 35 for 38 frames.
    for (int n = 3; n < frames; n += 4)
        EXPECT_TRUE(near(surface.ToPixels({10.0 * (n + 1), D[std::size_t(n)]}), Palette::LightBlue))
            << "frame " << n << " at " << image.width() << "x" << image.height();
    // Halfway up the positive scale at x = 0, where the axis line runs.
    const QPointF axis = surface.ToPixels({0, surface.ScaleTop() / 2});
    EXPECT_TRUE(near(axis, Palette::Black)) << image.width() << "x" << image.height();
}

TEST_F(FrmMainTest, GraphsStayWhereTheirScalePutsThemAtAnySize) {
    frmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const SwingFixture data = swing(40, 38);
    open(w, prepare("golfswing1.mpg", &data));
    ASSERT_TRUE(messages.empty());
    expectGraphAtItsScale(w, 38);
    const QSize size = w.picLinear->size();
    // Two-thirds size, one and a half times the width, then back; each resize must redraw at the
    // new size.
    for (const QSize other : {size * 2 / 3, QSize(size.width() * 3 / 2, size.height()), size}) {
        w.picLinear->resize(other);
        expectGraphAtItsScale(w, 38);
    }
}

TEST_F(FrmMainTest, PeaksBeyondTheScaleAreMarkedReadAndFitted) {
    frmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // P2 jumps far in record 20: the acceleration leaves the fixed scale.
    SwingFixture data = swing(40, 38);
    // records[19] is record 20; its entry 4 jumps to 90000.
    data.records[19][4] = "90000";
    open(w, prepare("golfswing1.mpg", &data));
    QTest::mouseClick(w.ImgGraphSub[2], Qt::LeftButton);
    ASSERT_TRUE(messages.empty());
    const GraphValues D = LinearGraphValues(w.Swing, 2);
    // D[1] to D[38]: begin + 39 is one past frame 38, the end frame.
    const double peak = *std::max_element(D.begin() + 1, D.begin() + 39);
    // The peak must lie above the fixed acceleration top, or the fitting below would prove
    // nothing.
    ASSERT_GT(peak, GraphScaleOf(true, 2).top);

    // The value under the pointer, in the graph's unit, "." whatever the locale.
    const int frame = int(std::max_element(D.begin() + 1, D.begin() + 39) - D.begin());
    // The pointer sits on the peak frame's column at height 0; only x chooses the frame.
    const QPointF at = w.picLinear->Surface().ToPixels({10.0 * (frame + 1), 0});
    EXPECT_EQ(w.GraphReadingAt(at.toPoint()),
              QString("Frame %1: %2 (m/sec*sec)").arg(frame).arg(peak, 0, 'f', 1));
    EXPECT_TRUE(w.GraphReadingAt(QPoint(1, 1)).isEmpty()); // left of frame 1

    // Fitting raises the top past the peak and the reading still works on the refitted plot;
    // turning it off restores the fixed top.
    w.SetFitScale(true);
    EXPECT_GT(w.picLinear->Surface().ScaleTop(), peak);
    EXPECT_EQ(w.GraphReadingAt(at.toPoint()).isEmpty(), false);
    w.SetFitScale(false);
    EXPECT_EQ(w.picLinear->Surface().ScaleTop(), GraphScaleOf(true, 2).top);
}

// The export says what the window says about the same file, and fails with it.
TEST_F(FrmMainTest, TheExportFailsWhereTheWindowShowsAnError) {
    // End frame 200 lies beyond the 20 records, so the linear graphs need frames that are not
    // there.
    SwingFixture pastData = swing(20, 200);
    SwingFixture coincident = swing(6, 5);
    coincident.records[2][6] = "100";
    coincident.records[2][7] = "100";
    SwingFixture overflow = swing(6, 5);
    // 40000 does not fit the std::int16_t that holds EndFrame.
    overflow.header[3] = "40000";
    const struct {
        const char* name;
        const SwingFixture* fixture;
    } cases[] = {{"past the data", &pastData},
                 {"coincident points", &coincident},
                 {"overflow", &overflow},
                 {"missing", nullptr}};
    for (const auto& c : cases) {
        frmMain w;
        messages.clear();
        open(w, prepare("golfswing6.mpg", c.fixture));
        // Each pass clicks every sub button and then the main button, so every graph kind is tried
        // in both linear and angular mode.
        for (int mode = 0; mode < 2; ++mode) {
            for (PictureControl* sub : w.ImgGraphSub)
                QTest::mouseClick(sub, Qt::LeftButton);
            QTest::mouseClick(w.ImgGraphMain, Qt::LeftButton);
        }
        ASSERT_FALSE(messages.empty()) << c.name;

        const QString graphs = folder->filePath("graphs");
        // Removed first so the existence checks below reflect this case's export only.
        QDir(graphs).removeRecursively();
        // ExportSwing reports on stderr; capturing it lets each window message be looked for in
        // its output.
        testing::internal::CaptureStderr();
        const int status = ExportSwing({folder->filePath("golfswing6.sdt"), "--key", "q",
                                        "--graphs", graphs, "--csv", graphs + ".csv"},
                                       folder->path());
        const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
        // Each case must exit with status 1 and leave no graph folder or CSV file.
        EXPECT_EQ(status, 1) << c.name;
        for (const ShownMessage& m : messages)
            EXPECT_TRUE(said.contains(m.text)) << c.name << ": " << said.toStdString();
        EXPECT_FALSE(QDir(graphs).exists()) << c.name;
        EXPECT_FALSE(QFile::exists(graphs + ".csv")) << c.name;
    }
}

} // namespace
