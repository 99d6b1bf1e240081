/*
 * Paints a LineAngleMeasure onto a transparent child widget of the window. The widget holds only a
 * reference to the measurement, so each paint event draws whatever the measurement holds at that
 * moment. Points are converted from twips to pixels. Lines are drawn in magenta, then arms in red,
 * then the label on top of both. Paint is static, so the same drawing can be made with any
 * painter, not only this widget's.
 */
#include "multiple_view/measure_overlay.h"

#include "common/twips.h"
#include "multiple_view/line_angle_measure.h"

#include <QPainter>
#include <algorithm>

namespace {

const QColor kLineColour(255, 0, 255);
const QColor kArmColour(255, 0, 0);
constexpr double kPenWidth = 2;

void drawLine(QPainter& painter, const OverlayLine& line, const QColor& colour) {
    if (!line.visible)
        return;
    QPen pen(colour, kPenWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(twipsToPixels(line.from), twipsToPixels(line.to));
}

// Light text on a dark, half-clear box: readable over any picture.
void drawLabel(QPainter& painter, const OverlayLabel& label) {
    if (!label.visible || label.text.trimmed().isEmpty())
        return;
    const QRectF box =
        twipsToPixels(QRectF(label.at, QSizeF(OverlayLabel::kWidth, OverlayLabel::kHeight)));
    QFont font = painter.font();
    font.setBold(true);
    // The text is 60% of the box height and at least 9 pixels. For example, a box 30 pixels high
    // gives 18-pixel text, and one 10 pixels high gives 9.
    font.setPixelSize(std::max(9, static_cast<int>(box.height() * 0.6)));
    painter.setFont(font);
    // Half a box height of padding is added to the text width. The box widens for longer text but
    // never drops below the label's fixed width.
    const double textWidth = QFontMetricsF(font).horizontalAdvance(label.text) + box.height() * 0.5;
    const QRectF shown(box.topLeft(), QSizeF(std::max(box.width(), textWidth), box.height()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 170));
    painter.drawRoundedRect(shown, 4, 4);
    painter.setPen(QColor(255, 255, 224));
    painter.drawText(shown, Qt::AlignCenter, label.text);
}

} // namespace

MeasureOverlay::MeasureOverlay(const LineAngleMeasure& measure, QWidget* window)
    : QWidget(window), measure_(measure) {
    setObjectName("MeasureOverlay");
    // Presses pass through this layer to the video windows and controls beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

void MeasureOverlay::Paint(QPainter& painter, const LineAngleMeasure& measure) {
    // Save and restore leave the caller's pen, brush, font and hints as they were, which matters
    // when Paint draws onto a painter the caller keeps using.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const OverlayLine& line : measure.Line1)
        drawLine(painter, line, kLineColour);
    for (const OverlayLine& arm : measure.lnAng)
        drawLine(painter, arm, kArmColour);
    drawLabel(painter, measure.lblAng);
    painter.restore();
}

void MeasureOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter, measure_);
}
