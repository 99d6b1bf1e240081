/*
 * Measures the angle between two arm vectors and formats it as the view's label.
 */
#include "multiple_view/angle_measure.h"

#include <cmath>
#include <numbers>

std::optional<double> ArmsAngle(QPointF s, QPointF v, QPointF e) {
    const QPointF first = s - v;
    const QPointF second = e - v;
    if (first.isNull() || second.isNull())
        return std::nullopt;
    const double cross = first.x() * second.y() - first.y() * second.x();
    const double dot = QPointF::dotProduct(first, second);
    // Using atan2 of |cross| and dot gives 0 to 180 for either arm order. The arms (1,0) and (0,1)
    // give 90.
    return std::atan2(std::abs(cross), dot) * 180 / std::numbers::pi;
}

QString AngleLabel(double degrees) {
    // The value is rounded before it is split. 15.26 gives 153 tenths, printed " 15.3", and 0.5
    // gives 5 tenths, printed " .5".
    const long long tenths = std::llround(degrees * 10);
    if (tenths <= 0)
        return QStringLiteral(" 0");
    QString text = QStringLiteral(" ");
    if (tenths >= 10)
        text += QString::number(tenths / 10);
    if (tenths % 10 != 0)
        text += u'.' + QString::number(tenths % 10);
    return text;
}
