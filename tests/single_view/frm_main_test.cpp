#include "common/image_list.h"
#include "common/message_box.h"
#include "common/picture_control.h"
#include "common/twips.h"
#include "shell/app_context.h"
#include "shell/common_dialog.h"
#include "shell/frm_dummy.h"
#include "shell/whats_this.h"
#include "single_view/frm_main.h"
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
    static void SetUpTestSuite() {
        const QSizeF screen = screenSizeTwips();
        app().UnitX = float(screen.width() / 20);
        app().UnitY = float(screen.height() / 20);
        app().CipherKey = "q";
        frmDummy::Load();
        folder = new QTemporaryDir;
        app().AppPath = folder->path();
        // A small real clip, so that the panel holds a video after opening.
        clip = folder->filePath("clip.mpg");
        QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                     "testsrc=size=96x64:rate=25", "-frames:v", "6", clip});
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override {
        setMessageSink([this](const ShownMessage& m) { messages.push_back(m); });
        CommonDialog::SetOpenHook([this](const CommonDialog& d) {
            dialogSeen = d;
            return chosen;
        });
    }
    void TearDown() override {
        setMessageSink({});
        CommonDialog::SetOpenHook({});
    }

    // Puts a video (a copy of the clip) and, optionally, its swing data file into the folder.
    QString prepare(const QString& name, const SwingFixture* data) {
        const QString video = folder->filePath(name);
        QFile::remove(video);
        QFile::copy(clip, video);
        if (data)
            data->write(*folder, name.left(name.size() - 3) + "sdt");
        return video;
    }

    void open(frmMain& w, const QString& video) {
        chosen = video;
        QTest::mouseClick(w.ImgForm[0], Qt::LeftButton);
    }

    static bool blank(const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
        return true;
    }

    static SwingFixture swing(int records, int endFrame) {
        SwingFixture f;
        f.header =
            QStringList{"100", "1", "4", QString::number(endFrame), "", "", "", "", "", "", "", ""};
        for (int n = 1; n <= records; ++n)
            f.addRecord(n, 0.02 * n, {100, 100, 100.0 + 3 * n, 100.0 - n, 80, 60});
        return f;
    }

    static inline QTemporaryDir* folder = nullptr;
    static inline QString clip;
    QString chosen;
    CommonDialog dialogSeen;
    std::vector<ShownMessage> messages;
};

TEST_F(FrmMainTest, OpensWithItsControlsLaidOut) {
    frmMain w;
    ASSERT_TRUE(messages.empty()) << messages[0].text.toStdString();
    const double X = app().UnitX, Y = app().UnitY;
    EXPECT_EQ(w.windowTitle(), "Single view window");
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
    for (const auto& c : layout)
        EXPECT_EQ(c.control->geometry(), c.expected) << c.control->metaObject()->className();

    // Legend: one row 13 units down, hidden until the angular graphs.
    EXPECT_EQ(w.LineShoulder->X1(), 11.25 * X);
    EXPECT_EQ(w.LineShoulder->X2(), 12.25 * X);
    EXPECT_EQ(w.LineShoulder->Y(), 13 * Y);
    EXPECT_EQ(w.LineShoulder->Colour(), QColor(0, 192, 0));
    EXPECT_EQ(w.lineWrist->Colour(), QColor(255, 0, 0));
    EXPECT_EQ(w.LblLine[0]->x(), twipsToPixelsX(12.25 * X));
    EXPECT_NEAR(pixelsToTwipsX(w.LblLine[1]->x()), w.lineWrist->X2(), twipsPerPixelX());
    EXPECT_EQ(w.LblLine[0]->text(), "Wrist");
    EXPECT_EQ(w.LblLine[1]->text(), "Shoulder");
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
    EXPECT_EQ(w.ImgGraphMain->pictureList(), &store.DImgListGraph[0]);
    EXPECT_EQ(w.ImgGraphMain->pictureNumber(), 1);
    EXPECT_EQ(w.ImgGraphSub[1]->pictureNumber(), 4);
    EXPECT_EQ(w.ImgForm[1]->pictureNumber(), 3);
    EXPECT_TRUE(blank(w.picLinear->Image()));
}

