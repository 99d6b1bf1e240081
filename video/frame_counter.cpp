/*
 * Turns a video position into LED image numbers for two digits and sets them on two
 * PictureControls placed on the view; a digit given no image keeps its picture.
 */
#include "video/frame_counter.h"

#include "common/failure.h"
#include "common/number_text.h"
#include "common/picture_control.h"

#include <QWidget>

namespace {

std::optional<int> digitImage(QChar c) {
    if (!c.isDigit())
        return std::nullopt;
    // Images are one above the digit: 0 is image 1, 9 is image 10.
    return c.digitValue() + 1;
}

std::optional<int> ledImage(int image) {
    if (image < 1 || image > 10)
        return std::nullopt;
    return image;
}

} // namespace

CounterImages counterImages(double position) {
    CounterImages images;
    if (position < 10) {
        images.left = 1;
        try {
            // For 4.4, 5.4 rounds to image 5, digit 4; for -3 the value is -2, which ledImage
            // refuses, so the right digit stays as it was.
            images.right = ledImage(ToInt16(position + 1));
        } catch (const ProgramError&) {
            // Far below zero there is no digit: the right digit keeps its picture.
        }
        return images;
    }
    const QString text = ShortestText(position);
    images.left = digitImage(text.size() > 0 ? text[0] : QChar());
    images.right = digitImage(text.size() > 1 ? text[1] : QChar());
    return images;
}

FrameCounter::FrameCounter(QWidget* view, const ImageList& led) : led_(led) {
    for (auto*& digit : ImgLED) {
        digit = new PictureControl(view);
        digit->setToolTip("Frame Number");
        digit->setPicture(&led_, 1);
    }
}

void FrameCounter::ShowFrameNumber(double position) {
    const CounterImages images = counterImages(position);
    eachStep({[&] {
                  if (images.left)
                      ImgLED[0]->setPicture(&led_, *images.left);
              },
              [&] {
                  if (images.right)
                      ImgLED[1]->setPicture(&led_, *images.right);
              }});
}
