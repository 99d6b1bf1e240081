/*
 * Drives the model view form frmModel through real widget events and checks its fields, scroll
 * bars and timers after each one. The events are clicks on the tool buttons, presses and drags on
 * the video and model rollers, arrow keys and the mouse wheel. Before any form exists, the suite
 * sets unit sizes from the screen, loads frmDummy and points AppPath at a temporary folder holding
 * two generated clips. Each test then gets a fresh shown form whose message boxes and open dialog
 * are routed to the fixture. Showing the model needs an open video, and adjusting needs the shown
 * model.
 */
#include "common/image_list.h"
#include "common/message_box.h"
#include "common/picture_control.h"
#include "common/twips.h"
#include "model_view/frm_model.h"
#include "model_view/model_overlay.h"
#include "shell/app_context.h"
#include "shell/common_dialog.h"
#include "shell/frm_dummy.h"
#include "video/video_panel.h"

#include "tests/support/wait_for.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FrmModelTest : public testing::Test {
protected:
    // Each unit is a twentieth of the screen's size in twips.
    static void SetUpTestSuite() {
        const QSizeF screen = screenSizeTwips();
        app().UnitX = float(screen.width() / 20);
        app().UnitY = float(screen.height() / 20);
        frmDummy::Load();
        folder = new QTemporaryDir;
        app().AppPath = folder->path();
        // ffmpeg writes two 20-frame 96x64 test-pattern clips at 25 frames a second: the intro the
        // form shows on opening, and swing.mpg for openVideo. Its exit code is not checked.
        for (const char* name : {"KINETRA_START.mpg", "swing.mpg"})
            QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                         "testsrc=size=96x64:rate=25", "-frames:v", "20",
                                         folder->filePath(name)});
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override {
        // Messages are collected instead of shown, and the open dialog returns whatever chosen
        // holds, so setting chosen before a click on the open button picks the file.
        setMessageSink([this](const ShownMessage& m) { messages.push_back(m); });
        CommonDialog::SetOpenHook([this](const CommonDialog&) { return chosen; });
        w = std::make_unique<frmModel>();
        w->show();
    }
    // The form goes first, then both hooks are cleared, since their lambdas capture this fixture.
    void TearDown() override {
        w.reset();
        setMessageSink({});
        CommonDialog::SetOpenHook({});
    }

    void click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    }
    // ImgMain[0] is the open button; the hook hands it swing.mpg.
    void openVideo() {
        chosen = folder->filePath("swing.mpg");
        click(w->ImgMain[0]);
    }
    // Presses a roller and moves into its lower right corner: forward, fast.
    void holdForward(PictureControl* roller) {
        // The button stays held; the caller must release it, and the release is what stops a
        // roller's timer.
        QTest::mousePress(roller, Qt::LeftButton, Qt::NoModifier, roller->rect().center());
        const QPoint corner(roller->width() * 9 / 10, roller->height() * 9 / 10);
        QMouseEvent move(QEvent::MouseMove, corner, roller->mapToGlobal(corner), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(roller, &move);
    }

    static inline QTemporaryDir* folder = nullptr;
    std::unique_ptr<frmModel> w;
    std::vector<ShownMessage> messages;
    QString chosen;
};

TEST_F(FrmModelTest, OpensOnTheIntroWithTheModelHiddenAtTheVideosPlace) {
    EXPECT_EQ(w->windowTitle(), "Model View");
    EXPECT_TRUE(w->MediaPlayer1->HasVideo());
    // The intro stands at position 1.0, and the model is hidden but already placed over the panel
    // at frame 1 of 61.
    EXPECT_EQ(w->MediaPlayer1->Position(), 1.0);
    EXPECT_EQ(w->MediaPlayer1->geometry(), twipRect(w->Layout().panel));
    EXPECT_FALSE(w->ImgModel->isVisible());
    EXPECT_EQ(w->ImgModel->ModelRect(), w->Layout().panel);
    EXPECT_EQ(w->ImgModel->PictureNumber(), 1);
    EXPECT_EQ(w->ModelFrame, 1);
    EXPECT_EQ(w->ModelFrameCount, 61);
    for (QScrollBar* bar : {w->HScroll1, w->HScroll2, w->VScroll1, w->VScroll2})
        EXPECT_FALSE(bar->isVisible());
    // The width bar starts at the panel's width in twips, rounded.
    EXPECT_EQ(w->HScroll1->value(), int(std::lround(w->Layout().panel.width())));
    EXPECT_EQ(w->HScroll2->minimum(), w->Layout().leftRange.minimum);
    EXPECT_FALSE(w->timerVideo().isActive() || w->TimerModel().isActive());
    EXPECT_EQ(w->ImgModelControl[0]->toolTip(), "Model Roller");
}

TEST_F(FrmModelTest, TheToolsSayWhatTheyNeedFirst) {
    // ImgMain[1] shows the model and ImgMain[2] adjusts it. With no video both are refused, each
    // with its own message, and the model stays hidden.
    click(w->ImgMain[1]);
    click(w->ImgMain[2]);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, "Show Model Error");
    EXPECT_EQ(messages[0].text, "You Must Frist Open a Video File.");
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(messages[1].title, "Adjust Model Error");
    EXPECT_EQ(messages[1].text, "You Must Press the Show Model Button First to Adjust The Model.");
    EXPECT_FALSE(w->ImgModel->isVisible());

    // Before a video of the user's, the play button and the video roller do nothing.
    QTest::mousePress(w->ImgPlay, Qt::LeftButton, Qt::NoModifier, w->ImgPlay->rect().center());
    EXPECT_FALSE(w->MediaPlayer1->IsPlaying());
    QTest::mouseRelease(w->ImgPlay, Qt::LeftButton, Qt::NoModifier, w->ImgPlay->rect().center());
    holdForward(w->ImgRoller);
    EXPECT_FALSE(w->timerVideo().isActive());
    QTest::mouseRelease(w->ImgRoller, Qt::LeftButton);
}

