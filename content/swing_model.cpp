/*
 * Models a golf swing as a driven double pendulum and answers its state at any time. The
 * constructor derives the inertia, coupling and gravity terms, with gravity reduced to its
 * component in the tilted plane. It then runs Simulate once, integrating the downswing from the
 * top with fixed Runge-Kutta steps until just past impact and storing every state and wrist
 * torque. At serves the eased backswing before the top, the stored steps between top and join, and
 * a critically damped settle after the join. FollowThrough and At depend on join_, joinTime_ and
 * downswing_, which only Simulate fills.
 */
#include "content/swing_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

constexpr double kGravity = 9.81;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Quintic ease: zero speed and acceleration at both ends.
double ease(double s) {
    s = std::clamp(s, 0.0, 1.0);
    // Equals 10s³ - 15s⁴ + 6s⁵, so s = 0.5 gives 0.5. The clamp holds the start pose before s = 0
    // and the end pose after s = 1.
    return s * s * s * (10.0 + s * (-15.0 + 6.0 * s));
}
double easeRate(double s) {
    if (s <= 0.0 || s >= 1.0)
        return 0.0;
    // The derivative of ease, with a value of 1.875 at s = 0.5. It is zero outside (0, 1),
    // matching the clamped ease.
    return 30.0 * s * s * (1.0 - s) * (1.0 - s);
}

// A critically damped approach to the finish that starts from the state at the
// join. The rate is raised when needed so that the angle never overshoots.
struct Settle {
    double finish, offset, rate, omega;
    double angle(double t) const {
        // At t = 0 the angle is finish + offset, the join angle, and the speed is rate, so the
        // path starts from the join state.
        return finish + (offset + (rate + omega * offset) * t) * std::exp(-omega * t);
    }
    double speed(double t) const {
        return (rate - omega * (rate + omega * offset) * t) * std::exp(-omega * t);
    }
};

Settle settle(double angle, double rate, double finish, double baseOmega) {
    const double offset = angle - finish;
    double omega = baseOmega;
    // The angle crosses the finish when offset + (rate + omega offset) t reaches zero. Raising
    // omega past -rate / offset gives that bracket the sign of offset, so no crossing happens. For
    // example, offset 1 and rate -20 with base 7 give omega 21.
    if (offset != 0.0 && rate * offset < 0.0)
        omega = std::max(omega, 1.05 * -rate / offset);
    return {finish, offset, rate, omega};
}

constexpr double kReleaseRamp = 0.03;
constexpr double kCockStart = 0.1;   // share of the backswing before the wrists start to hinge
constexpr double kCockLength = 0.75; // share of the backswing over which they hinge

} // namespace

// Keeps every default parameter and changes only the labels.
SwingParameters TourDriverSwing() {
    SwingParameters p;
    p.golfer = "Tour player model";
    p.club = "Driver";
    return p;
}

// With no release torque and a casting torque from the top, the wrist opens early.
SwingParameters CastingAmateurSwing() {
    SwingParameters p;
    p.golfer = "Club golfer model";
    p.club = "Driver";
    p.backswingTime = 0.78;
    p.topArm = 2.3;
    p.topCock = 1.45;
    p.shoulderTorque = 115.0;
    p.torqueRamp = 0.06;
    p.releaseTorque = 0.0;
    p.castingTorque = 32.0;
    p.settleRate = 6.0;
    return p;
}

SwingParameters TourIronSwing() {
    SwingParameters p;
    p.golfer = "Tour player model";
    p.club = "7 iron";
    p.clubLength = 0.94;
    p.clubMass = 0.43;
    p.clubCentreInertia = 0.015;
    p.planeAngle = 62.0;
    p.backswingTime = 0.70;
    p.addressArm = -0.18;
    p.topArm = 2.1;
    p.topCock = 1.5;
    p.shoulderTorque = 120.0;
    p.releaseTorque = 20.0;
    p.finishArm = -2.2;
    p.finishClub = -4.7;
    p.duration = 170.0 / 120.0;
    return p;
}

SwingModel::SwingModel(const SwingParameters& parameters) : p_(parameters) {
    const double gravity = kGravity * std::sin(radians(p_.planeAngle));
    const double clubCentre = p_.clubCentre * p_.clubLength;
    inertiaArm_ = p_.armInertia + p_.clubMass * p_.armLength * p_.armLength;
    inertiaClub_ = p_.clubCentreInertia + p_.clubMass * clubCentre * clubCentre;
    coupling_ = p_.clubMass * p_.armLength * clubCentre;
    gravityArm_ = (p_.armMassMoment + p_.clubMass * p_.armLength) * gravity;
    gravityClub_ = p_.clubMass * clubCentre * gravity;
    topTime_ = p_.addressHold + p_.backswingTime;
    Simulate();

    // The club rests behind the ball at address.
    const double sine = (-p_.ballPosition - p_.armLength * std::sin(p_.addressArm)) / p_.clubLength;
    addressClub_ = std::asin(std::clamp(sine, -1.0, 1.0));
}

