#pragma once

#include <algorithm>
#include <cmath>

namespace NewtonLimits
{
constexpr int maxIterations = 400;

// A forward-biased junction may rise by at most this much per iteration, so exponentials cannot overflow.
constexpr double maxForwardRiseVolts = 0.05;
constexpr double forwardBiasVolts = 0.3;

// Scale that keeps one junction's rise within the limit (1 when it does not rise into forward bias).
inline double stepScale (double volts, double rise)
{
    if (rise > maxForwardRiseVolts && volts + rise > forwardBiasVolts)
        return maxForwardRiseVolts / rise;
    return 1.0;
}

// Relative convergence on junction voltages, which makes every current converge relatively too; the floor of
// 1e-14 V sits just above the rounding noise of the loop equations, whose terms reach the supply voltage.
inline bool converged (double value, double step) { return std::abs (step) <= 1e-14 * std::max (std::abs (value), 1.0); }
} // namespace NewtonLimits
