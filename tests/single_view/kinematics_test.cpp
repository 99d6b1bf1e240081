/*
 * Tests the single-view kinematics routines: derivative columns, the forward-backward filter,
 * segment angles, angular accelerations and the linear graph values. The helper swingWith writes
 * positions straight into SwingTables and leaves one extra frame after the records. The helper
 * referenceFilter restates the filter independently, so the results of the program's loops can be
 * checked against it. Expected values come from hand formulas, often with the program's own
 * constants. Failure tests check the ErrorNumber and that the description names the record or the
 * quantity involved.
 */
#include "common/failure.h"
#include "common/program_error.h"
#include "single_view/kinematics.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A swing of N records set straight into the tables (positions in real units).
struct Points {
    double x1, y1, x2, y2, x3, y3;
};
SwingTables swingWith(const std::vector<Points>& records, double dt = 0.02) {
    SwingTables t;
    // FrameCount is one more than the number of records because the last frame carries no record.
    // Two records give FrameCount 3, and frame 3 stays zero.
    t.FrameCount = std::int16_t(records.size() + 1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int n = int(i) + 1;
        const Points& p = records[i];
        const double values[] = {p.x1, p.y1, p.x2, p.y2, p.x3, p.y3};
        // Channels 1 to 6 are x1, y1, x2, y2, x3, y3. The third index 1 is the position layer,
        // while 2 and 3 hold velocity and acceleration, as SmallSwingEndToEnd compares them.
        for (int c = 1; c <= 6; ++c)
            t.Swing(n, c, 1) = values[c - 1];
        // Record n gets time dt*n, so consecutive records are dt apart and no time difference is
        // zero.
        t.RecordTime[std::size_t(n)] = float(dt * n);
    }
    return t;
}

// The filter written out again, independently of the program's loops.
std::vector<double> referenceFilter(std::vector<double> x, double b0, double b1, double b2,
                                    double a1, double a2) {
    // Index 0 is unused and the samples run from 1 to M. The forward pass starts at n = 3, so
    // samples 1 and 2 keep their input values as start values. The backward pass starts at M-2, so
    // samples M-1 and M keep their forward-pass values.
    const std::size_t M = x.size() - 1;
    std::vector<double> y = x;
    for (std::size_t n = 3; n <= M; ++n)
        y[n] = b0 * x[n] + b1 * x[n - 1] + b2 * x[n - 2] + a1 * y[n - 1] + a2 * y[n - 2];
    x = y;
    // The backward pass reads the forward result y and runs from the end towards sample 1, feeding
    // back its own newer outputs.
    for (std::size_t n = M - 2; n >= 1; --n)
        x[n] = b0 * y[n] + b1 * y[n + 1] + b2 * y[n + 2] + a1 * x[n + 1] + a2 * x[n + 2];
    return x;
}

} // namespace

TEST(DerivativeColumn, CentralInsideBackwardAtLastRecordZeroAtEdges) {
    // Positions growing by one unit per frame, 0.02 s apart; frame M is the extra frame.
    const std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 0};
    std::vector<float> time = {0, 0.02f, 0.04f, 0.06f, 0.08f, 0.10f, 0.12f, 0};
    const auto d = DerivativeColumn(x, time, "v");
    EXPECT_EQ(d[1], 0);
    for (int m = 2; m <= 6; ++m)
        EXPECT_NEAR(d[std::size_t(m)], 50, 1e-4) << m;
    EXPECT_EQ(d[7], 0);

    // With only one or two records there is no central difference to take, and the whole column
    // comes back as zeros.
    for (std::size_t M : {1u, 2u})
        EXPECT_EQ(DerivativeColumn(std::vector<double>(M + 1, 3.0), std::vector<float>(M + 1), "v"),
                  std::vector<double>(M + 1, 0.0));

    // Copying time 3 into time 5 makes the central difference at record 4 divide by t[5]-t[3] = 0.
    // The error must name both records and the quantity text the caller passed in.
    time[5] = time[3];
    try {
        DerivativeColumn(x, time, "the velocity of x1");
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), ErrorNumber::DivisionByZero);
        EXPECT_TRUE(e.Description().contains("records 3 and 5")) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("the velocity of x1"));
    }
}

