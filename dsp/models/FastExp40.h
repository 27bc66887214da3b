#pragma once

#include "dsp/FastExp.h"
#include "dsp/FastLog.h"

#include <cmath>

// The VCA detector's junction law: (1 + 40 v / 4096)^4096, a fast form of exp(40 v) by twelve squarings.
// Below v = -102.4 the base would turn negative and the even power would blow up; the exponential it
// stands for is 0 there, so the base is clamped at 0.
inline double fastExp40 (double volts)
{
    double t = (volts * 40.0) * (1.0 / 4096.0) + 1.0;
    if (t <= 0.0)
        return 0.0;
    for (int i = 0; i < 12; ++i)
        t *= t;
    return t;
}

// fastExp40 on two values at once; the clamp makes a base below 0 give 0 as above.
inline double __attribute__ ((vector_size (16))) fastExp40Lanes (double __attribute__ ((vector_size (16))) volts)
{
    using Lanes = double __attribute__ ((vector_size (16)));
    const Lanes zero = { 0.0, 0.0 };
    // volts × 40 / 4096 equals volts × (5 / 512) bit for bit: both scalings by 8 and 1/4096 are exact.
    Lanes t = volts * (5.0 / 512.0) + 1.0;
    t = t > zero ? t : zero;
    for (int i = 0; i < 12; ++i)
        t *= t;
    return t;
}

// fastExp40Lanes and its derivative, 40 × base^4095 (the exact slope of the squared form; 0 where the
// base is clamped). The division by the base runs beside the squarings.
inline double __attribute__ ((vector_size (16))) fastExp40Lanes (double __attribute__ ((vector_size (16))) volts,
                                                                 double __attribute__ ((vector_size (16)))& slopePerVolt)
{
    using Lanes = double __attribute__ ((vector_size (16)));
    const Lanes zero = { 0.0, 0.0 };
    Lanes t = volts * (5.0 / 512.0) + 1.0;
    t = t > zero ? t : zero;
    const Lanes perBase = t > zero ? 40.0 / t : zero;
    Lanes power = t;
    for (int i = 0; i < 12; ++i)
        power *= power;
    slopePerVolt = power * perBase;
    return power;
}

// (scale × fastExp40 (volts))^exponent on two values at once, through logarithms: one log and one exp in
// place of twelve squarings and a pow, equal to within rounding (about 1e-13 relative with the inlined
// logarithm and exponential), finite where the power itself would overflow, and 0 where the base is.
[[gnu::always_inline]] inline double __attribute__ ((vector_size (16)))
    powerOfScaledFastExp40Lanes (double scale, double __attribute__ ((vector_size (16))) volts, double exponent)
{
    using Lanes = double __attribute__ ((vector_size (16)));
    const Lanes t = (volts * 40.0) * (1.0 / 4096.0) + 1.0;
    const Lanes zero = { 0.0, 0.0 }, one = { 1.0, 1.0 };
    const Lanes power = FastExp::exp (exponent * (std::log (scale) + 4096.0 * FastLog::log (t > zero ? t : one)));
    return t > zero ? power : zero;
}
