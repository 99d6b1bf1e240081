/*
 * Draws a face-on golfer at any moment of a SwingModel's swing. PoseAt takes the model's hand and
 * club-head positions for a time and builds every joint in metres, with y pointing up, around a
 * hub that starts at the origin. The constructor samples the whole swing once to place the ground
 * and pick a whole-number pixels-per-metre scale and hub pixel so every frame fits the same
 * picture. toPicture maps metres to pixels. Paint draws back to front: scene, club when behind,
 * legs, hips, torso, head, arms, hands, then club when in front. Render and TrackedAt both work
 * from PoseAt.
 */
#include "content/golfer_renderer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace {

// This is a quintic smoothstep. It is 0 at or below 0 and 1 at or above 1, with zero slope at both
// ends, and ease(0.5) is 0.5.
double ease(double s) {
    s = std::clamp(s, 0.0, 1.0);
    return s * s * s * (10.0 + s * (-15.0 + 6.0 * s));
}

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

// Vectors shorter than 1e-9 give the fallback direction instead of a division by almost nothing.
QPointF unit(QPointF v, QPointF fallback = {1, 0}) {
    const double l = length(v);
    return l > 1e-9 ? v / l : fallback;
}

// This is a quarter turn counter-clockwise when y points up.
QPointF perpendicular(QPointF v) {
    return {-v.y(), v.x()};
}

// Elbow of an arm from shoulder to hand. Seen face-on, a straight arm that
// reaches towards the camera only looks shorter: with fold 0 the elbow stays on
// the line from shoulder to hand; with fold 1 the arm bends in the picture, the
// elbow below.
QPointF elbow(QPointF shoulder, QPointF hand, double upper, double lower, double fold) {
    const QPointF axis = hand - shoulder;
    // The reach is held just under the full arm length so that the two circles around shoulder and
    // hand always meet.
    const double d = std::min(length(axis), upper + lower - 1e-6);
    const QPointF along = unit(axis, {0, -1});
    // a is how far along the arm's axis the elbow's chord lies, and h is half the chord. With
    // upper 0.32, lower 0.31 and reach 0.5, a is about 0.256 and h about 0.19.
    const double a = (upper * upper - lower * lower + d * d) / (2.0 * d);
    const double h = std::sqrt(std::max(0.0, upper * upper - a * a));
    const QPointF base = shoulder + along * a;
    const QPointF first = base + perpendicular(along) * h;
    const QPointF second = base - perpendicular(along) * h;
    // The intersection with the smaller y is the lower one, since y points up.
    const QPointF bent = first.y() < second.y() ? first : second;
    const QPointF straight = shoulder + axis * (upper / (upper + lower));
    return straight + (bent - straight) * fold;
}

// Seen face-on the knees flex towards the camera, so they stay close to the
// line from hip to ankle, a little towards the middle of the stance.
QPointF knee(QPointF hip, QPointF ankle, double inwards) {
    return (hip + ankle) / 2 + QPointF(inwards, 0.0);
}

// Half-widths are in metres. The chest and hip widths are seen across (Half) and front to back
// (DepthHalf), and the turn blends between them.
constexpr double kShoulderHalf = 0.19, kChestHalf = 0.23, kChestDepthHalf = 0.12;
constexpr double kHipHalf = 0.17, kHipDepthHalf = 0.12;
constexpr double kHeadRadius = 0.1;
constexpr double kBallRadius = 0.0215;
constexpr double kBallOffset = 0.045;
constexpr double kAnkleHeight = 0.07;
constexpr double kClubHeadHalfHeight = 0.028;

const QColor kShirt(47, 93, 140);
const QColor kSleeve(39, 79, 121);
const QColor kTrousers(59, 63, 70);
const QColor kSkin(230, 184, 148);
const QColor kHair(74, 54, 40);
const QColor kShoe(242, 242, 242);
const QColor kGlove(250, 250, 250);
const QColor kShaft(184, 188, 194);
const QColor kGrip(34, 34, 34);
const QColor kClubHead(30, 30, 30);
const QColor kOutline(0, 0, 0, 70);

} // namespace

