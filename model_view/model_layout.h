#pragma once

#include <QRectF>
#include <QSizeF>
#include <array>

// A scroll bar's range. Its values are 16-bit: an end outside -32768..32767 cannot be
// set, and the bar keeps the end it had.
struct BarRange {
    int minimum = 0;
    int maximum = 32767;
};
BarRange SetBarRange(BarRange previous, double minimum, double maximum);

// Where the model view's controls stand, in twips, for the screen's size in twips, its
// layout units (a twentieth of its width and height) and the thickness of a scroll bar.
struct ModelLayout {
    QRectF panel;
    // Open Video File, Show Model Image, Adjust Model Image, What's This Help.
    std::array<QRectF, 4> tools;
    // HScroll1 (model width), HScroll2 (model left), VScroll1 (height), VScroll2 (top),
    // each with the range a fresh bar gets.
    QRectF widthBar, leftBar, heightBar, topBar;
    BarRange widthRange, leftRange, heightRange, topRange;
    // The column of video controls: plate, play button, roller, the two LED digits; the
    // model roller on its own plate; the two captions.
    QRectF plate, play, roller;
    std::array<QRectF, 2> led;
    QRectF modelPlate, modelRoller, videoCaption, modelCaption;
};

ModelLayout LayOutModelView(QSizeF screen, double unitX, double unitY, double barThickness);