double SwingModel::ShoulderTorque(double time) const {
    // Zero outside the downswing. The torque is negative, which turns the arm towards the target,
    // and it eases to full strength over torqueRamp.
    if (time < topTime_ || time > joinTime_)
        return 0.0;
    return -p_.shoulderTorque * ease((time - topTime_) / p_.torqueRamp);
}

double SwingModel::ActiveWristTorque(double time) const {
    // Before the release is known, releaseTime_ is zero and only the casting torque acts. After
    // that, the release torque also eases in over kReleaseRamp.
    double torque = -p_.castingTorque * ease((time - topTime_) / p_.torqueRamp);
    if (releaseTime_ > 0.0)
        torque -= p_.releaseTorque * ease((time - releaseTime_) / kReleaseRamp);
    return torque;
}

// Torque the wrist must give to keep its angle while arm and club turn as one,
// and the common angular acceleration.
double SwingModel::HoldTorque(const SwingState& s, double shoulder, double* acceleration) const {
    const double difference = s.arm - s.club;
    const double cosine = std::cos(difference), sine = std::sin(difference);
    // Arm and club share one acceleration: the shoulder torque less both gravity torques, over the
    // combined inertia with the coupling term.
    const double alpha =
        (shoulder - gravityArm_ * std::sin(s.arm) - gravityClub_ * std::sin(s.club)) /
        (inertiaArm_ + inertiaClub_ + 2.0 * coupling_ * cosine);
    *acceleration = alpha;
    // This is the club's equation of motion solved for the wrist torque at that acceleration.
    // armRate stands in for clubRate because the two are equal while the wrist is held.
    return (coupling_ * cosine + inertiaClub_) * alpha - coupling_ * sine * s.armRate * s.armRate +
           gravityClub_ * std::sin(s.club);
}

SwingModel::Derivatives SwingModel::Accelerate(const SwingState& s) const {
    const double shoulder = ShoulderTorque(s.time);
    if (s.wristHeld) {
        double alpha = 0.0;
        const double hold = HoldTorque(s, shoulder, &alpha);
        // While the wrist is held, both angles accelerate alike, so their rates stay equal through
        // every Runge-Kutta stage.
        return {alpha, alpha, hold};
    }
    const double wrist = ActiveWristTorque(s.time);
    const double difference = s.arm - s.club;
    const double cosine = std::cos(difference), sine = std::sin(difference);
    const double a = inertiaArm_, b = inertiaClub_, c = coupling_ * cosine;
    const double r1 = shoulder - wrist - coupling_ * sine * s.clubRate * s.clubRate -
                      gravityArm_ * std::sin(s.arm);
    const double r2 =
        wrist + coupling_ * sine * s.armRate * s.armRate - gravityClub_ * std::sin(s.club);
    // Cramer's rule on the 2×2 mass matrix [[a, c], [c, b]] gives both accelerations from the
    // right-hand sides r1 and r2.
    const double determinant = a * b - c * c;
    return {(b * r1 - c * r2) / determinant, (a * r2 - c * r1) / determinant, wrist};
}