// The joints and club points are in metres in the renderer's y-up frame. clubBehind picks whether
// the club is drawn before or after the body.
struct GolferRenderer::Pose {
    QPointF hub, leadShoulder, trailShoulder, shoulderAxis;
    double shoulderHalf = 0;
    QPointF pelvis, hipAxis;
    double hipHalf = 0;
    QPointF hipLead, hipTrail, kneeLead, kneeTrail, ankleLead, ankleTrail;
    double heelLift = 0;
    QPointF head;
    QPointF elbowLead, elbowTrail, hands, clubHead, clubDirection;
    QPointF ball;
    double teeX = 0;
    bool teed = false;
    bool clubBehind = false;
    double clubHeadWidth = 0.1;
};

GolferRenderer::Pose GolferRenderer::PoseAt(double time) const {
    const SwingParameters& p = model_.Parameters();
    const SwingState s = model_.At(time);
    const SwingPoints points = model_.Points(s);
    const double top = model_.TopTime(), impact = model_.ImpactTime();
    // back runs from 0 to 1 over the backswing after the address hold, and down runs from the top
    // to impact. after approaches 1 with a rate of 6 per second, so it reaches about 0.95 half a
    // second after impact.
    const double back = ease((time - p.addressHold) / p.backswingTime);
    const double down = ease((time - top) / (impact - top));
    const double after = time > impact ? 1.0 - std::exp(-(time - impact) * 6.0) : 0.0;
    const double standUp = ease((time - impact) / 0.4);

    Pose pose;
    // Over 0.4 s after impact the upper body rises by 0.05 m.
    pose.hub = {0.0, 0.05 * standUp};
    pose.hands = pose.hub + points.hands;
    pose.clubHead = pose.hub + points.clubHead;
    pose.clubDirection = unit(points.clubHead - points.hands, {0, -1});
    // A raised club swings behind the golfer, and stays behind him once it has
    // passed over into the finish.
    pose.clubBehind = pose.clubDirection.y() > 0 || s.club < -M_PI / 2;

    // The shoulders turn with the arm and lead it through the downswing.
    const double turn = 0.62 * (s.arm - p.addressArm) - 0.30 * down;
    // The tilt is steeper while turning back (0.07) than through (0.03).
    const double tilt = turn > 0 ? 0.07 : 0.03;
    pose.leadShoulder =
        pose.hub + QPointF(kShoulderHalf * std::cos(turn), -tilt * std::sin(turn) + 0.025);
    pose.trailShoulder =
        pose.hub + QPointF(-kShoulderHalf * std::cos(turn), tilt * std::sin(turn) - 0.035);
    pose.shoulderAxis = unit(pose.leadShoulder - pose.trailShoulder);
    // The visible chest width is the projection of an ellipse: 0.23 at no turn and 0.12 at a
    // quarter turn.
    pose.shoulderHalf = std::hypot(kChestHalf * std::cos(turn), kChestDepthHalf * std::sin(turn));

    // The hips turn about half as far, slide towards the target in the downswing.
    const double hipTurn = 0.31 * (s.arm - p.addressArm) - 0.55 * down - 0.6 * after;
    const double slide = -0.03 * back + 0.10 * down + 0.04 * after;
    // The pelvis sits 0.5 m below the hub. Its slide is -0.03 back at the top and +0.10 by impact.
    pose.pelvis = pose.hub + QPointF(slide, -0.50 - 0.01 * std::sin(hipTurn));
    pose.hipAxis = unit({1.0, -0.04 * std::sin(hipTurn)});
    pose.hipHalf = std::hypot(kHipHalf * std::cos(hipTurn), kHipDepthHalf * std::sin(hipTurn));
    // The hip joints spread from 0.045 m out to 0.095 m from the pelvis, widest when the hips face
    // the camera.
    const double hipJoint = 0.045 + 0.05 * std::abs(std::cos(hipTurn));
    pose.hipLead = pose.pelvis + pose.hipAxis * hipJoint;
    pose.hipTrail = pose.pelvis - pose.hipAxis * hipJoint;

    // The stance widens with the club up to a 1.1 m length. Any longer club gives 0.56 m, and a
    // 0.9 m club gives about 0.47 m.
    const double stance = 0.52 * std::min(1.0, p.clubLength / 1.1) + 0.04;
    const double centre = p.ballPosition - 0.1;
    pose.heelLift = ease((time - impact) / 0.35);
    pose.ankleLead = {centre + stance / 2, groundLevel_ + kAnkleHeight};
    // After impact the trail ankle moves 0.07 m forward and 0.06 m up as its heel lifts.
    pose.ankleTrail = QPointF(centre - stance / 2, groundLevel_ + kAnkleHeight) +
                      QPointF(0.07, 0.06) * pose.heelLift;
    // The lead knee kicks in on the backswing, the trail knee follows through.
    pose.kneeLead = knee(pose.hipLead, pose.ankleLead, -0.02 - 0.05 * back * (1.0 - down));
    pose.kneeTrail = knee(pose.hipTrail, pose.ankleTrail, 0.02 + 0.06 * down);

    pose.head = pose.hub + QPointF(-0.025 + 0.05 * after, 0.25);
    // The lead arm stays straight until it folds into the finish; the trail arm
    // hangs almost straight at address, folds to the top and is straight again
    // at impact.
    const double progress = (time - p.addressHold) / p.backswingTime;
    // The trail fold stays at 0.15 until 10% of the backswing and reaches 1 at 70%. It then drops
    // to 0 by impact, stays straight for 0.05 s, and folds back to 0.5 by 0.4 s after impact.
    const double trailFold = time <= top      ? 0.15 + 0.85 * ease((progress - 0.1) / 0.6)
                             : time <= impact ? 1.0 - down
                                              : 0.5 * ease((time - impact - 0.05) / 0.35);
    const double leadFold = ease((time - impact - 0.05) / 0.35);
    pose.elbowLead = elbow(pose.leadShoulder, pose.hands, 0.32, 0.31, leadFold);
    pose.elbowTrail = elbow(pose.trailShoulder, pose.hands, 0.30, 0.29, trailFold);

    // A club longer than 1 m counts as a driver: the head is wider and the ball sits on a 0.035 m
    // tee.
    pose.teed = p.clubLength > 1.0;
    pose.clubHeadWidth = pose.teed ? 0.11 : 0.08;
    const double teeHeight = pose.teed ? 0.035 : 0.0;
    // The ball sits against the club face, half a head in front of the head's centre.
    pose.teeX = p.ballPosition + kBallOffset;
    pose.ball = {pose.teeX, groundLevel_ + teeHeight + kBallRadius};
    if (time > impact) {
        // After impact the ball travels in a straight line at 0.2 rad above level, at 1.45 times
        // the club-head speed at impact, with no gravity.
        const double flight = 1.45 * model_.ClubHeadSpeed(model_.At(impact)) * (time - impact);
        pose.ball += QPointF(std::cos(0.2), std::sin(0.2)) * flight;
    }
    return pose;
}

