/*
 * Turns the scaled coordinates of a swing into smoothed velocities and accelerations, segment
 * angles with their rates, and the curves of the linear graphs. Each derivative comes from
 * DerivativeColumn and is then smoothed by ForwardBackwardFilter, so each quantity is built from
 * the filtered one before it: position, then velocity, then acceleration. Every table is indexed
 * from 1 with slot 0 unused, and frames are reached only through the checked SwingTables
 * accessors. A non-finite result or a zero time step is raised as a ProgramError that names the
 * column.
 */
#include "single_view/kinematics.h"

#include "common/program_error.h"

#include <cmath>
#include <functional>

namespace {

constexpr double kPi = 3.14;
constexpr double kHalfPi = 1.57;
constexpr double kThreeHalfPi = 4.7;
constexpr double kDegreesPerRadian = 57;

// Indexed by channel 1 to 6 in the order of SwingData's channels; the names appear only in error
// descriptions.
const char* const kChannelNames[SwingTables::kChannels + 1] = {"",   "x1", "y1", "x2",
                                                               "y2", "x3", "y3"};

// Guards every stored result: an infinity or NaN from an overflowing product, quotient or filter
// becomes an Overflow error naming the value, instead of spreading into later columns.
double finite(double value, const QString& what) {
    if (!std::isfinite(value))
        throw ProgramError(ErrorNumber::Overflow, "Overflow: " + what + " is too large");
    return value;
}

// Stores a derivative column computed by DerivativeColumn, frames 1 to M.
void differentiate(const SwingTables& t, const std::function<double(int)>& value,
                   const std::function<void(int, double)>& store, const QString& what) {
    const int M = t.FrameCount;
    // Both vectors have M + 1 slots, so DerivativeColumn sees the same frame numbers as the
    // tables; with M of 0 or less only slot 0 exists and nothing is stored.
    std::vector<double> x(std::size_t(std::max(M, 0)) + 1);
    std::vector<float> time(x.size());
    for (int m = 1; m <= M; ++m) {
        x[std::size_t(m)] = value(m);
        time[std::size_t(m)] = t.Time(m);
    }
    const std::vector<double> d = DerivativeColumn(x, time, what);
    for (int m = 1; m <= M; ++m)
        store(m, d[std::size_t(m)]);
}

// Smooths one column in place through a reference accessor, checking each filtered value for
// overflow before writing it back.
void filterColumn(int M, const std::function<double&(int)>& cell, const FilterCoefficients& f,
                  const QString& what) {
    if (M < 1)
        return;
    std::vector<double> x(std::size_t(M) + 1);
    for (int m = 1; m <= M; ++m)
        x[std::size_t(m)] = cell(m);
    ForwardBackwardFilter(x, f);
    for (int m = 1; m <= M; ++m)
        cell(m) = finite(x[std::size_t(m)], what);
}

// atan(num / den) for a non-negative quotient; a zero divisor is the limit, a
// quarter turn, and only coincident points leave no direction at all.
double atanOfRatio(double num, double den, int record, const char* segment) {
    // Callers pass a non-negative numerator and denominator, so the result lies between 0 and a
    // quarter turn; a vertical segment (den 0, num not 0) returns kHalfPi without dividing.
    if (den == 0) {
        if (num == 0)
            throw ProgramError(ErrorNumber::DivisionByZero,
                               QString("Division by zero: in record %1 the points of the segment "
                                       "%2 coincide, so it has no direction")
                                   .arg(record)
                                   .arg(segment));
        return kHalfPi;
    }
    return std::atan(num / den);
}

} // namespace

std::vector<double> DerivativeColumn(const std::vector<double>& x, const std::vector<float>& time,
                                     const QString& what) {
    const int M = int(x.size()) - 1;
    std::vector<double> d(x.size(), 0.0);
    auto difference = [&](int later, int earlier) {
        // The step is formed in float, as the times are stored; two records with equal times give
        // exactly 0 and are reported with both record numbers.
        const float dt = time[std::size_t(later)] - time[std::size_t(earlier)];
        if (dt == 0)
            throw ProgramError(ErrorNumber::DivisionByZero,
                               QString("Division by zero: records %1 and %2 have the same time "
                                       "(%3 s), so %4 cannot be formed")
                                   .arg(earlier)
                                   .arg(later)
                                   .arg(double(time[std::size_t(later)]))
                                   .arg(what));
        return finite((x[std::size_t(later)] - x[std::size_t(earlier)]) / double(dt), what);
    };
    // Slot 0 and the untouched ends keep the 0 of the initialisation. Example, M = 5: frames 2 and
    // 3 get central differences over frames 1..3 and 2..4, frame 4 the backward difference of
    // frames 3 and 4, frames 1 and 5 stay 0; with M = 3 only frame 2 is set, from frames 1 and 2.
    for (int m = 2; m <= M - 2; ++m)
        d[std::size_t(m)] = difference(m + 1, m - 1);
    if (M - 1 >= 2)
        d[std::size_t(M - 1)] = difference(M - 1, M - 2);
    return d;
}

