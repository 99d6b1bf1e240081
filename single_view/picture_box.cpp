/*
 * Widgets of the view windows: a picture box that shows a persistent ImageSurface and redraws it
 * at each new size, a rounded frame drawn behind grouped controls, and a horizontal line placed in
 * twips. The frame and the line let the mouse through, so they never take clicks from the controls
 * they decorate.
 */
#include "single_view/picture_box.h"

#include "common/failure.h"
#include "common/twips.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), surface_(QSize(1, 1), font()) {
    // The surface image covers the whole widget, so Qt need not erase the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface_.Image());
}

void PictureBox::resizeEvent(QResizeEvent*) {
    // Labels in proportion to the picture, so that they fit the margin left of the axis.
    QFont labels = font();
    // Label size follows the height: 360 pixels give 10, 504 and more give 14, below 324 the size
    // stays at 9.
    labels.setPixelSize(std::clamp(height() / 36, 9, 14));
    // The font is set before the resize and the redraw, so the redraw lays out its labels at the
    // new size.
    surface_.SetFont(labels);
    surface_.Resize(size());
    if (redraw_)
        eachStep({redraw_});
}

ShapeControl::ShapeControl(const QColor& fill, const QColor& border, int borderWidth,
                           QWidget* parent)
    : QWidget(parent), fill_(fill), border_(border), borderWidth_(borderWidth) {
    // Clicks pass through to whatever lies under the frame.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half the pen width keeps the whole border inside the widget; the corner radius
    // is a twelfth of the shorter side.
    const double inset = borderWidth_ / 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const double radius = std::min(box.width(), box.height()) / 12;
    painter.setPen(QPen(border_, borderWidth_));
    painter.setBrush(fill_);
    painter.drawRoundedRect(box, radius, radius);
}

LineControl::LineControl(const QColor& colour, int width, QWidget* parent)
    : QWidget(parent), colour_(colour), width_(width) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::SetLine(double x1, double x2, double y) {
    x1_ = x1;
    x2_ = x2;
    y_ = y;
    const int left = twipsToPixelsX(std::min(x1, x2));
    const int right = twipsToPixelsX(std::max(x1, x2));
    // The band is width_ pixels high centred on y and at least one pixel wide, so a line of zero
    // length still shows.
    const int top = twipsToPixelsY(y) - width_ / 2;
    setGeometry(left, top, std::max(right - left, 1), width_);
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
}