TEST_F(FrmModelTest, TheBarsSizeAndPlaceTheModelAndHideWithIt) {
    openVideo();
    EXPECT_TRUE(w->Tools.VideoOpen);
    // swing.mpg has 20 frames.
    EXPECT_EQ(w->MediaPlayer1->Duration(), 20);
    click(w->ImgMain[1]);
    EXPECT_TRUE(w->ImgModel->isVisible());
    click(w->ImgMain[2]);
    ASSERT_TRUE(w->Tools.AdjustMode);
    for (QScrollBar* bar : {w->HScroll1, w->HScroll2, w->VScroll1, w->VScroll2})
        EXPECT_TRUE(bar->isVisible());

    // The left bar's left end puts the model a screen width left of the window's edge.
    w->HScroll2->setValue(w->HScroll2->minimum());
    EXPECT_EQ(w->ImgModel->ModelRect().left(), -std::lround(screenSizeTwips().width()));
    // The height bar sets the model's height directly in twips.
    w->VScroll1->setValue(2000);
    EXPECT_EQ(w->ImgModel->ModelRect().height(), 2000);
    // The arrows nudge by a pixel, Shift+arrows size.
    const int left = w->HScroll2->value();
    QTest::keyClick(w.get(), Qt::Key_Right);
    EXPECT_EQ(w->HScroll2->value(), left + std::lround(twipsPerPixelX()));
    QTest::keyClick(w.get(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(w->ImgModel->ModelRect().height(), 2000 - std::lround(twipsPerPixelY()));

    // Hiding the model ends the adjusting; showing it again keeps the bars away.
    click(w->ImgMain[1]);
    EXPECT_FALSE(w->Tools.AdjustMode || w->ImgModel->isVisible() || w->HScroll1->isVisible());
    click(w->ImgMain[1]);
    EXPECT_TRUE(w->ImgModel->isVisible());
    EXPECT_FALSE(w->HScroll1->isVisible());
    // The height set while adjusting survives hiding and showing the model.
    EXPECT_EQ(w->ImgModel->ModelRect().height(), 2000 - std::lround(twipsPerPixelY()));
    EXPECT_TRUE(messages.empty());
}

TEST_F(FrmModelTest, TheModelRollerStepsOnlyAShownModel) {
    openVideo();
    holdForward(w->ImgModelControl[0]);
    // With the model hidden, the roller neither starts the model timer nor has moved the frame 600
    // ms later.
    EXPECT_FALSE(w->TimerModel().isActive());
    QTest::qWait(600);
    EXPECT_EQ(w->ModelFrame, 1);
    QTest::mouseRelease(w->ImgModelControl[0], Qt::LeftButton);

    click(w->ImgMain[1]);
    const double position = w->MediaPlayer1->Position();
    holdForward(w->ImgModelControl[0]);
    EXPECT_TRUE(w->TimerModel().isActive());
    // Mode 2 is the one ModelStep turns into a forward step of one frame each tick.
    EXPECT_EQ(w->ModelStepMode(), 2);
    // Waits up to 3 s for two steps; the shown picture follows the frame number.
    ASSERT_TRUE(waitFor([&] { return w->ModelFrame >= 3; }, 3000));
    EXPECT_EQ(w->ImgModel->PictureNumber(), w->ModelFrame);
    QTest::mouseRelease(w->ImgModelControl[0], Qt::LeftButton);
    EXPECT_FALSE(w->TimerModel().isActive());
    // Release stops the timer and resets the mode to 0.
    EXPECT_EQ(w->ModelStepMode(), 0);
    // The video stays where it was: the two rollers are independent.
    EXPECT_EQ(w->MediaPlayer1->Position(), position);
}

TEST_F(FrmModelTest, TheWheelOverTheModelChangesItsOpacityInTenths) {
    openVideo();
    click(w->ImgMain[1]);
    // Over the video, where the model lies. The panel leaves the wheel to the window, as
    // Qt passes on the wheel events a user makes (not those a test makes).
    const QPoint over = w->MediaPlayer1->geometry().center();
    const auto wheel = [&](int delta) {
        QWheelEvent event(over, w->mapToGlobal(over), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.get(), &event);
    };
    // Each notch of -120 lowers the opacity by a tenth. Two notches give 0.8; twelve more would
    // reach -0.4, but the opacity stops at 0.1. Twelve notches up then stop it at 1.0.
    EXPECT_EQ(w->ImgModel->Opacity(), 1.0);
    wheel(-120);
    wheel(-120);
    EXPECT_DOUBLE_EQ(w->ImgModel->Opacity(), 0.8);
    for (int i = 0; i < 12; ++i)
        wheel(-120);
    EXPECT_DOUBLE_EQ(w->ImgModel->Opacity(), 0.1);
    for (int i = 0; i < 12; ++i)
        wheel(120);
    EXPECT_DOUBLE_EQ(w->ImgModel->Opacity(), 1.0);
}

} // namespace
