#pragma once

#include <QObject>
#include <optional>

class ImageList;
class PictureControl;
class QWidget;

// The two LED digits a view shows its video position on.

// Which LED image (1 = digit 0 .. 10 = digit 9) each digit shows for position
// p; no value keeps the picture the digit had. Below 10 the left digit shows 0
// and the right one p rounded (a half to the even neighbour); from 10 on the
// digits are the first two characters of p's shortest text (123 shows 12).
struct CounterImages {
    std::optional<int> left;
    std::optional<int> right;
};
CounterImages counterImages(double position);

// ImgLED(0) and ImgLED(1), children of the view, showing images of the LED list
// (which must outlive them). Both show 0 at first; the view places them. The
// counter itself has no parent: a view holds it as a member.
class FrameCounter : public QObject {
    Q_OBJECT
public:
    FrameCounter(QWidget* view, const ImageList& led);

    void ShowFrameNumber(double position);

    PictureControl* ImgLED[2];

private:
    const ImageList& led_;
};
