/*
 * Computes the model view's geometry in twips from the screen's size and layout units, and fits
 * scroll bar ranges into what a 16-bit bar can hold. The video panel is a 13-unit square. The
 * width and left bars hang under it, one below the other, and the height and top bars stand side
 * by side to its right. The control column on the left is sized from the plate's width, so the
 * play button, both rollers and the LED digits scale together.
 */
#include "model_view/model_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// The bounds are inclusive: -32768 and 32767 pass, 32767.4 fails, and NaN or an infinity fails the
// isfinite test.
bool fitsSixteenBits(double value) {
    return std::isfinite(value) && value >= -32768 && value <= 32767;
}

} // namespace

// Each end is checked and rounded on its own. For a screen 19200 twips wide, the width bar's
// maximum of 38400 fails, so it keeps the default 32767, while its minimum of 0 is set.
BarRange SetBarRange(BarRange previous, double minimum, double maximum) {
    BarRange range = previous;
    if (fitsSixteenBits(minimum))
        range.minimum = static_cast<int>(std::lround(minimum));
    if (fitsSixteenBits(maximum))
        range.maximum = static_cast<int>(std::lround(maximum));
    return range;
}

ModelLayout LayOutModelView(QSizeF screen, double unitX, double unitY, double barThickness) {
    ModelLayout l;
    // With unitX at 1440, the panel runs from 5760 to 24480 twips across, 4 to 17 units.
    l.panel = QRectF(4 * unitX, 2.5 * unitY, 13 * unitX, 13 * unitY);
    const QRectF& p = l.panel;
    // The left bar takes its top from the width bar's bottom, so the width bar must be placed
    // first.
    l.widthBar = QRectF(p.left(), p.bottom(), p.width(), barThickness);
    l.widthRange = SetBarRange({}, 0, 2 * screen.width());
    l.leftBar = QRectF(p.left(), l.widthBar.bottom(), p.width(), barThickness);
    l.leftRange = SetBarRange({}, -screen.width(), screen.width());
    // The top bar starts at the height bar's right edge, so they stand side by side right of the
    // panel.
    l.heightBar = QRectF(p.right(), p.top(), barThickness, p.height());
    l.heightRange = SetBarRange({}, 0, 2 * screen.height());
    l.topBar = QRectF(l.heightBar.right(), p.top(), barThickness, p.height());
    l.topRange = SetBarRange({}, -screen.height(), screen.height());
    // A row of four buttons just above the video.
    const double steps[4] = {1.5, 4.1, 6.7, 9.3};
    // The buttons are 2 units wide and start 2.6 units apart, which leaves 0.6-unit gaps. Their
    // bottoms sit a quarter unit above the panel.
    for (int i = 0; i < 4; ++i)
        l.tools[i] =
            QRectF(p.left() + steps[i] * unitX, p.top() - 2.25 * unitY, 2 * unitX, 2 * unitY);

    // The plate is 3 units wide and 8 tall, and shares the panel's top.
    l.plate = QRectF(0.5 * unitX, p.top(), 3 * unitX, 8 * unitY);
    const double plateWidth = l.plate.width();
    l.play = QRectF(l.plate.left() + plateWidth * 0.125, l.plate.top() + unitY, plateWidth * 0.75,
                    unitY);
    // The roller side is 70% of the plate width with a 15% inset on each side, so it is centred,
    // like the play button's 75% width with 12.5% insets. It starts a quarter play height below
    // the play button.
    const double rollerSide = plateWidth * 0.7;
    l.roller = QRectF(l.plate.left() + plateWidth * 0.15, l.play.top() + l.play.height() * 1.25,
                      rollerSide, rollerSide);
    // A tenth of the play button's distance from the window's edge, not of its width.
    const double digit = plateWidth * 0.35;
    // On a screen wider than 4:3 the plate is too short for the digits where the roller
    // puts them: they rise to stand on the plate's bottom edge.
    const double digitTop =
        std::max(l.roller.bottom(),
                 std::min(l.roller.top() + l.roller.height() * 1.25, l.plate.bottom() - digit));
    // With unitX 1440 and unitY 900, the plate runs from 2250 to 9450 and a digit is 1512 square.
    // The roller ends at 7299, and the preferred top of 8055 would overrun the plate, so digitTop
    // becomes 9450 - 1512 = 7938. The outer max never lets the digits overlap the roller.
    l.led[0] = QRectF(l.play.left() + l.play.left() * 0.1, digitTop, digit, digit);
    // The second digit abuts the first.
    l.led[1] = QRectF(l.led[0].right(), digitTop, digit, digit);
    // The model plate is a square of the plate's width. It starts 1.25 plate heights down, which
    // leaves a 2-unit gap below the video plate.
    l.modelPlate =
        QRectF(l.plate.left(), l.plate.top() + l.plate.height() * 1.25, plateWidth, plateWidth);
    // The model roller is inset 15% on both axes, so it is centred in its square plate.
    l.modelRoller = QRectF(l.modelPlate.left() + plateWidth * 0.15,
                           l.modelPlate.top() + plateWidth * 0.15, rollerSide, rollerSide);
    // Each caption is 1.5 units tall and ends exactly at the top of its plate.
    l.videoCaption = QRectF(l.plate.left(), l.plate.top() - 1.5 * unitY, plateWidth, 1.5 * unitY);
    l.modelCaption =
        QRectF(l.plate.left(), l.modelPlate.top() - 1.5 * unitY, plateWidth, 1.5 * unitY);
    return l;
}
