#pragma once

#include <QRect>
#include <QSizeF>

// Layout is worked out in twips (1440 to the inch) and turned into pixels at
// the edge, with the screen's logical resolution.

double twipsPerPixelX();
double twipsPerPixelY();

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(double pixels);
double pixelsToTwipsY(double pixels);

// A rectangle given in twips, in pixels.
QRect twipRect(double left, double top, double width, double height);

// The primary screen's size in twips.
QSizeF screenSizeTwips();
