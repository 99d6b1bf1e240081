#pragma once

#include "single_view/swing_data.h"

#include <array>
#include <vector>

// Coefficients of the second-order low-pass run forwards and then backwards.
struct FilterCoefficients {
    double b0, b1, b2, a1, a2;
};
inline constexpr FilterCoefficients ChannelFilter{0.15505, 0.3101, 0.15505, 0.62021, -0.24041};
inline constexpr FilterCoefficients AngleFilter{0.09763, 0.19526, 0.09763, 0.94281, -0.33333};

// Filters x(1..M) in place, M = x.size() - 1; x[0] is not used.
void ForwardBackwardFilter(std::vector<double>& x, const FilterCoefficients& f);

// The derivative of x(1..M) over time(1..M): central differences at frames 2
// to M-2, the backward difference of the last two records at frame M-1, and 0
// at frames 1 and M. Equal times where a difference needs two are a division
// by zero; what names the column in that error.
std::vector<double> DerivativeColumn(const std::vector<double>& x, const std::vector<float>& time,
                                     const QString& what);

// Positions, velocities and accelerations of the six channels over frames 1 to
// FrameCount (the records and the extra frame after them).
void ChannelKinematics(SwingTables& tables, const RawCoordinates& raw);

// The two segment angles in degrees, their rates and their accelerations.
void ComputeAngles(SwingTables& tables);
void ComputeAngularRates(SwingTables& tables);
void ComputeAngularAccelerations(SwingTables& tables);

enum GraphKind { Displacement = 0, Velocity = 1, Acceleration = 2 };

// The curve of a linear graph for frames 1 to EndFrame: the travel of P2, or
// the magnitude of its velocity or acceleration change.
using GraphValues = std::array<double, SwingTables::kFrames>;
GraphValues LinearGraphValues(const SwingTables& tables, int kind);