TEST(ForwardBackwardFilter, ConstantColumnPassesBothFilters) {
    // Unit gain at zero frequency requires b0+b1+b2 = 1-a1-a2. Under that condition a constant
    // column passes unchanged, which is checked even for M from 1 to 3, where the passes have few
    // or no samples to change.
    for (const FilterCoefficients& f : {ChannelFilter, AngleFilter}) {
        EXPECT_NEAR(f.b0 + f.b1 + f.b2, 1 - f.a1 - f.a2, 1e-12);
        for (std::size_t M : {1u, 2u, 3u, 40u}) {
            std::vector<double> x(M + 1, 7.25);
            x[0] = 0;
            ForwardBackwardFilter(x, f);
            for (std::size_t n = 1; n <= M; ++n)
                EXPECT_NEAR(x[n], 7.25, 1e-9) << M << " " << n;
        }
    }
    std::vector<double> step = {0, 0, 0, 0, 1, 1, 1, 1, 1};
    // Exact equality requires these literal coefficients to be ChannelFilter's own values and the
    // arithmetic to run in the same order as the program's loops.
    const auto expected = referenceFilter(step, 0.15505, 0.3101, 0.15505, 0.62021, -0.24041);
    ForwardBackwardFilter(step, ChannelFilter);
    EXPECT_EQ(step, expected);
}

// The expected values use 1.57, 3.14 and 4.7 for quarter, half and three-quarter turns, and 57
// degrees per radian, following the program's approximations rather than pi. Direction(n,1) is
// 57*thetaA, and Relative(n,1) is 57*(thetaB + 3.14 - thetaA). The constant q = atan(1) is an
// eighth of a turn.
TEST(ComputeAngles, DirectionsOfTheSegments) {
    const double q = std::atan(1.0);
    const struct {
        Points p;
        double thetaA, thetaB;
    } cases[] = {
        {{0, 0, 1, 0, 1, 1}, 1.57 - q + 1.57, 0},
        {{0, 0, 1, 0, -1, -1}, q + 4.7, 0},
        {{0, 0, 1, 0, 1, -1}, q + 3.14, 0},
        {{0, 0, 1, 0, -1, 1}, q, 0},
        {{0, 0, 1, 1, -1, 1}, q, q + 4.7},
        {{0, 0, -1, 1, -1, 1}, q, q + 3.14},
        {{0, 0, -1, -1, -1, 1}, q, 1.57 - q + 1.57},
        // Vertical segments take the quarter turn the tangent tends to.
        {{2, 2, 3, 2, 2, 5}, 1.57, 0},
        {{2, 2, 3, 2, 2, -1}, 1.57 + 4.7, 0},
        {{2, 2, 2, 3, 3, 2}, 1.57 - 0 + 1.57, 1.57 + 3.14},
        {{2, 2, 2, 1, 3, 2}, 3.14, 1.57 - 1.57 + 1.57},
    };
    for (const auto& c : cases) {
        SwingTables t = swingWith({c.p, c.p});
        // Presetting the extra frame to 5 proves that ComputeAngles clears it to zero and does not
        // merely skip it.
        t.Direction(3, 1) = 5; // the extra frame holds no angle
        ComputeAngles(t);
        for (int n = 1; n <= 2; ++n) {
            EXPECT_NEAR(t.Direction(n, 1), 57 * c.thetaA, 1e-9) << c.p.x3 << "," << c.p.y3;
            EXPECT_NEAR(t.Relative(n, 1), 57 * (c.thetaB + 3.14 - c.thetaA), 1e-9)
                << c.p.x2 << "," << c.p.y2;
        }
        EXPECT_EQ(t.Direction(3, 1), 0);
    }
    // The first case of the table: about 134 and 45 degrees.
    SwingTables t = swingWith({{0, 0, 1, 0, 1, 1}});
    ComputeAngles(t);
    // Worked numbers for the first case: thetaA = 1.57 - 0.785 + 1.57 = 2.355, and 57*2.355 is
    // about 134.2. The relative angle is 57*(0 + 3.14 - 2.355), about 44.7.
    EXPECT_NEAR(t.Direction(1, 1), 134, 0.5);
    EXPECT_NEAR(t.Relative(1, 1), 45, 0.5);
}

