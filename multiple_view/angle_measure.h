#pragma once

#include <QPointF>
#include <QString>
#include <optional>

// The angle between two arms that meet at a vertex, and how the view labels it.

// The angle at v between the arms v->s and v->e, in degrees from 0 to 180; none when an
// arm has no length.
std::optional<double> ArmsAngle(QPointF s, QPointF v, QPointF e);

// The label of an angle: a space, then the degrees rounded to one decimal without a
// trailing ".0" and without a zero before the point (" 135", " 15.3", " .5"); " 0" below
// 0.05. A point is the separator whatever the locale.
QString AngleLabel(double degrees);