GolferRenderer::GolferRenderer(const SwingModel& model, QSize size) : model_(model), size_(size) {
    const SwingParameters& p = model.Parameters();
    // The ground lies where the club head bottoms out.
    double lowest = 0, left = 0, right = 0, highest = 0;
    // The swing is sampled 240 times per second of its length, so a 2 s swing gives 481 samples.
    // The extents start at 0 so that the hub origin is always inside.
    const int samples = int(p.duration * 240.0);
    for (int i = 0; i <= samples; ++i) {
        const SwingPoints points = model.Points(model.At(p.duration * i / samples));
        lowest = std::min(lowest, points.clubHead.y());
        left = std::min({left, points.clubHead.x(), points.hands.x()});
        right = std::max({right, points.clubHead.x(), points.hands.x()});
        highest = std::max({highest, points.clubHead.y(), points.hands.y()});
    }
    // The ground lies half a club-head height below the lowest club-head point.
    groundLevel_ = lowest - kClubHeadHalfHeight;
    // The top is at least the top of the head, 0.35 m above the hub.
    highest = std::max(highest, 0.25 + kHeadRadius);
    const double groundPixel = size.height() * 0.9;
    // The swing fills 92% of the width, and 95% of the height above the ground line, which sits
    // 90% of the way down.
    const double fit = std::min(size.width() * 0.92 / (right - left),
                                groundPixel * 0.95 / (highest - groundLevel_));
    // Rounding the scale down keeps it the same for every frame and never lets the fit overflow
    // the picture.
    scale_ = std::floor(fit);
    // The hub's y is chosen so that groundLevel_ maps exactly to groundPixel, and its x so the
    // horizontal extent is centred.
    hubPixel_ = {size.width() / 2.0 - scale_ * (left + right) / 2.0,
                 groundPixel + groundLevel_ * scale_};
}

