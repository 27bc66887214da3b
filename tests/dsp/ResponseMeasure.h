#pragma once

#include <cmath>
#include <complex>
#include <functional>

namespace ResponseMeasure
{
constexpr double pi = 3.141592653589793;

// Steady-state complex gain of a per-sample process at frequency hz: a cosine runs long enough to
// settle, then one DFT bin over whole periods gives amplitude and phase.
inline std::complex<double> gainAt (const std::function<double (double)>& process, double hz, double rate, int settle = 20000,
                                    int periods = 100)
{
    const double w = 2.0 * pi * hz / rate;
    const int length = (int)std::lround (periods * rate / hz);
    for (int n = 0; n < settle; ++n)
        process (std::cos (w * n));
    std::complex<double> sum;
    for (int n = settle; n < settle + length; ++n)
        sum += process (std::cos (w * n)) * std::polar (1.0, -w * n);
    return sum * (2.0 / length);
}
} // namespace ResponseMeasure
