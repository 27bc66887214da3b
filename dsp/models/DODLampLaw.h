#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// The light-dependent resistor's fitted law, its resistance in ohms for a lamp current I in amps:
// exponential while the lamp is dim, 999837.280601 exp (-11766.7068506 I), and a saturating law once
// it glows, 0.111140925425 / (1 - 1.00000387486 exp (-0.025328226669 I)). The detector's next step
// waits for it, so both branches are written for a short chain of dependent operations.
namespace DODLampLaw
{
constexpr double glowAmps = 1.9818e-4;
constexpr double dimOhms = 999837.280601;
constexpr double dimPerAmp = 11766.7068506;
constexpr double glowOhms = 0.111140925425;
constexpr double glowScale = 1.00000387486;
constexpr double glowPerAmp = 0.025328226669;

// dimOhms exp (-j / 256) for j = 0 to 1023. The dim branch's exponents reach down to -2.34 (j = 597);
// the rest lets the index be masked to the table's size instead of checked.
struct DimTable
{
    double ohms[1024];

    DimTable()
    {
        for (int j = 0; j < 1024; ++j)
            ohms[j] = dimOhms * std::exp (-j / 256.0);
    }
};

inline const DimTable dimTable;

inline double ohms (double lampAmps)
{
    if (lampAmps < glowAmps)
    {
        // A current below 0 never comes from the lamp-driver table; the library covers it all the same.
        if (!(lampAmps >= 0.0))
            return dimOhms * std::exp (-dimPerAmp * lampAmps);
        // exp (x) = exp (-j / 256) exp (u / 256), j = round (-256 x), u = 256 x + j. Scaling by 256 is
        // exact (so 256 x is the same product whether the 256 goes with x or with the constant) and so is
        // the sum (its terms lie within a factor of 2), so |u| <= 1/2 and the series to the fifth power is
        // exact to the last place. Adding 1.5 * 2^52 rounds to an integer in the low bits.
        constexpr double shifter = 6755399441055744.0;
        const double scaledExponent = lampAmps * (-dimPerAmp * 256.0);
        const double shifted = shifter - scaledExponent;
        std::int64_t bits;
        std::memcpy (&bits, &shifted, sizeof bits);
        const double u = scaledExponent + (shifted - shifter);
        const double u2 = u * u;
        const double series = (1.0 + u * (1.0 / 256.0) + u2 * (1.0 / 131072.0 + u * (1.0 / 100663296.0)))
            + (u2 * u2) * (1.0 / 103079215104.0 + u * (1.0 / 131941395333120.0));
        return dimTable.ohms[bits & 1023] * series;
    }
    // 1 - s exp (x) = (1 - s) - s x (1 + x/2 + x^2/6 + x^3/24), with x no larger than 4.2e-5 in size
    // for any current the lamp driver gives, so the series is exact to the last place and the small
    // difference loses no digits to the cancellation that 1 - s exp (x) would suffer.
    const double x = -glowPerAmp * lampAmps;
    const double series = (1.0 + 0.5 * x) + (x * x) * (1.0 / 6.0 + x * (1.0 / 24.0));
    return glowOhms / ((1.0 - glowScale) - (glowScale * x) * series);
}
} // namespace DODLampLaw