void SwingModel::Simulate() {
    SwingState s;
    s.time = topTime_;
    s.phase = SwingPhase::Downswing;
    s.arm = p_.topArm;
    s.club = p_.topArm + p_.topCock;
    s.wristHeld = true;
    releaseTime_ = 0.0;
    impactTime_ = 0.0;
    // Keeps the shoulder torque on for the whole window, since maxSteps covers one second.
    // Afterwards it is cut back to the join.
    joinTime_ = topTime_ + 1.0; // the torques act until the join is known

    auto headX = [this](const SwingState& at) {
        return -p_.armLength * std::sin(at.arm) - p_.clubLength * std::sin(at.club);
    };
    auto derivative = [this](const SwingState& at) {
        const Derivatives d = Accelerate(at);
        return std::array<double, 4>{at.armRate, at.clubRate, d.armAcceleration,
                                     d.clubAcceleration};
    };
    auto advanced = [](SwingState at, const std::array<double, 4>& k, double h) {
        at.time += h;
        at.arm += h * k[0];
        at.club += h * k[1];
        at.armRate += h * k[2];
        at.clubRate += h * k[3];
        return at;
    };

    // At most one second of downswing is integrated, 12000 steps. If impact has not been found by
    // then, the model throws.
    const int maxSteps = int(1.0 / step_);
    for (int i = 0; i < maxSteps; ++i) {
        if (s.wristHeld) {
            double alpha = 0.0;
            // The wrist is released at the first step where holding it needs more torque than the
            // wrist actively gives. A negative casting torque lowers the right side and brings the
            // release earlier. Once released, the wrist is never held again.
            if (HoldTorque(s, ShoulderTorque(s.time), &alpha) > ActiveWristTorque(s.time)) {
                s.wristHeld = false;
                releaseTime_ = s.time;
            }
        }
        // The state is stored before the step, so downswing_ and wristTorque_ stay index-aligned.
        // Entry i is at topTime_ + i·step_, the spacing that At and TorqueWorkSince assume.
        downswing_.push_back(s);
        wristTorque_.push_back(Accelerate(s).wristTorque);
        if (impactTime_ > 0.0 && s.time >= impactTime_ + p_.joinDelay)
            break;

        const double h = step_;
        const auto k1 = derivative(s);
        const auto k2 = derivative(advanced(s, k1, h / 2));
        const auto k3 = derivative(advanced(s, k2, h / 2));
        const auto k4 = derivative(advanced(s, k3, h));
        SwingState next = s;
        // The time is computed from the step count rather than accumulated, so rounding does not
        // drift the grid.
        next.time = topTime_ + (i + 1) * step_;
        next.arm += h / 6 * (k1[0] + 2 * k2[0] + 2 * k3[0] + k4[0]);
        next.club += h / 6 * (k1[1] + 2 * k2[1] + 2 * k3[1] + k4[1]);
        next.armRate += h / 6 * (k1[2] + 2 * k2[2] + 2 * k3[2] + k4[2]);
        next.clubRate += h / 6 * (k1[3] + 2 * k2[3] + 2 * k3[3] + k4[3]);
        const double before = headX(s) - p_.ballPosition, after = headX(next) - p_.ballPosition;
        // Impact is where the head's x crosses the ball with the club pointing below the hands.
        // Linear interpolation places it in the step: before -0.002 and after 0.001 give two
        // thirds of a step.
        if (impactTime_ == 0.0 && before < 0.0 && after >= 0.0 && std::cos(next.club) > 0.0)
            impactTime_ = s.time + h * before / (before - after);
        s = next;
    }
    if (impactTime_ == 0.0)
        throw std::runtime_error("the swing model never reaches the ball");
    // The last stored state becomes the start of the follow-through.
    joinTime_ = downswing_.back().time;
    join_ = downswing_.back();
}

SwingState SwingModel::Backswing(double time) const {
    SwingState s;
    s.time = time;
    s.phase = time < p_.addressHold ? SwingPhase::Address : SwingPhase::Backswing;
    s.wristHeld = true;
    // Before addressHold the progress is negative and ease holds the address pose. At topTime_ the
    // angles reach topArm and topArm + topCock at zero rates, the state Simulate starts from.
    const double progress = (time - p_.addressHold) / p_.backswingTime;
    // The wrist hinges over progress 0.1 to 0.85. At progress 0.475, cock is 0.5 and the wrist is
    // halfway.
    const double cock = (progress - kCockStart) / kCockLength;
    const double addressCock = addressClub_ - p_.addressArm;
    s.arm = p_.addressArm + (p_.topArm - p_.addressArm) * ease(progress);
    s.armRate = (p_.topArm - p_.addressArm) * easeRate(progress) / p_.backswingTime;
    const double wrist = addressCock + (p_.topCock - addressCock) * ease(cock);
    const double wristRate =
        (p_.topCock - addressCock) * easeRate(cock) / (kCockLength * p_.backswingTime);
    s.club = s.arm + wrist;
    s.clubRate = s.armRate + wristRate;
    return s;
}

SwingState SwingModel::FollowThrough(double time) const {
    const Settle arm = settle(join_.arm, join_.armRate, p_.finishArm, p_.settleRate);
    const Settle club = settle(join_.club, join_.clubRate, p_.finishClub, p_.settleRate);
    const double t = time - joinTime_;
    SwingState s;
    s.time = time;
    s.phase = SwingPhase::FollowThrough;
    s.arm = arm.angle(t);
    s.armRate = arm.speed(t);
    s.club = club.angle(t);
    s.clubRate = club.speed(t);
    return s;
}

