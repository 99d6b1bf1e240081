/*
 * Exercises SwingModel on its presets. It compares the timing, wrist cock and club head speed of a
 * tour driver swing with those of a casting amateur swing, then checks properties that each of
 * three presets must keep in a value-parameterised suite. Each model is built from SwingParameters
 * and sampled with At(t), whose state feeds ClubHeadSpeed, Energy and Points. A model whose ball
 * lies out of the club's reach throws std::runtime_error on construction.
 */
#include "content/swing_model.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

// GoogleTest uses this to print a failing parameter as its golfer and club rather than as raw
// bytes.
void PrintTo(const SwingParameters& p, std::ostream* os) {
    *os << p.golfer.toStdString() << ", " << p.club.toStdString();
}

namespace {

// Radians in one degree, so wrist angles can be stated in degrees.
constexpr double kDegree = std::numbers::pi / 180.0;

// Scans from the top to 50 ms past impact in half-millisecond steps and returns the time of the
// highest head speed. A later equal speed does not replace the first, and 0 comes back if no
// sample exceeds zero.
double PeakSpeedTime(const SwingModel& model) {
    double best = 0, when = 0;
    for (double t = model.TopTime(); t < model.ImpactTime() + 0.05; t += 0.0005) {
        const double v = model.ClubHeadSpeed(model.At(t));
        if (v > best) {
            best = v;
            when = t;
        }
    }
    return when;
}

TEST(SwingModel, TourSwingReleasesNaturallyIntoAFastStraightImpact) {
    const SwingModel model(TourDriverSwing());
    const SwingState top = model.At(model.TopTime());
    const SwingState impact = model.At(model.ImpactTime());
    EXPECT_NEAR(top.wristCock(), 90 * kDegree, 10 * kDegree);
    EXPECT_LT(std::abs(impact.wristCock()), 20 * kDegree);
    const double downswing = model.ImpactTime() - model.TopTime();
    EXPECT_GE(downswing, 0.23);
    EXPECT_LE(downswing, 0.27);
    const double speed = model.ClubHeadSpeed(impact);
    EXPECT_GE(speed, 45.0);
    EXPECT_LE(speed, 52.0);
    // The wrist holds its cock well into the downswing and lets go before impact.
    EXPECT_GT(model.ReleaseTime(), model.TopTime() + 0.08);
    EXPECT_LT(model.ReleaseTime(), model.ImpactTime() - 0.05);
    // Until release the cock is held at its top value, to within 1e-9.
    EXPECT_NEAR(model.At(model.ReleaseTime() - 0.01).wristCock(), top.wristCock(), 1e-9);
}

TEST(SwingModel, CastingSwingOpensTheWristFromTheTopAndPeaksBeforeImpact) {
    const SwingModel casting(CastingAmateurSwing());
    const SwingModel tour(TourDriverSwing());
    const double speed = casting.ClubHeadSpeed(casting.At(casting.ImpactTime()));
    EXPECT_GE(speed, 35.0);
    EXPECT_LE(speed, 40.0);
    // The casting swing lets go within 50 ms of the top and has lost more than 3 degrees of cock
    // 0.15 s in. Its speed peaks more than 5 ms before impact, while the tour swing's peak comes
    // no earlier than 2 ms before impact.
    EXPECT_LT(casting.ReleaseTime(), casting.TopTime() + 0.05);
    const double cockLost = casting.At(casting.TopTime()).wristCock() -
                            casting.At(casting.TopTime() + 0.15).wristCock();
    EXPECT_GT(cockLost, 3 * kDegree);
    EXPECT_LT(PeakSpeedTime(casting), casting.ImpactTime() - 0.005);
    EXPECT_GE(PeakSpeedTime(tour), tour.ImpactTime() - 0.002);
}

class EverySwing : public testing::TestWithParam<SwingParameters> {};

TEST_P(EverySwing, EnergyGainedEqualsTheWorkOfTheTorques) {
    const SwingModel model(GetParam());
    const double gained =
        model.Energy(model.At(model.ImpactTime())) - model.Energy(model.At(model.TopTime()));
    const double work = model.TorqueWorkSince(model.TopTime(), model.ImpactTime());
    // The gain from top to impact must exceed 100 and match the work of the torques over that span
    // to within 0.1 percent.
    EXPECT_GT(gained, 100.0);
    EXPECT_NEAR(gained, work, 1e-3 * work);
}

TEST_P(EverySwing, JoinsWithoutJumpsInPositionOrSpeed) {
    const SwingModel model(GetParam());
    // Both joins are probed 1e-7 s either side; angles may differ by 1e-4 and rates by 1e-2.
    for (double join : {model.TopTime(), model.JoinTime()}) {
        const SwingState before = model.At(join - 1e-7), after = model.At(join + 1e-7);
        EXPECT_NEAR(before.arm, after.arm, 1e-4) << join;
        EXPECT_NEAR(before.club, after.club, 1e-4) << join;
        EXPECT_NEAR(before.armRate, after.armRate, 1e-2) << join;
        EXPECT_NEAR(before.clubRate, after.clubRate, 1e-2) << join;
    }
    // Over the whole swing the head speed changes smoothly, millisecond by millisecond.
    const double end = model.Parameters().duration;
    double previous = model.ClubHeadSpeed(model.At(0));
    for (double t = 0.001; t <= end; t += 0.001) {
        const double speed = model.ClubHeadSpeed(model.At(t));
        // ASSERT ends the test at the first jump larger than 1.0 between neighbouring
        // milliseconds, so one break does not flood the output.
        ASSERT_LT(std::abs(speed - previous), 1.0) << "at " << t;
        previous = speed;
    }
    // By the end of the duration the head has nearly stopped, below 5.
    EXPECT_LT(model.ClubHeadSpeed(model.At(end)), 5.0);
}

TEST_P(EverySwing, ClubRestsBehindTheBallAtAddressAndMeetsItAtImpact) {
    const SwingModel model(GetParam());
    const double ball = model.Parameters().ballPosition;
    // At time zero the head sits exactly on the ball position and the arm is at rest; at impact
    // the head must be back there to within 1e-4.
    EXPECT_NEAR(model.Points(model.At(0)).clubHead.x(), ball, 1e-9);
    EXPECT_NEAR(model.Points(model.At(model.ImpactTime())).clubHead.x(), ball, 1e-4);
    EXPECT_NEAR(model.At(0).armRate, 0.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Presets, EverySwing,
                         testing::Values(TourDriverSwing(), CastingAmateurSwing(),
                                         TourIronSwing()));

TEST(SwingModel, BallOutOfTheClubsReachIsRefused) {
    SwingParameters p = TourDriverSwing();
    // A ball at 2.0 is out of this preset's reach, so construction must throw.
    p.ballPosition = 2.0;
    EXPECT_THROW(SwingModel{p}, std::runtime_error);
}

} // namespace