TEST(ComputeAngles, CoincidentPointsNameTheRecord) {
    // In record 3, P1 and P3 both lie at (4,4), so segment P1-P3 has zero length. Records 1 and 2
    // are valid, which shows the error names the right record.
    SwingTables t = swingWith({{0, 0, 1, 0, 1, 1}, {0, 0, 1, 0, 1, 1}, {4, 4, 5, 0, 4, 4}});
    const auto failure = untilFailure([&] { ComputeAngles(t); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Number(), ErrorNumber::DivisionByZero);
    EXPECT_TRUE(failure->Description().contains("record 3"))
        << failure->Description().toStdString();
    EXPECT_TRUE(failure->Description().contains("P1-P3"));
}

TEST(Kinematics, SmallSwingEndToEnd) {
    // Five records of a point moving on a curve, computed here by hand-written
    // formulas: positions, derivatives with their edges, filter, graph values.
    const double X[] = {0, 1.0, 1.5, 2.5, 4.0, 6.0};
    const double Y[] = {0, 2.0, 2.2, 2.1, 1.6, 0.8};
    // The 0.03 s gap between 0.04 and 0.07 makes the time spacing uneven, so a derivative that
    // assumed a fixed step would fail.
    const float T[] = {0, 0.0f, 0.02f, 0.04f, 0.07f, 0.09f};
    SwingTables t;
    t.FrameCount = 6;
    t.ScaleRaw = 4;
    t.ScaleReal = 2;
    t.EndFrame = 5;
    RawCoordinates raw{};
    // The raw value for channel c is X or Y times (c+1)/2 in integer division, giving P1 = (X,Y),
    // P2 = 2(X,Y) and P3 = 3(X,Y). ChannelKinematics scales these by ScaleReal/ScaleRaw = 2/4,
    // which is the "* 2 / 4" on the expected positions.
    for (int n = 1; n <= 5; ++n) {
        t.RecordTime[std::size_t(n)] = T[n];
        for (int c = 1; c <= 6; ++c)
            raw[std::size_t(n)][std::size_t(c)] = (c % 2 ? X[n] : Y[n]) * (c + 1) / 2;
    }
    ChannelKinematics(t, raw);

    const int M = 6;
    auto derivative = [&](const std::vector<double>& v) {
        std::vector<double> d(M + 1, 0.0);
        // With M = 6 and records 1 to 5, central differences apply at 2 to 4 and a backward
        // difference at 5. Frames 1 and 6 stay 0.
        for (int m = 2; m <= 4; ++m)
            d[std::size_t(m)] =
                (v[std::size_t(m + 1)] - v[std::size_t(m - 1)]) / double(T[m + 1] - T[m - 1]);
        d[5] = (v[5] - v[4]) / double(T[5] - T[4]);
        return d;
    };
    auto smooth = [](const std::vector<double>& v) {
        return referenceFilter(v, 0.15505, 0.3101, 0.15505, 0.62021, -0.24041);
    };
    std::vector<std::vector<double>> pos(7), vel(7), acc(7);
    for (int c = 1; c <= 6; ++c) {
        pos[std::size_t(c)].assign(M + 1, 0.0);
        for (int n = 1; n <= 5; ++n)
            pos[std::size_t(c)][std::size_t(n)] = (c % 2 ? X[n] : Y[n]) * (c + 1) / 2 * 2 / 4;
        vel[std::size_t(c)] = smooth(derivative(pos[std::size_t(c)]));
        // Acceleration is differentiated from the already filtered velocity and then filtered
        // again. That is why its tolerance is looser.
        acc[std::size_t(c)] = smooth(derivative(vel[std::size_t(c)]));
        for (int m = 1; m <= M; ++m) {
            EXPECT_DOUBLE_EQ(t.Swing(m, c, 1), pos[std::size_t(c)][std::size_t(m)]) << c << m;
            EXPECT_NEAR(t.Swing(m, c, 2), vel[std::size_t(c)][std::size_t(m)], 1e-9) << c << m;
            EXPECT_NEAR(t.Swing(m, c, 3), acc[std::size_t(c)][std::size_t(m)], 1e-6) << c << m;
        }
    }

    // Travel of P2 (channels 3, 4) and the change magnitudes, frames 2 to EndFrame.
    const std::vector<std::vector<double>>* columns[] = {&pos, &vel, &acc};
    for (int kind = 0; kind < 3; ++kind) {
        const auto& q = *columns[kind];
        // Kind 0, 1 and 2 select positions, velocities or accelerations of P2 (channels 3 and 4).
        // Each step is the distance between frames n-1 and n+1. Displacement accumulates the
        // steps, while the other two kinds give the step itself. Frames 1 and 6 (past EndFrame 5)
        // are 0.
        const GraphValues D = LinearGraphValues(t, kind);
        double travel = 0;
        EXPECT_EQ(D[1], 0);
        for (int n = 2; n <= 5; ++n) {
            const double step = std::hypot(q[4][std::size_t(n - 1)] - q[4][std::size_t(n + 1)],
                                           q[3][std::size_t(n - 1)] - q[3][std::size_t(n + 1)]);
            travel += step;
            EXPECT_NEAR(D[std::size_t(n)], kind == 0 ? travel : step, 1e-6) << kind << " " << n;
        }
        EXPECT_EQ(D[6], 0);
    }
}

TEST(Kinematics, AngularAccelerationFromTheFilteredRatesOfOneSwing) {
    std::vector<Points> records;
    for (int n = 0; n < 12; ++n)
        records.push_back({0, 0, 1, -0.1 * n, std::cos(0.2 * n), std::sin(0.2 * n) + 0.5});
    SwingTables fresh = swingWith(records);
    SwingTables used = swingWith(records);
    // Index 0 is unused. Columns 1 to 3 are filled with unrelated values so that any reuse of
    // earlier angles would make `used` differ from `fresh`.
    for (auto& row : used.DirectionAngle)
        row = {0, 11, 22, 33};
    for (auto& row : used.RelativeAngle)
        row = {0, 44, 55, 66};
    ComputeAngularAccelerations(fresh);
    ComputeAngularAccelerations(used);
    const int M = fresh.FrameCount;
    for (int n = 1; n <= M; ++n)
        for (int column = 1; column <= 3; ++column) {
            EXPECT_EQ(fresh.Direction(n, column), used.Direction(n, column)) << n << " " << column;
            EXPECT_EQ(fresh.Relative(n, column), used.Relative(n, column)) << n << " " << column;
        }

    // This rebuilds column 3 as the derivative of the rate in column 2 followed by AngleFilter,
    // and expects the identical doubles.
    std::vector<double> rate(std::size_t(M) + 1);
    std::vector<float> times(std::size_t(M) + 1);
    for (int n = 1; n <= M; ++n) {
        rate[std::size_t(n)] = fresh.Direction(n, 2);
        times[std::size_t(n)] = fresh.Time(n);
    }
    auto accel = DerivativeColumn(rate, times, "a");
    ForwardBackwardFilter(accel, AngleFilter);
    for (int n = 1; n <= M; ++n)
        EXPECT_DOUBLE_EQ(fresh.Direction(n, 3), accel[std::size_t(n)]) << n;
    // A nonzero value here keeps the equality above from passing on all-zero columns.
    EXPECT_NE(fresh.Direction(5, 3), 0);
}

TEST(LinearGraphValues, EndFrameBeyondTheTablesIsOutOfRange) {
    SwingTables t = swingWith({{0, 0, 1, 0, 1, 1}});
    // EndFrame 199 is the highest value accepted, and 200 raises SubscriptOutOfRange.
    t.EndFrame = 199;
    EXPECT_NO_THROW(LinearGraphValues(t, Displacement));
    t.EndFrame = 200;
    const auto failure = untilFailure([&] { LinearGraphValues(t, Velocity); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Number(), ErrorNumber::SubscriptOutOfRange);
}