void ForwardBackwardFilter(std::vector<double>& x, const FilterCoefficients& f) {
    const int M = int(x.size()) - 1;
    if (M < 1)
        return;
    std::vector<double> y(x.size(), 0.0);
    // The recurrence needs two earlier outputs, so frames 1 and 2 pass through unchanged and
    // filtering starts at frame 3; a run of one or two frames leaves x as it was.
    for (int n = 1; n <= std::min(M, 2); ++n)
        y[std::size_t(n)] = x[std::size_t(n)];
    // The feedback terms are added. For both coefficient sets b0 + b1 + b2 + a1 + a2 = 1 (0.6202 +
    // 0.3798 and 0.39052 + 0.60948), so a constant column comes out unchanged.
    for (std::size_t n = 3; n <= std::size_t(M); ++n)
        y[n] = f.b0 * x[n] + f.b1 * x[n - 1] + f.b2 * x[n - 2] + f.a1 * y[n - 1] + f.a2 * y[n - 2];
    // The backward pass starts from the forward result at the last two frames and runs the same
    // recurrence from frame M-2 down to 1, reading the already smoothed x[n+1] and x[n+2].
    for (int n = std::max(1, M - 1); n <= M; ++n)
        x[std::size_t(n)] = y[std::size_t(n)];
    for (int i = M - 2; i >= 1; --i) {
        const std::size_t n = std::size_t(i);
        x[n] = f.b0 * y[n] + f.b1 * y[n + 1] + f.b2 * y[n + 2] + f.a1 * x[n + 1] + f.a2 * x[n + 2];
    }
}

void ChannelKinematics(SwingTables& t, const RawCoordinates& raw) {
    const int M = t.FrameCount;
    for (int c = 1; c <= SwingTables::kChannels; ++c) {
        const QString name = kChannelNames[c];
        for (int m = 1; m <= M; ++m) {
            // A frame above 200 is thrown here, before any value of the channel is stored.
            CheckFrame(m);
            const double product = raw[std::size_t(m)][std::size_t(c)] * double(t.ScaleReal);
            // The zero divisor is only checked inside the frame loop, so with no frames it is
            // never reported.
            if (t.ScaleRaw == 0)
                throw ProgramError(ErrorNumber::DivisionByZero,
                                   "Division by zero: the scale divisor of the swing is 0");
            // Position = raw × ScaleReal / ScaleRaw; for example raw 120 with multiplier 2 and
            // divisor 40 gives 6.
            t.Swing(m, c, 1) = finite(product / double(t.ScaleRaw),
                                      QString("the position %1 of record %2").arg(name).arg(m));
        }
        // Velocity is differentiated from the filtered positions and acceleration from the
        // filtered velocity, so q must run upwards and each filter must finish before the next
        // derivative.
        for (int q = 2; q <= 3; ++q) {
            const QString what =
                QString(q == 2 ? "the velocity of %1" : "the acceleration of %1").arg(name);
            differentiate(
                t, [&](int m) { return t.Swing(m, c, q - 1); },
                [&](int m, double v) { t.Swing(m, c, q) = v; }, what);
            filterColumn(
                M, [&](int m) -> double& { return t.Swing(m, c, q); }, ChannelFilter, what);
        }
    }
}

