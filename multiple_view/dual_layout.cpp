/*
 * Places the multiple view's controls from the window's size and the layout units: a control plate
 * centred near the bottom, a tool column at the left edge, window buttons above the plate and a
 * 2x2 grid of video windows.
 */
#include "multiple_view/dual_layout.h"

DualLayout LayOutDualVideo(double width, double height, double unitX, double unitY) {
    DualLayout layout;
    const double plateWidth = 10 * unitX;
    const double plateHeight = 3 * unitY;
    // The plate's top is two plate heights above the bottom, which leaves one plate height of
    // space under it.
    layout.plate =
        QRectF((width - plateWidth) / 2, height - 2 * plateHeight, plateWidth, plateHeight);
    // One column of tools at the left edge, a button every 2.5 units down.
    const double toolSide = 1.5 * unitX;
    for (int i = 0; i < 5; ++i)
        layout.tools[i] = QRectF(0.5 * unitX, (1.5 + 2.5 * i) * unitY, toolSide, toolSide);
    const double buttonSide = 0.75 * unitX;
    for (int k = 0; k < 4; ++k)
        layout.windowButtons[k] = QRectF((k + 0.5) * unitX + plateWidth / 4 + layout.plate.left(),
                                         layout.plate.top() - 1.25 * unitY, buttonSide, buttonSide);
    for (int k = 0; k < 4; ++k) {
        // Even k goes to the left column and k below 2 to the top row. The windows are 5.5 by 5
        // units, so both gaps are half a unit.
        const double left = (k % 2 == 0 ? 4 : 10) * unitX;
        const double top = (k < 2 ? 1.5 : 7) * unitY;
        layout.videos[k] = QRectF(left, top, 5.5 * unitX, 5 * unitY);
    }
    layout.zoomed = QRectF(2.5 * unitX, 0.5 * unitY, 15 * unitX, 12 * unitY);
    return layout;
}
