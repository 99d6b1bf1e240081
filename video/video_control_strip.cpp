/*
 * Builds a plate of four picture buttons, a roller and the frame counter on a view, lays them out
 * in twips, and turns presses, roller steps and arrow or space keys into calls on the VideoPanel
 * that options_.player supplies. A press runs a list of steps, each through eachStep, or, when
 * pressFailed is set, all under untilFailure, whose failure goes to that handler and resets every
 * control's look.
 */
#include "video/video_control_strip.h"

#include "common/failure.h"
#include "common/picture_control.h"
#include "common/program_error.h"
#include "common/twips.h"
#include "video/video_panel.h"

#include <QWidget>
#include <vector>

namespace {
// Index of the roller; 0 to 3 are the buttons in kTips, so the loops run to kRoller inclusive.
constexpr int kRoller = 4;
const char* const kTips[kRoller] = {"Play", "Stop", "Fast Back", "Fast Forward"};
} // namespace

VideoControlStrip::VideoControlStrip(QWidget* view, const Pictures& pictures, Options options)
    : QObject(view), counter(view, pictures.led), pictures_(pictures),
      options_(std::move(options)) {
    ImgVideoPlate = new PictureControl(view);
    ImgVideoPlate->setPicture(&pictures_.plate, pictures_.plateImage);
    for (int i = 0; i <= kRoller; ++i) {
        auto* button = new PictureControl(view);
        ImgVideoControl[i] = button;
        button->setToolTip(i == kRoller ? options_.rollerTip : kTips[i]);
        if (options_.buttonCursor)
            button->setCursor(*options_.buttonCursor);
        // Each control's picture number is its index plus one, in both the released and the
        // pressed list.
        showReleased(i);
        connect(button, &PictureControl::mousePressed, this, [this, i] { press(i); });
        connect(button, &PictureControl::mouseReleased, this, [this, i] { release(i); });
    }
    roller_ = new FrameRoller(
        ImgVideoControl[kRoller],
        {&pictures_.released, kRoller + 1, &pictures_.pressed, kRoller + 1, 6, 7, 8, 9}, this);
    connect(ImgVideoControl[kRoller], &PictureControl::mouseMoved, roller_,
            [this](Qt::MouseButtons, double x, double y) { roller_->move(x, y); });
    connect(roller_, &FrameRoller::step, this, &VideoControlStrip::stepBy);
}

void VideoControlStrip::VideoControl_SetUp(double width, double height, double unitX,
                                           double unitY) {
    // With unit 100 on a 3000 x 2000 view: plate 1000 x 300 at (1000, 1400), buttons 200 x 75 at
    // lefts 1100 and 1300 and tops 1475 and 1550, roller 240 square at left 1540, digits 100 wide
    // from left 1828.
    const double plateWidth = 10 * unitX;
    const double plateHeight = 3 * unitY;
    const double plateLeft = width / 2 - plateWidth / 2;
    const double plateTop = height - 2 * plateHeight;
    const double buttonWidth = plateWidth / 5;
    const double buttonHeight = plateHeight / 4;
    const double left0 = plateLeft + buttonWidth / 2;
    const double left1 = left0 + buttonWidth;
    const double topUpper = plateTop + plateHeight / 4;
    const double topLower = plateTop + plateHeight / 2;
    const double rollerSize = plateHeight * 0.8;
    const double rollerLeft = left1 + buttonWidth * 1.2;
    const double digitWidth = plateWidth * 0.1;
    const double digitLeft = rollerLeft + rollerSize * 1.2;
    const double digitTop = plateTop + plateHeight * 0.25;
    eachStep({
        [&] {
            for (int i = 0; i <= kRoller; ++i)
                showReleased(i);
        },
        [&] {
            ImgVideoPlate->setGeometry(twipRect(plateLeft, plateTop, plateWidth, plateHeight));
            // The plate overlaps the buttons and digits, which share its parent, so it goes
            // beneath them.
            ImgVideoPlate->lower();
        },
        [&] {
            ImgVideoControl[0]->setGeometry(twipRect(left0, topUpper, buttonWidth, buttonHeight));
            ImgVideoControl[1]->setGeometry(twipRect(left1, topUpper, buttonWidth, buttonHeight));
            ImgVideoControl[2]->setGeometry(twipRect(left0, topLower, buttonWidth, buttonHeight));
            ImgVideoControl[3]->setGeometry(twipRect(left1, topLower, buttonWidth, buttonHeight));
        },
        [&] {
            ImgVideoControl[kRoller]->setGeometry(
                twipRect(rollerLeft, plateTop + plateHeight * 0.1, rollerSize, rollerSize));
        },
        [&] {
            counter.ShowFrameNumber(0);
            counter.ImgLED[0]->setGeometry(
                twipRect(digitLeft, digitTop, digitWidth, plateHeight * 0.5));
            counter.ImgLED[1]->setGeometry(
                twipRect(digitLeft + digitWidth, digitTop, digitWidth, plateHeight * 0.5));
        },
    });
}

