#pragma once

#include <QPointF>
#include <QString>
#include <vector>

// A golf swing as a planar double pendulum seen face-on: the arm turns about
// the hub between the shoulders, the club about the hands. Angles are measured
// from straight down, positive towards the backswing (the viewer's left for a
// right-handed golfer facing the camera). The backswing and the follow-through
// are smooth paths; the downswing is integrated from a shoulder torque, with
// the wrist held against its stop until holding it needs no torque.
struct SwingParameters {
    QString golfer;
    QString club;

    // Segments (SI units).
    double armLength = 0.62;
    double armInertia = 1.15;   // about the hub
    double armMassMoment = 2.0; // arm mass times the distance of its centre from the hub
    double clubLength = 1.1;
    double clubMass = 0.4;
    double clubCentre = 0.75;        // centre of mass as a fraction of the length from the hands
    double clubCentreInertia = 0.02; // about the club's centre of mass
    double planeAngle = 55.0;        // swing plane against the ground, degrees

    // Backswing.
    double addressHold = 0.06; // seconds still at address
    double backswingTime = 0.80;
    double addressArm = -0.15; // rad, hands a little ahead of the ball
    double topArm = 2.3;
    double topCock = 1.55; // wrist angle at the top, rad

    // Downswing.
    double shoulderTorque = 145.0; // N m
    double torqueRamp = 0.02;      // seconds to full torque
    double releaseTorque = 25.0;   // wrist torque opening the wrist after the natural release
    double castingTorque = 0.0;    // wrist torque opening the wrist from the top (early release)
    double ballPosition = 0.06;    // the ball's distance towards the target from the hub, m

    // Follow-through.
    double joinDelay = 0.005; // the downswing dynamics run this long past impact
    double finishArm = -2.3;
    double finishClub = -4.9;
    double settleRate = 7.0; // 1/s, how quickly the body brakes the swing

    double duration = 198.0 / 120.0; // the whole swing from the first still frame
};

SwingParameters TourDriverSwing();
SwingParameters CastingAmateurSwing();
SwingParameters TourIronSwing();

enum class SwingPhase { Address, Backswing, Downswing, FollowThrough };

struct SwingState {
    double time = 0;
    SwingPhase phase = SwingPhase::Address;
    double arm = 0, club = 0;         // angles, rad
    double armRate = 0, clubRate = 0; // rad/s
    bool wristHeld = false;
    double wristCock() const { return club - arm; }
};

// Positions in metres in the picture plane, the hub at the origin, y up; the
// swing plane is seen foreshortened vertically by the sine of its angle.
struct SwingPoints {
    QPointF hands, clubHead;
    QPointF handsVelocity, clubHeadVelocity;
};

class SwingModel {
public:
    explicit SwingModel(const SwingParameters& parameters);

    const SwingParameters& Parameters() const { return p_; }
    SwingState At(double time) const;
    SwingPoints Points(const SwingState& state) const;

    double TopTime() const { return topTime_; }
    double ReleaseTime() const { return releaseTime_; }
    double ImpactTime() const { return impactTime_; }
    double JoinTime() const { return joinTime_; }
    double AddressClub() const { return addressClub_; }

    // Speed of the club head in the swing plane (true, not foreshortened).
    double ClubHeadSpeed(const SwingState& state) const;

    // Kinetic plus potential energy of arm and club; the work of the torques
    // since the top, to check the integration against.
    double Energy(const SwingState& state) const;
    double TorqueWorkSince(double fromTime, double toTime) const;

    // Torques acting during the downswing at a given time (shoulder, wrist).
    double ShoulderTorque(double time) const;

private:
    struct Derivatives {
        double armAcceleration, clubAcceleration, wristTorque;
    };
    Derivatives Accelerate(const SwingState& s) const;
    double HoldTorque(const SwingState& s, double shoulder, double* acceleration) const;
    double ActiveWristTorque(double time) const;
    SwingState Backswing(double time) const;
    SwingState FollowThrough(double time) const;
    void Simulate();

    SwingParameters p_;
    double inertiaArm_, inertiaClub_, coupling_, gravityArm_, gravityClub_;
    double addressClub_ = 0;
    double topTime_ = 0, releaseTime_ = 0, impactTime_ = 0, joinTime_ = 0;
    double step_ = 1.0 / 12000.0;
    std::vector<SwingState> downswing_; // at every integration step
    std::vector<double> wristTorque_;   // applied at every step
    SwingState join_;
};
