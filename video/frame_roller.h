#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

class ImageList;
class PictureControl;

// Where a pointer held on a roller of size w x h stands (x, y from its top
// left corner). Comparisons are strict: a point on a boundary is in no zone,
// and so is the middle third between a quarter and a half of the height.
enum class RollerZone { None, Stop, BackSlow, BackFast, ForwardSlow, ForwardFast };
RollerZone rollerZone(double x, double y, double w, double h);

// The pictures a roller shows: its released look, and from the pressed list
// the looks held (not stepping) and stepping in each zone.
struct RollerLooks {
    const ImageList* released;
    int releasedImage;
    const ImageList* pressed;
    int held, backSlow, backFast, forwardSlow, forwardFast;
};

// A roller: the user presses it and, holding the button, moves into a zone; its
// timer then ticks every 450 ms (slow) or 250 ms (fast) and each tick asks for
// one step back or forward until the pointer reaches the stop zone or the
// button is released. Every handler runs each step on its own.
class FrameRoller : public QObject {
    Q_OBJECT
public:
    static constexpr int kSlowMs = 450;
    static constexpr int kFastMs = 250;

    // control shows the roller; the looks' lists must outlive it.
    FrameRoller(PictureControl* control, const RollerLooks& looks, QObject* parent = nullptr);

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
    QTimer timer_;
    std::int16_t stepMode_ = 0;
};
