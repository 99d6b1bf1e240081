/*
 * DrawingSurface holds a user scale, pen settings and a text position, and turns drawing calls
 * into the protected Paint hooks, which subclasses implement with their own pixel size and text
 * metrics. ImageSurface paints into a white RGB32 image, converting user units to pixels and
 * clipping each line first; RecordingSurface stores the calls unconverted, in user units. Print
 * relies on TextWidth and TextHeight, which turn pixel metrics into user units through the current
 * scale.
 */
#include "single_view/drawing_surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

// The top left corner is (left_, top_) when scaled, which may be the larger value when an axis is
// reversed.
void DrawingSurface::Cls() {
    PaintClear();
    CurrentX = scaled_ ? left_ : 0;
    CurrentY = scaled_ ? top_ : 0;
}

// Edges may be reversed, as with top 100 and bottom 0 to make y grow upwards; equal edges are
// handled in ToPixels.
void DrawingSurface::Scale(double left, double top, double right, double bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    scaled_ = true;
}

QPointF DrawingSurface::ToPixels(QPointF p) const {
    // Before a scale is set, one unit is one pixel from the top left corner.
    if (!scaled_ || right_ == left_ || bottom_ == top_)
        return p;
    const QSize size = PixelSize();
    // With Scale(0, 100, 10, 0) on a 200x100 surface, point (5, 25) maps to x = 5*200/10 = 100 and
    // y = (25-100)*100/(0-100) = 75.
    return {(p.x() - left_) * size.width() / (right_ - left_),
            (p.y() - top_) * size.height() / (bottom_ - top_)};
}

QPointF DrawingSurface::FromPixels(QPointF p) const {
    if (!scaled_ || right_ == left_ || bottom_ == top_)
        return p;
    const QSize size = PixelSize();
    // The inverse of ToPixels: (100, 75) gives back (5, 25); the max keeps a zero-sized surface
    // from dividing by zero.
    return {left_ + p.x() * (right_ - left_) / std::max(size.width(), 1),
            top_ + p.y() * (bottom_ - top_) / std::max(size.height(), 1)};
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2) {
    Line(x1, y1, x2, y2, foreColor_);
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2, const QColor& colour) {
    // The coordinates stay in user units; each subclass converts them or not.
    PaintLine({x1, y1}, {x2, y2}, colour, width_, style_);
}

double DrawingSurface::TextWidth(const QString& text) const {
    const double pixels = TextPixelSize(text).width();
    if (!scaled_ || PixelSize().width() == 0)
        return pixels;
    // Pixels times user units per pixel, absolute so a reversed scale gives a magnitude: 70 pixels
    // on a 200-pixel surface scaled 0 to 10 is 3.5 units.
    return pixels * std::fabs(right_ - left_) / PixelSize().width();
}

double DrawingSurface::TextHeight(const QString& text) const {
    const double pixels = TextPixelSize(text).height();
    if (!scaled_ || PixelSize().height() == 0)
        return pixels;
    return pixels * std::fabs(bottom_ - top_) / PixelSize().height();
}

void DrawingSurface::Print(const QString& text, bool stayOnLine) {
    PaintText({CurrentX, CurrentY}, text, foreColor_);
    if (stayOnLine) {
        // The sign follows the axis direction, so with right below left the position still moves
        // past the text on screen.
        CurrentX += TextWidth(text) * (scaled_ && right_ < left_ ? -1 : 1);
        return;
    }
    CurrentX = scaled_ ? left_ : 0;
    // With top 100 and bottom 0 on 100 pixels, a 15-pixel line is 15 units and CurrentY goes from
    // 100 to 85, one line down.
    CurrentY += TextHeight(text) * (scaled_ && bottom_ < top_ ? -1 : 1);
}

ImageSurface::ImageSurface(QSize size, const QFont& font) : font_(font) {
    // The font is stored before Resize, which paints nothing but sizes the image.
    Resize(size);
}

void ImageSurface::Resize(QSize size) {
    // The image is never smaller than 1x1, so it is never null and the scale maths has a non-zero
    // size.
    size = size.expandedTo(QSize(1, 1));
    if (size == image_.size())
        return;
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(Qt::white);
    // The old drawing is stretched smoothly onto the new white image; at an unchanged size it is
    // kept as is.
    if (!image_.isNull()) {
        QPainter painter(&resized);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(resized.rect(), image_);
    }
    image_ = resized;
}