TEST_F(FrmMainTest, CancelLeavesEverythingInert) {
    frmMain w;
    chosen.clear();
    QTest::mouseClick(w.ImgForm[0], Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(w.VideoOpen);
    EXPECT_EQ(dialogSeen.DialogTitle, "Open Golfswing Files");
    EXPECT_EQ(dialogSeen.Filter,
              "Video files (*.mpg)|golfswing*.mpg|Video files (*.avi)|golfswing*.avi");
    EXPECT_EQ(dialogSeen.Flags, 4096 + 4 + 2097152 + 2048);
    EXPECT_EQ(dialogSeen.InitDir, app().AppPath);
    EXPECT_TRUE(dialogSeen.CancelError);

    QTest::mouseClick(w.ImgGraphSub[2], Qt::LeftButton);
    QTest::mouseClick(w.ImgGraphMain, Qt::LeftButton);
    QTest::mousePress(w.Strip->ImgVideoControl[0], Qt::LeftButton);
    EXPECT_EQ(w.Strip->ImgVideoControl[0]->pictureList(),
              &frmDummy::Instance()->DImgListVideoControls[0]);
    QTest::mouseRelease(w.Strip->ImgVideoControl[0], Qt::LeftButton);
    EXPECT_EQ(w.ImgGraphSub[2]->pictureList(), &frmDummy::Instance()->DImgListGraph[0]);
    EXPECT_TRUE(w.LinearGraphs);
    EXPECT_TRUE(blank(w.picLinear->Image()));
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FrmMainTest, FormButtonsSwapTheirLooksAndWhatsThisHelpStarts) {
    frmMain w;
    for (int i = 0; i < 2; ++i) {
        QTest::mousePress(w.ImgForm[i], Qt::LeftButton);
        EXPECT_EQ(w.ImgForm[i]->pictureNumber(), 2 * i + 2);
        // Released outside the button: the released look, and no click.
        QTest::mouseRelease(w.ImgForm[i], Qt::LeftButton, {}, QPoint(-5, -5));
        EXPECT_EQ(w.ImgForm[i]->pictureNumber(), 2 * i + 1);
    }
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_TRUE(dialogSeen.DialogTitle.isEmpty());
    QTest::mouseClick(w.ImgForm[1], Qt::LeftButton);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();
}

TEST_F(FrmMainTest, OpeningAVideoReadsItsDataFileAndDrawsTheDisplacement) {
    frmMain w;
    const SwingFixture data = swing(12, 10);
    open(w, prepare("golfswing3.avi", &data));
    ASSERT_TRUE(messages.empty()) << messages[0].text.toStdString();
    EXPECT_TRUE(w.VideoOpen);
    EXPECT_EQ(w.Swing.FrameCount, 13);
    EXPECT_EQ(w.Swing.EndFrame, 10);
    EXPECT_TRUE(w.MDPlayer->HasVideo());
    EXPECT_FALSE(blank(w.picLinear->Image()));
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
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    open(w, prepare("golfswing1.mpg", nullptr));
    messages.clear();
    ASSERT_TRUE(w.MDPlayer->HasVideo());
    QTest::mouseClick(w.MDPlayer, Qt::LeftButton);
    EXPECT_TRUE(w.MDPlayer->hasFocus());
    QTest::keyClick(w.MDPlayer, Qt::Key_Right);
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
    dialogSeen = CommonDialog();
    QTest::mouseRelease(w.ImgForm[0], Qt::LeftButton);
    EXPECT_EQ(w.ImgGraphSub[2]->pictureList(), &store.DImgListGraph[0]);
    EXPECT_TRUE(w.LinearGraphs);
    EXPECT_TRUE(dialogSeen.DialogTitle.isEmpty());

    QTest::mouseClick(w.ImgForm[1], Qt::LeftButton);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(w.ImgGraphSub[2], Qt::LeftButton);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_EQ(w.ImgGraphSub[2]->pictureList(), &store.DImgListGraph[0]);

    QTest::mouseClick(w.ImgGraphSub[2], Qt::LeftButton);
    EXPECT_EQ(w.ImgGraphSub[2]->pictureList(), &store.DImgListGraph[1]);
}

TEST_F(FrmMainTest, ASecondVideoClearsTheFirstSwing) {
    frmMain w;
    const SwingFixture first = swing(30, 28);
    const SwingFixture second = swing(5, 4);
    open(w, prepare("golfswing1.mpg", &first));
    ASSERT_NE(w.Swing.Swing(20, 3, 2), 0);
    open(w, prepare("golfswing2.mpg", &second));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(w.Swing.FrameCount, 6);
    for (int n = 7; n <= 30; ++n)
        for (int q = 1; q <= 3; ++q)
            EXPECT_EQ(w.Swing.Swing(n, 3, q), 0) << n << " " << q;
    EXPECT_EQ(w.Swing.RecordTime[20], 0);
}

TEST_F(FrmMainTest, FailuresShowTheirBoxesAndTheVideoStillLoads) {
    frmMain w;
    open(w, prepare("golfswing4.mpg", nullptr));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Error");
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(messages[0].text.contains("golfswing4.sdt")) << messages[0].text.toStdString();
    EXPECT_TRUE(w.VideoOpen);
    EXPECT_TRUE(w.MDPlayer->HasVideo());
    EXPECT_FALSE(blank(w.picLinear->Image())); // the frame of the flat graph

    // P1 and P3 coincide in record 3: the angular graph stops with its own box.
    SwingFixture coincident = swing(6, 5);
    coincident.records[2][6] = "100";
    coincident.records[2][7] = "100";
    messages.clear();
    open(w, prepare("golfswing5.mpg", &coincident));
    EXPECT_TRUE(messages.empty());
    QTest::mouseClick(w.ImgGraphMain, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Draw Graph Error");
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
    EXPECT_TRUE(messages[0].text.contains("record 3")) << messages[0].text.toStdString();
    EXPECT_FALSE(w.LinearGraphs);
}

} // namespace
