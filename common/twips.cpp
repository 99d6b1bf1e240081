/*
 * Converts between twips and pixels using the primary screen's logical resolution. The resolution
 * is read on every call, so a change of screen takes effect at once. Whole-pixel results round to
 * the nearest pixel, and the QRectF and QPointF variants keep fractions.
 */
#include "common/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
constexpr double kTwipsPerInch = 1440.0;
// 96 dots per inch is used when there is no primary screen, which gives 15 twips per pixel.
constexpr double kFallbackDpi = 96.0;

double dpiX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : kFallbackDpi;
}
double dpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : kFallbackDpi;
}
} // namespace

double twipsPerPixelX() {
    return kTwipsPerInch / dpiX();
}
double twipsPerPixelY() {
    return kTwipsPerInch / dpiY();
}

int twipsToPixelsX(double twips) {
    // With 15 twips per pixel, 100 twips gives 6.67 pixels, which rounds to 7.
    return int(std::lround(twips / twipsPerPixelX()));
}
int twipsToPixelsY(double twips) {
    return int(std::lround(twips / twipsPerPixelY()));
}
double pixelsToTwipsX(double pixels) {
    return pixels * twipsPerPixelX();
}
double pixelsToTwipsY(double pixels) {
    return pixels * twipsPerPixelY();
}

QRect twipRect(double left, double top, double width, double height) {
    const int x = twipsToPixelsX(left);
    const int y = twipsToPixelsY(top);
    // The far edge is converted on its own and the width taken as the difference, so rectangles
    // that touch in twips also touch in pixels.
    return QRect(x, y, twipsToPixelsX(left + width) - x, twipsToPixelsY(top + height) - y);
}

QSizeF screenSizeTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, a 1024 by 768 screen is assumed.
    const QSize pixels = screen ? screen->geometry().size() : QSize(1024, 768);
    return QSizeF(pixelsToTwipsX(pixels.width()), pixelsToTwipsY(pixels.height()));
}

QRect twipRect(const QRectF& twips) {
    return twipRect(twips.left(), twips.top(), twips.width(), twips.height());
}

QPointF twipsToPixels(QPointF twips) {
    return {twips.x() / twipsPerPixelX(), twips.y() / twipsPerPixelY()};
}

QRectF twipsToPixels(const QRectF& twips) {
    // The rectangle is rebuilt from its two converted corners, so its width and height scale with
    // no rounding.
    return {twipsToPixels(twips.topLeft()), twipsToPixels(twips.bottomRight())};
}
