#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

class ImageList;
class PictureControl;

// Where a pointer held on a roller of size w x h stands (x, y from its top
// left corner), by fractions of its width (left, right) and height (stop,
// half). Comparisons are strict: a point on a boundary is in no zone, and so
// is the middle third between the stop zone and half the height.
enum class RollerZone { None, Stop, BackSlow, BackFast, ForwardSlow, ForwardFast };
struct RollerZones {
    double left = 0.33;
    double right = 0.66;
    double stop = 0.25;
    double half = 0.5;
};
RollerZone rollerZone(double x, double y, double w, double h, const RollerZones& zones = {});

// How often a roller steps in its slow and its fast zones.
struct RollerTiming {
    int slowMs = 450;
    int fastMs = 250;
};

// The pictures a roller shows: its released look, and from the pressed list
// the looks held (not stepping) and stepping in each zone.
struct RollerLooks {
    const ImageList* released;
    int releasedImage;
    const ImageList* pressed;
    int held, backSlow, backFast, forwardSlow, forwardFast;
};

// A roller: the user presses it and, holding the button, moves into a zone; its
// timer then ticks at the slow or the fast interval and each tick asks for one
// step back or forward until the pointer reaches the stop zone or the button is
// released. Every handler runs each step on its own. The strips' frame rollers,
// the model view's video roller and its model roller are all one of these, each
// with its own pictures, timer and step mode.
class FrameRoller : public QObject {
    Q_OBJECT
public:
    // control shows the roller; the looks' lists must outlive it.
    FrameRoller(PictureControl* control, const RollerLooks& looks, QObject* parent = nullptr,
                RollerTiming timing = {}, RollerZones zones = {});

    void press();
    // x, y in twips from the roller's top left corner.
    void move(double x, double y);
    void release();
    // Timer off and StepMode 0, the look as it is (a release on another button).
    void stopStepping();

    // Held exactly when it does not show its released look.
    bool isHeld() const;
    // 0 no stepping, 1 back, 2 forward.
    std::int16_t StepMode() const { return stepMode_; }
    QTimer& timer() { return timer_; }

signals:
    // One tick while stepping: -1 back, +1 forward.
    void step(int direction);

private:
    void tick();
    void stepIn(int image, int intervalMs, std::int16_t mode);

    PictureControl* control_;
    RollerLooks looks_;
    RollerTiming timing_;
    RollerZones zones_;
    QTimer timer_;
    std::int16_t stepMode_ = 0;
};
