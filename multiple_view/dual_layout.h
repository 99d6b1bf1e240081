#pragma once

#include <QRectF>
#include <array>

// Where the multiple view's controls stand, in twips, for a window of width x height
// twips and the layout units of the screen (a twentieth of its width and height).
struct DualLayout {
    QRectF plate;
    std::array<QRectF, 5> tools;
    std::array<QRectF, 4> windowButtons;
    // The video windows side by side: 1 top left, 2 top right, 3 bottom left, 4 bottom
    // right for the user.
    std::array<QRectF, 4> videos;
    // The selected video window, enlarged.
    QRectF zoomed;
};

DualLayout LayOutDualVideo(double width, double height, double unitX, double unitY);
