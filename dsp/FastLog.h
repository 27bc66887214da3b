#pragma once

#include "dsp/FastExp.h"

#include <cmath>
#include <cstring>

// Natural logarithm of two values at once, inlined: the exponent, a table entry for the mantissa to eight
// bits, and a short series for what is left. Within about 1e-16 of the result (absolutely, and
// relatively for arguments away from 1), for positive normal arguments; others go to the library.
namespace FastLog
{
using Lanes = FastExp::Lanes;

struct Table
{
    // For mantissas within 1 / 512 of 1 + j / 256: that middle, its reciprocal and logarithm. The middles
    // include 1 and 2, so that arguments on either side of 1 keep their small logarithms exact.
    double middle[257], perMiddle[257], logMiddle[257];

    Table()
    {
        for (int j = 0; j <= 256; ++j)
        {
            middle[j] = 1.0 + j / 256.0;
            perMiddle[j] = 1.0 / middle[j];
            logMiddle[j] = std::log (middle[j]);
        }
    }
};

inline const Table table;

[[gnu::always_inline]] inline Lanes log (Lanes x)
{
    using Bits = unsigned long long __attribute__ ((vector_size (16)));
    constexpr unsigned long long mantissaBits = (1ull << 52) - 1, exponentOfOne = 1023ull << 52;
    // ln 2 in two parts; the high part has 32 significant bits, so its product with an exponent is exact.
    constexpr double ln2High = 6.93147180369123816490e-01;
    constexpr double ln2Low = 1.90821492927058770002e-10;

    const Bits bits = (Bits)x;
    const Lanes mantissa = (Lanes) ((bits & mantissaBits) | exponentOfOne);
    // The top nine bits of the mantissa, rounded to eight.
    const Bits entry = (((bits >> 43) & 511u) + 1u) >> 1;
    // The biased exponent through a double: 2^52 + e as bits, less 2^52 + 1023.
    const Lanes exponent = (Lanes) ((bits >> 52) | (0x433ull << 52)) - (4503599627370496.0 + 1023.0);

    const Lanes middle = { table.middle[entry[0]], table.middle[entry[1]] };
    const Lanes perMiddle = { table.perMiddle[entry[0]], table.perMiddle[entry[1]] };
    const Lanes logMiddle = { table.logMiddle[entry[0]], table.logMiddle[entry[1]] };
    // Both in [1, 2) and within 1 / 512 of each other, so the difference is exact.
    const Lanes r = (mantissa - middle) * perMiddle;
    const Lanes r2 = r * r;
    const Lanes series = r - r2 * (0.5 - r * (1.0 / 3.0) + r2 * (0.25 - r * (1.0 / 5.0)));
    const Lanes result = (exponent * ln2High + logMiddle) + (exponent * ln2Low + series);
    return FastExp::withLibraryOutside ((x > 0x1p-1021) & (x < 0x1p1023), x, result, [] (double v) { return std::log (v); });
}
} // namespace FastLog