SwingState SwingModel::At(double time) const {
    if (time <= topTime_)
        return Backswing(time);
    if (time >= joinTime_)
        return FollowThrough(time);
    const double position = (time - topTime_) / step_;
    // The index is capped so that i + 1 stays valid at the join. A time 2.5 steps past the top
    // gives i = 2 and u = 0.5.
    const auto i = std::min(std::size_t(position), downswing_.size() - 2);
    const SwingState& a = downswing_[i];
    const SwingState& b = downswing_[i + 1];
    const double u = position - double(i);
    // Cubic Hermite between two integration steps keeps the path smooth.
    auto hermite = [&](double y0, double y1, double d0, double d1) {
        const double u2 = u * u, u3 = u2 * u;
        // The stored rates serve as the derivatives, scaled by step_ to the unit interval. At u =
        // 0.5 this gives the mean plus step·(d0 - d1)/8.
        return (2 * u3 - 3 * u2 + 1) * y0 + (u3 - 2 * u2 + u) * step_ * d0 +
               (-2 * u3 + 3 * u2) * y1 + (u3 - u2) * step_ * d1;
    };
    // The phase and wristHeld flag come from the earlier stored step.
    SwingState s = a;
    s.time = time;
    s.arm = hermite(a.arm, b.arm, a.armRate, b.armRate);
    s.club = hermite(a.club, b.club, a.clubRate, b.clubRate);
    s.armRate = a.armRate + u * (b.armRate - a.armRate);
    s.clubRate = a.clubRate + u * (b.clubRate - a.clubRate);
    return s;
}

SwingPoints SwingModel::Points(const SwingState& s) const {
    const double squash = std::sin(radians(p_.planeAngle));
    const double l1 = p_.armLength, l2 = p_.clubLength;
    SwingPoints points;
    // An angle of zero hangs straight down, and a positive angle moves towards negative x.
    // Vertical components are foreshortened by squash.
    points.hands = {-l1 * std::sin(s.arm), -l1 * std::cos(s.arm) * squash};
    points.clubHead =
        points.hands + QPointF(-l2 * std::sin(s.club), -l2 * std::cos(s.club) * squash);
    points.handsVelocity = {-l1 * std::cos(s.arm) * s.armRate,
                            l1 * std::sin(s.arm) * s.armRate * squash};
    points.clubHeadVelocity =
        points.handsVelocity +
        QPointF(-l2 * std::cos(s.club) * s.clubRate, l2 * std::sin(s.club) * s.clubRate * squash);
    return points;
}

double SwingModel::ClubHeadSpeed(const SwingState& s) const {
    const double l1 = p_.armLength, l2 = p_.clubLength;
    // The same velocities as Points but without squash, so this is the true speed in the plane.
    const double vx = -l1 * std::cos(s.arm) * s.armRate - l2 * std::cos(s.club) * s.clubRate;
    const double vy = l1 * std::sin(s.arm) * s.armRate + l2 * std::sin(s.club) * s.clubRate;
    return std::hypot(vx, vy);
}

double SwingModel::Energy(const SwingState& s) const {
    const double kinetic = 0.5 * inertiaArm_ * s.armRate * s.armRate +
                           0.5 * inertiaClub_ * s.clubRate * s.clubRate +
                           coupling_ * std::cos(s.arm - s.club) * s.armRate * s.clubRate;
    // Potential energy is measured from hub height with the in-plane gravity, consistent with the
    // gravity terms.
    const double potential = -gravityArm_ * std::cos(s.arm) - gravityClub_ * std::cos(s.club);
    return kinetic + potential;
}

double SwingModel::TorqueWorkSince(double fromTime, double toTime) const {
    double work = 0.0;
    // Trapezoidal sum over the stored steps lying wholly within the interval. This should match
    // the change in Energy between its ends.
    for (std::size_t i = 0; i + 1 < downswing_.size(); ++i) {
        const SwingState& a = downswing_[i];
        const SwingState& b = downswing_[i + 1];
        if (a.time < fromTime || b.time > toTime)
            continue;
        auto power = [this](const SwingState& s, double wrist) {
            // The wrist does work only through the relative rate, so it adds nothing while held.
            return ShoulderTorque(s.time) * s.armRate + wrist * (s.clubRate - s.armRate);
        };
        work += 0.5 * (power(a, wristTorque_[i]) + power(b, wristTorque_[i + 1])) * step_;
    }
    return work;
}