QSizeF ImageSurface::TextPixelSize(const QString& text) const {
    const QFontMetricsF metrics(font_);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void ImageSurface::PaintClear() {
    image_.fill(Qt::white);
}

namespace {
// Cuts a segment to a rectangle (Cohen-Sutherland); false when nothing of it is
// inside. Curves clipped at the scale's edges can reach far outside the picture,
// further than the painter's coordinates hold; each cut sets the coordinate of
// the edge exactly, so even a huge value leaves an exact end on the edge.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& box) {
    // Outcodes: one bit for each side of the box a point lies beyond.
    enum { Left = 1, Right = 2, Top = 4, Bottom = 8 };
    auto code = [&](QPointF p) {
        return (p.x() < box.left()    ? Left
                : p.x() > box.right() ? Right
                                      : 0) |
               (p.y() < box.top()      ? Top
                : p.y() > box.bottom() ? Bottom
                                       : 0);
    };
    // Each pass moves one outside end onto an edge; eight passes bound the loop, and the check
    // after it decides what remains.
    for (int cuts = 0; cuts < 8; ++cuts) {
        const int ca = code(a), cb = code(b);
        if (!(ca | cb))
            return true;
        // Both ends beyond the same side means the segment misses the box entirely.
        if (ca & cb)
            return false;
        QPointF& outside = ca ? a : b;
        const int c = ca ? ca : cb;
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        if (c & (Top | Bottom)) {
            const double y = c & Top ? box.top() : box.bottom();
            // dy is non-zero here because the other end lies on the other side of this edge, as
            // their codes share no bit; the same holds for dx below. Box 0..100 with a (-50, 50)
            // and b (50, 50): a is cut to (0, 50), then both are inside.
            outside = QPointF(a.x() + dx * ((y - a.y()) / dy), y);
        } else {
            const double x = c & Left ? box.left() : box.right();
            outside = QPointF(x, a.y() + dy * ((x - a.x()) / dx));
        }
        // Huge inputs can still overflow to infinity or NaN; such a segment is dropped.
        if (!std::isfinite(outside.x()) || !std::isfinite(outside.y()))
            return false;
    }
    return !(code(a) | code(b));
}
} // namespace

void ImageSurface::PaintLine(QPointF from, QPointF to, const QColor& colour, int width,
                             DrawStyle style) {
    QPointF a = ToPixels(from), b = ToPixels(to);
    // The box is widened by four times the pen width, so thick lines and their round caps past the
    // edge still draw; widths below 1 count as 1.
    const double margin = 4.0 * std::max(width, 1);
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) ||
        !std::isfinite(b.y()) ||
        !clipSegment(a, b, QRectF(image_.rect()).adjusted(-margin, -margin, margin, margin)))
        return;
    QPainter painter(&image_);
    // Only thick lines are antialiased and get round caps; one-pixel lines stay sharp with flat
    // ends.
    painter.setRenderHint(QPainter::Antialiasing, width > 1);
    QPen pen(colour, std::max(width, 1));
    pen.setStyle(style == DrawStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(a, b);
}

void ImageSurface::PaintText(QPointF topLeft, const QString& text, const QColor& colour) {
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font_);
    painter.setPen(colour);
    const QPointF p = ToPixels(topLeft);
    // drawText places the baseline, so the ascent is added to make the point the text's top left.
    painter.drawText(QPointF(p.x(), p.y() + QFontMetricsF(font_).ascent()), text);
}

const RecordingSurface::RecordedText* RecordingSurface::FindText(const QString& text) const {
    // The first recorded text with this exact string is returned.
    for (const RecordedText& t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

void RecordingSurface::PaintClear() {
    lines.clear();
    texts.clear();
    // Counts clears so a test can tell how often the drawing was erased.
    ++clears;
}

void RecordingSurface::PaintLine(QPointF from, QPointF to, const QColor& colour, int width,
                                 DrawStyle style) {
    // Recorded in user units as given, without conversion or clipping.
    lines.push_back({from, to, colour, width, style});
}

void RecordingSurface::PaintText(QPointF topLeft, const QString& text, const QColor& colour) {
    texts.push_back({topLeft, text, colour});
}