void ComputeAngles(SwingTables& t) {
    const int M = t.FrameCount;
    // Only frames 1 to M-1 hold recorded points; frame M is the extra frame zeroed below.
    for (int n = 1; n <= M - 1; ++n) {
        const double x1 = t.Swing(n, 1, 1), y1 = t.Swing(n, 2, 1);
        const double x2 = t.Swing(n, 3, 1), y2 = t.Swing(n, 4, 1);
        const double x3 = t.Swing(n, 5, 1), y3 = t.Swing(n, 6, 1);

        double thetaA;
        // Direction of P3 seen from P1 in radians, chosen by quadrant; P3 right of P1 divides by
        // the positive x3 - x1, otherwise atanOfRatio handles a zero width. Example: P3 level with
        // P1 and to its right gives kHalfPi - atan(0) + kHalfPi = kPi; level and to its left gives
        // 0.
        if (y3 < y1)
            thetaA = x3 > x1 ? std::atan((y1 - y3) / (x3 - x1)) + kPi
                             : atanOfRatio(y1 - y3, x1 - x3, n, "P1-P3") + kThreeHalfPi;
        else
            thetaA = x3 > x1 ? kHalfPi - std::atan((y3 - y1) / (x3 - x1)) + kHalfPi
                             : atanOfRatio(y3 - y1, x1 - x3, n, "P1-P3");

        double thetaB;
        // Direction of P2 seen from P1 with the same quadrant split but other offsets; P2 level
        // with P1 and to its right gives atan(0) = 0.
        if (y1 < y2)
            thetaB = x2 > x1 ? std::atan((y2 - y1) / (x2 - x1)) + kThreeHalfPi
                             : atanOfRatio(y2 - y1, x1 - x2, n, "P1-P2") + kPi;
        else
            thetaB = x2 > x1 ? std::atan((y1 - y2) / (x2 - x1))
                             : kHalfPi - atanOfRatio(y1 - y2, x1 - x2, n, "P1-P2") + kHalfPi;

        t.Direction(n, 1) = thetaA;
        // thetaB turned by kPi and measured from thetaA, stored without wrapping; thetaA = kPi
        // with thetaB = 0 gives 0.
        t.Relative(n, 1) = thetaB + kPi - thetaA;
    }
    // The extra frame after the records has no points, hence no angle.
    if (M >= 1) {
        t.Direction(M, 1) = 0;
        t.Relative(M, 1) = 0;
    }
    // Conversion comes after every frame is set, so the zeroed extra frame stays 0 and frames past
    // M are untouched.
    for (int n = 1; n <= M; ++n) {
        t.Direction(n, 1) *= kDegreesPerRadian;
        t.Relative(n, 1) *= kDegreesPerRadian;
    }
}

namespace {
// column is 2 for rates or 3 for accelerations and is derived from column - 1 of both angle tables
// over all FrameCount frames, the zeroed extra frame included.
void angleDerivative(SwingTables& t, int column, const char* what) {
    differentiate(
        t, [&](int n) { return t.Direction(n, column - 1); },
        [&](int n, double v) { t.Direction(n, column) = v; },
        QString(what) + " of the direction angle");
    differentiate(
        t, [&](int n) { return t.Relative(n, column - 1); },
        [&](int n, double v) { t.Relative(n, column) = v; },
        QString(what) + " of the relative angle");
    filterColumn(
        t.FrameCount, [&](int n) -> double& { return t.Direction(n, column); }, AngleFilter, what);
    filterColumn(
        t.FrameCount, [&](int n) -> double& { return t.Relative(n, column); }, AngleFilter, what);
}
} // namespace

void ComputeAngularRates(SwingTables& t) {
    // Each call starts again from the positions, so rates always derive from freshly computed
    // angles.
    ComputeAngles(t);
    angleDerivative(t, 2, "the angular rate");
}

void ComputeAngularAccelerations(SwingTables& t) {
    // Column 3 is differentiated from the filtered column 2 that ComputeAngularRates has just
    // rebuilt.
    ComputeAngularRates(t);
    angleDerivative(t, 3, "the angular acceleration");
}

GraphValues LinearGraphValues(const SwingTables& t, int kind) {
    // kind 0, 1 and 2 select quantity 1, 2 and 3 of SwingData.
    const int quantity = kind + 1;
    GraphValues D{};
    // Frame n uses frames n-1 and n+1 of P2 (channels 3 and 4), so an EndFrame of 200 reaches
    // frame 201 and Swing throws a subscript error; with EndFrame below 2 every value stays 0.
    for (int n = 2; n <= t.EndFrame; ++n) {
        const double dy = t.Swing(n - 1, 4, quantity) - t.Swing(n + 1, 4, quantity);
        const double dx = t.Swing(n - 1, 3, quantity) - t.Swing(n + 1, 3, quantity);
        // Example: P2 at (0, 0) in frame 1 and (3, 4) in frame 3 gives 5 at frame 2; for
        // Displacement the distances add up from D[1] = 0, so each value is the travel so far.
        const double distance = finite(std::sqrt(dy * dy + dx * dx), "the graph value");
        D[std::size_t(n)] = kind == Displacement
                                ? finite(D[std::size_t(n - 1)] + distance, "the travel")
                                : distance;
    }
    return D;
}