void VideoControlStrip::ShowFrameNumber(double position) {
    counter.ShowFrameNumber(position);
}

VideoPanel& VideoControlStrip::panel() const {
    VideoPanel* player = options_.player ? options_.player() : nullptr;
    // Each panel call comes through here, so a missing player fails inside the step that made the
    // call.
    if (!player)
        throw ProgramError(ErrorNumber::GeneralFailure, "Unspecified error: no video panel");
    return *player;
}

void VideoControlStrip::showReleased(int button) {
    ImgVideoControl[button]->setPicture(&pictures_.released, button + 1);
}

void VideoControlStrip::press(int button) {
    // With no open video the press does nothing, not even the pressed look.
    if (options_.videoOpen && !options_.videoOpen())
        return;
    std::vector<std::function<void()>> steps;
    // Stops roller ticks so none follows the play, stop or jump.
    const auto timerOff = [this] { roller_->timer().stop(); };
    const auto pressedLook = [this, button] {
        ImgVideoControl[button]->setPicture(&pictures_.pressed, button + 1);
    };
    const auto playerMode = [this] { panel().SetPlayerMode(1); };
    switch (button) {
    case 0:
        steps = {timerOff, pressedLook, [this] { panel().Play(); }};
        break;
    case 1:
        steps = {timerOff, pressedLook, [this] { panel().Stop(); },
                 [this] { ShowFrameNumber(panel().Position()); }};
        break;
    case 2:
        // Fast Back jumps to frame 0 and Fast Forward to Duration() - 1, both after player mode 1.
        steps = {timerOff, playerMode, pressedLook, [this] { panel().SetPosition(0); }};
        break;
    case 3:
        steps = {timerOff, playerMode, pressedLook,
                 [this] { panel().SetPosition(panel().Duration() - 1); }};
        break;
    default:
        steps = {[this] { roller_->press(); }};
        break;
    }
    if (!options_.pressFailed) {
        for (const auto& step : steps)
            eachStep({step});
        return;
    }
    const auto failure = untilFailure([&] {
        for (const auto& step : steps)
            step();
    });
    if (!failure)
        return;
    options_.pressFailed(*failure);
    // Every control, the roller included, is shown released, whichever one was pressed.
    for (int i = 0; i <= kRoller; ++i)
        eachStep({[this, i] { showReleased(i); }});
}

void VideoControlStrip::release(int button) {
    if (button == kRoller) {
        roller_->release();
        return;
    }
    // A release elsewhere ends roller stepping but leaves the roller's look, so it may stay held.
    eachStep({[this] { roller_->stopStepping(); }, [this, button] { showReleased(button); }});
}

void StepVideo(VideoPanel& panel, int frames) {
    // The sum goes to SetPosition unclamped: one step back from 0 asks for -1.
    eachStep(
        {[&] { panel.SetPlayerMode(1); }, [&] { panel.SetPosition(panel.Position() + frames); }});
}

void VideoControlStrip::stepBy(int frames) {
    eachStep({[&] { StepVideo(panel(), frames); }});
}

bool VideoControlStrip::handleKey(int key) {
    // Other keys return false for the caller to handle; these three return true even when no video
    // is open and nothing happens.
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Space)
        return false;
    if (options_.videoOpen && !options_.videoOpen())
        return true;
    if (key == Qt::Key_Space) {
        // Space plays a stopped panel, or stops a playing one and shows the position it stopped
        // at.
        eachStep({[this] {
            VideoPanel& player = panel();
            if (!player.IsPlaying()) {
                player.Play();
                return;
            }
            player.Stop();
            ShowFrameNumber(player.Position());
        }});
        return true;
    }
    stepBy(key == Qt::Key_Left ? -1 : 1);
    return true;
}
