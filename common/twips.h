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
QRect twipRect(const QRectF& twips);

// A point or rectangle in twips, in pixels at full precision: for drawing, where whole
// pixels would make lines and pictures jump.
QPointF twipsToPixels(QPointF twips);
QRectF twipsToPixels(const QRectF& twips);

// The primary screen's size in twips.
QSizeF screenSizeTwips();