QPointF GolferRenderer::toPicture(QPointF metres) const {
    // Picture y grows downwards, so the y in metres is subtracted.
    return {hubPixel_.x() + metres.x() * scale_, hubPixel_.y() - metres.y() * scale_};
}

GolferRenderer::Tracked GolferRenderer::TrackedAt(double time) const {
    const Pose pose = PoseAt(time);
    return {toPicture(pose.hands), toPicture(pose.clubHead), toPicture(pose.leadShoulder)};
}

QImage GolferRenderer::Render(double time, Style style) const {
    QImage image(size_, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Paint(painter, time, style);
    // Ending the painter finishes the drawing before the image is returned.
    painter.end();
    return image;
}

void GolferRenderer::Paint(QPainter& painter, double time, Style style,
                           const QColor& silhouette) const {
    const Pose pose = PoseAt(time);
    // In Silhouette style every colour becomes the silhouette colour and no outlines are drawn.
    const bool solid = style == Style::Silhouette;
    painter.setRenderHint(QPainter::Antialiasing);
    const double px = scale_;
    auto at = [this](QPointF m) { return toPicture(m); };
    auto colour = [&](const QColor& c) { return solid ? silhouette : c; };
    // Widths are in metres times the scale. The outline is drawn first, 1.5 px wider, so a rim
    // shows around the colour.
    auto limb = [&](QPointF a, QPointF b, double width, const QColor& c) {
        if (!solid) {
            painter.setPen(QPen(kOutline, width * px + 1.5, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(at(a), at(b));
        }
        painter.setPen(QPen(colour(c), width * px, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at(a), at(b));
    };
    auto shape = [&](const QPolygonF& metres, const QColor& c) {
        QPolygonF polygon;
        for (const QPointF& m : metres)
            polygon << at(m);
        painter.setPen(solid ? QPen(silhouette, 1.0) : QPen(kOutline, 1.0));
        painter.setBrush(colour(c));
        painter.drawPolygon(polygon);
    };
    auto ellipse = [&](QPointF centre, double across, double along, QPointF direction,
                       const QColor& c) {
        painter.save();
        painter.translate(at(centre));
        // The angle uses -y because picture y points down, and the "along" axis follows direction.
        painter.rotate(std::atan2(-direction.y(), direction.x()) * 180.0 / M_PI);
        painter.setPen(solid ? Qt::NoPen : QPen(kOutline, 1.0));
        painter.setBrush(colour(c));
        painter.drawEllipse(QPointF(0, 0), along * px / 2, across * px / 2);
        painter.restore();
    };

    // The scene style adds the sky, the grass, a 0.9 m wide shadow under the feet, the tee and the
    // ball. The ball's radius is padded by half a pixel so a small ball still shows.
    if (style == Style::Scene) {
        const double ground = at({0, groundLevel_}).y();
        QLinearGradient sky(0, 0, 0, ground);
        sky.setColorAt(0, QColor(196, 218, 236));
        sky.setColorAt(1, QColor(236, 242, 246));
        painter.fillRect(QRectF(0, 0, size_.width(), ground), sky);
        QLinearGradient grass(0, ground, 0, size_.height());
        grass.setColorAt(0, QColor(134, 184, 104));
        grass.setColorAt(1, QColor(96, 150, 78));
        painter.fillRect(QRectF(0, ground, size_.width(), size_.height() - ground), grass);
        painter.setPen(QPen(QColor(70, 116, 56), 2));
        painter.drawLine(QPointF(0, ground), QPointF(size_.width(), ground));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 40));
        const double feet = (pose.ankleLead.x() + pose.ankleTrail.x()) / 2;
        painter.drawEllipse(at({feet, groundLevel_}), 0.45 * px, 0.035 * px);
        if (pose.teed)
            limb({pose.teeX, groundLevel_}, {pose.teeX, groundLevel_ + 0.035}, 0.008,
                 QColor(222, 206, 170));
        painter.setPen(QPen(QColor(120, 120, 120), 1.0));
        painter.setBrush(Qt::white);
        painter.drawEllipse(at(pose.ball), kBallRadius * px + 0.5, kBallRadius * px + 0.5);
    }

    auto club = [&] {
        // The grip runs from 0.07 m behind the hands to 0.09 m past them along the shaft. The head
        // is drawn across the shaft with its width along the face.
        const QPointF butt = pose.hands - pose.clubDirection * 0.07;
        limb(pose.hands, pose.clubHead, 0.011, kShaft);
        limb(butt, pose.hands + pose.clubDirection * 0.09, 0.022, kGrip);
        ellipse(pose.clubHead + pose.clubDirection * 0.012, pose.clubHeadWidth, 0.05,
                perpendicular(pose.clubDirection), kClubHead);
    };
    // A club that is behind is drawn before the body so the body covers it.
    if (pose.clubBehind)
        club();

    auto leg = [&](QPointF hip, QPointF knee, QPointF ankle, double heelLift) {
        limb(hip, knee, 0.15, kTrousers);
        limb(knee, ankle, 0.12, kTrousers);
        // The toe turns down by up to 1.1 rad as the heel lifts. At a full lift it points about
        // (0.45, -0.89).
        const QPointF toe(std::cos(-1.1 * heelLift), std::sin(-1.1 * heelLift));
        ellipse(ankle + QPointF(0.0, -0.035) + toe * 0.02, 0.07, 0.13, toe, kShoe);
    };
    // The trail leg is drawn first, so the lead leg overlaps it.
    leg(pose.hipTrail, pose.kneeTrail, pose.ankleTrail, pose.heelLift);
    leg(pose.hipLead, pose.kneeLead, pose.ankleLead, 0.0);

    const QPointF waist = pose.pelvis + QPointF(0, 0.09);
    // The hips are a pentagon from the waist, 0.09 m above the pelvis, down to 0.13 m below it.
    // Its top corners are shared with the torso.
    shape({waist - pose.hipAxis * pose.hipHalf * 0.95, waist + pose.hipAxis * pose.hipHalf * 0.95,
           pose.pelvis + pose.hipAxis * pose.hipHalf * 1.05 + QPointF(0, -0.05),
           pose.pelvis + QPointF(0, -0.13),
           pose.pelvis - pose.hipAxis * pose.hipHalf * 1.05 + QPointF(0, -0.05)},
          kTrousers);
    const QPointF axis = pose.shoulderAxis;
    const double half = pose.shoulderHalf;
    // The torso runs from the shoulder corners, 0.04 m below the hub, past neck points 0.02 m
    // above it, down to the waist corners.
    shape({pose.hub - axis * half + QPointF(0, -0.04),
           pose.hub - axis * half * 0.55 + QPointF(0, 0.02),
           pose.hub + axis * half * 0.55 + QPointF(0, 0.02),
           pose.hub + axis * half + QPointF(0, -0.04), waist + pose.hipAxis * pose.hipHalf * 0.95,
           waist - pose.hipAxis * pose.hipHalf * 0.95},
          kShirt);

    limb(pose.hub, pose.head + QPointF(0, -0.05), 0.08, kSkin);
    // The head is taller than it is wide: 1.08 times its radius in height against 0.9 in width.
    ellipse(pose.head, 2 * kHeadRadius * 1.08, 2 * kHeadRadius * 0.9, {1, 0}, kSkin);
    if (!solid) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kHair);
        const QPointF centre = at(pose.head);
        const double r = kHeadRadius * px;
        // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock, so 15° to
        // 165° caps the top of the head.
        painter.drawChord(QRectF(centre.x() - 0.9 * r, centre.y() - 1.08 * r, 1.8 * r, 2.16 * r),
                          15 * 16, 150 * 16);
    }

    auto arm = [&](QPointF shoulder, QPointF elbow) {
        limb(shoulder, elbow, 0.09, kSleeve);
        limb(elbow, pose.hands, 0.07, kSkin);
    };
    // The lead arm is drawn after the trail arm, so it lies on top.
    arm(pose.trailShoulder, pose.elbowTrail);
    arm(pose.leadShoulder, pose.elbowLead);
    // A glove sits just behind the grip point and the other hand just beyond it, both along the
    // shaft.
    ellipse(pose.hands - pose.clubDirection * 0.015, 0.065, 0.075, pose.clubDirection, kGlove);
    ellipse(pose.hands + pose.clubDirection * 0.04, 0.06, 0.065, pose.clubDirection, kSkin);

    // A club in front is drawn last, over the body.
    if (!pose.clubBehind)
        club();
}
