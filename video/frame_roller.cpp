/*
 * Maps a pointer on a roller to a zone and drives a timer from it: press shows the held look, each
 * move while held picks the zone's pressed picture, tick interval and step mode, and each tick
 * turns the mode into a step signal. Being held is read back from the control's picture, so moves
 * only work while it shows a look other than the released one.
 */
#include "video/frame_roller.h"

#include "common/failure.h"
#include "common/picture_control.h"
#include "common/twips.h"

RollerZone rollerZone(double x, double y, double w, double h, const RollerZones& zones) {
    // For a 1500 x 1200 twip roller the bounds are left 495, right 990, stop 300 and half 600.
    const double left = zones.left * w, right = zones.right * w;
    const double quarter = zones.stop * h, half = zones.half * h;
    if (x > left && x < right && y < quarter)
        return RollerZone::Stop;
    if (x < left && y < half)
        return RollerZone::BackSlow;
    if (x < left && y > half)
        return RollerZone::BackFast;
    if (x > right && y < half)
        return RollerZone::ForwardSlow;
    // From a third of the width on, not two thirds: the lower middle steps forward too.
    if (x > left && y > half)
        return RollerZone::ForwardFast;
    // At (700, 450) in that roller no case matches, and move then leaves the timer and mode as
    // they were.
    return RollerZone::None;
}

FrameRoller::FrameRoller(PictureControl* control, const RollerLooks& looks, QObject* parent,
                         RollerTiming timing, RollerZones zones)
    : QObject(parent), control_(control), looks_(looks), timing_(timing), zones_(zones) {
    connect(&timer_, &QTimer::timeout, this, &FrameRoller::tick);
}

bool FrameRoller::isHeld() const {
    return !(control_->pictureList() == looks_.released &&
             control_->pictureNumber() == looks_.releasedImage);
}

void FrameRoller::press() {
    eachStep({[this] { control_->setPicture(looks_.pressed, looks_.held); }});
}

void FrameRoller::move(double x, double y) {
    // Moves before a press or after a release change nothing.
    if (!isHeld())
        return;
    const double w = pixelsToTwipsX(control_->width());
    const double h = pixelsToTwipsY(control_->height());
    switch (rollerZone(x, y, w, h, zones_)) {
    case RollerZone::Stop:
        // Reaching the stop zone shows the held look again and ends stepping, but the roller stays
        // held.
        eachStep({[this] { control_->setPicture(looks_.pressed, looks_.held); },
                  [this] { timer_.stop(); }, [this] { stepMode_ = 0; }});
        break;
    case RollerZone::BackSlow:
        // Mode 1 makes tick emit step(-1) and mode 2 step(+1).
        stepIn(looks_.backSlow, timing_.slowMs, 1);
        break;
    case RollerZone::BackFast:
        stepIn(looks_.backFast, timing_.fastMs, 1);
        break;
    case RollerZone::ForwardSlow:
        stepIn(looks_.forwardSlow, timing_.slowMs, 2);
        break;
    case RollerZone::ForwardFast:
        stepIn(looks_.forwardFast, timing_.fastMs, 2);
        break;
    case RollerZone::None:
        break;
    }
}

void FrameRoller::stepIn(int image, int intervalMs, std::int16_t mode) {
    eachStep({[&] { control_->setPicture(looks_.pressed, image); },
              [&] {
                  // Restarting the countdown on every small move would hold the
                  // step back for as long as the hand trembles.
                  if (!timer_.isActive() || timer_.interval() != intervalMs)
                      timer_.start(intervalMs);
              },
              [&] { stepMode_ = mode; }});
}

void FrameRoller::release() {
    eachStep({[this] { timer_.stop(); }, [this] { stepMode_ = 0; },
              [this] { control_->setPicture(looks_.released, looks_.releasedImage); }});
}

void FrameRoller::stopStepping() {
    eachStep({[this] { timer_.stop(); }, [this] { stepMode_ = 0; }});
}

void FrameRoller::tick() {
    switch (stepMode_) {
    case 1:
        emit step(-1);
        break;
    case 2:
        emit step(+1);
        break;
    default:
        // A tick arriving with mode 0 stops the timer instead of stepping.
        timer_.stop();
        break;
    }
}
