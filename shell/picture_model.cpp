#include "shell/picture_model.h"

#include "common/program_error.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <array>

namespace {

// Arm angle (degrees from hanging straight down, positive towards the target,
// which lies to the right of a face-on picture) and wrist cock at key steps.
struct KeyPose {
    int step;
    double arm;
    double cock;
    double shift; // weight shift of the hips, in picture units
};

constexpr std::array<KeyPose, 8> kKeyPoses{{
    {1, 0, 0, 0},        // address
    {13, -75, 35, -6},   // takeaway, club parallel
    {25, -160, 95, -10}, // top of the swing
    {31, -95, 90, 2},    // downswing, wrists still cocked
    {37, 0, 0, 10},      // impact
    {43, 70, 20, 16},    // release
    {52, 135, 70, 20},   // follow-through
    {61, 175, 110, 22},  // finish
}};

const QColor kOutline(12, 16, 22, 200);
const QColor kBody(226, 234, 244);
const QColor kClub(255, 196, 64);

double smooth(double t) {
    return t * t * (3 - 2 * t);
}

KeyPose poseAt(int n) {
    for (std::size_t i = 1; i < kKeyPoses.size(); ++i) {
        const KeyPose& a = kKeyPoses[i - 1];
        const KeyPose& b = kKeyPoses[i];
        if (n <= b.step) {
            const double t = smooth(double(n - a.step) / double(b.step - a.step));
            return {n, a.arm + (b.arm - a.arm) * t, a.cock + (b.cock - a.cock) * t,
                    a.shift + (b.shift - a.shift) * t};
        }
    }
    return kKeyPoses.back();
}

// Direction of a segment at angle degrees from straight down (y grows downwards).
QPointF along(double degrees, double length) {
    const double r = qDegreesToRadians(degrees);
    return {std::sin(r) * length, std::cos(r) * length};
}

} // namespace

QImage ModelStepPicture(int n) {
    if (n < 1 || n > ModelStepCount)
        throw ProgramError(
            ErrorNumber::SubscriptOutOfRange,
            QString("Model step %1 does not exist (1 to %2)").arg(n).arg(ModelStepCount));

    const KeyPose pose = poseAt(n);
    QImage image(480, 360, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const double ground = 330;
    const QPointF hips(240 + pose.shift, ground - 112);
    const QPointF shoulders(hips.x() - 8 + pose.shift * 0.4, hips.y() - 88);
    const QPointF head(shoulders.x() - 4, shoulders.y() - 38);
    const QPointF hands = shoulders + along(pose.arm, 86);
    const bool afterImpact = n > 37;
    const double clubAngle = afterImpact ? pose.arm + pose.cock : pose.arm - pose.cock;
    const QPointF clubHead = hands + along(clubAngle, 118);

    // Club first, so the hands and arms cover its grip.
    p.setPen(QPen(kOutline, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hands, clubHead);
    p.setPen(QPen(kClub, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hands, clubHead);
    p.setPen(Qt::NoPen);
    p.setBrush(kClub);
    p.drawEllipse(clubHead, 6, 6);

    // The body as one silhouette: every outline first, then every fill, so no
    // seams show where the limbs meet.
    const QPointF leadFoot(hips.x() + 30 - pose.shift * 0.5, ground);
    const QPointF trailFoot(hips.x() - 34 - pose.shift * 0.5, ground);
    QPainterPath legs;
    legs.moveTo(trailFoot);
    legs.lineTo((hips + trailFoot) / 2 + QPointF(-4, 0));
    legs.lineTo(hips);
    legs.lineTo((hips + leadFoot) / 2 + QPointF(4, 0));
    legs.lineTo(leadFoot);
    QPainterPath torso(hips);
    torso.lineTo(shoulders);
    QPainterPath arms(shoulders);
    arms.lineTo(hands);
    const struct {
        const QPainterPath& path;
        double width;
    } parts[] = {{legs, 20}, {torso, 30}, {arms, 16}};
    for (const QColor& colour : {kOutline, kBody}) {
        const double extra = colour == kOutline ? 6 : 0;
        p.setBrush(Qt::NoBrush);
        for (const auto& part : parts) {
            p.setPen(QPen(colour, part.width + extra, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(part.path);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(head, 19 + extra / 2, 21 + extra / 2);
    }

    // Step number in a badge at the top left.
    const QRectF badge(12, 12, 64, 40);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
    p.setBrush(QColor(10, 14, 20, 190));
    p.drawRoundedRect(badge, 8, 8);
    QFont font("DejaVu Sans", 18, QFont::Bold);
    font.setPixelSize(24);
    p.setFont(font);
    p.setPen(kClub);
    p.drawText(badge, Qt::AlignCenter, QString::number(n));
    return image;
}
