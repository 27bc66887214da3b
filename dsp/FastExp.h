#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// exp (x) within two units in the last place, inlined: 2^(k / 256) from a table times a short
// polynomial of the remainder. The circuits' Newton solvers call it several times per sample.
namespace FastExp
{
struct Table
{
    double twoToThe[256];

    Table()
    {
        for (int j = 0; j < 256; ++j)
            twoToThe[j] = std::exp2 ((double)j / 256.0);
    }
};

inline const Table table;

inline double exp (double x)
{
    // Outside this range (and for NaN) the scaling below would leave the normal numbers.
    if (!(std::abs (x) < 700.0))
        return std::exp (x);

    constexpr double stepsPerNeper = 256.0 / 0.6931471805599453;
    // ln 2 / 256 in two parts; the high part has 32 significant bits, so k * high is exact.
    constexpr double stepHigh = 6.93147180369123816490e-01 / 256.0;
    constexpr double stepLow = 1.90821492927058770002e-10 / 256.0;
    // Adding 1.5 * 2^52 rounds to an integer and leaves it in the low bits.
    constexpr double shifter = 6755399441055744.0;

    const double shifted = x * stepsPerNeper + shifter;
    std::int64_t bits;
    std::memcpy (&bits, &shifted, sizeof bits);
    const double k = shifted - shifter;
    const double r = (x - k * stepHigh) - k * stepLow;
    const auto steps = (std::int64_t) (std::int32_t)bits;

    const double r2 = r * r;
    const double polynomial = 1.0 + r + r2 * (0.5 + r * (1.0 / 6.0) + r2 * (1.0 / 24.0 + r * (1.0 / 120.0)));

    std::int64_t scaleBits;
    std::memcpy (&scaleBits, &table.twoToThe[steps & 255], sizeof scaleBits);
    scaleBits += (steps >> 8) * (std::int64_t (1) << 52);
    double scaled;
    std::memcpy (&scaled, &scaleBits, sizeof scaled);
    return scaled * polynomial;
}

using Lanes = double __attribute__ ((vector_size (16)));
using LaneMask = long long __attribute__ ((vector_size (16)));

// The lanes a fast form's range leaves out take the library's value (a rare branch).
template <class Library> [[gnu::always_inline]] inline Lanes withLibraryOutside (LaneMask inRange, Lanes x, Lanes fast, Library library)
{
    if (!(inRange[0] & inRange[1]))
        for (int lane = 0; lane < 2; ++lane)
            if (!inRange[lane])
                fast[lane] = library (x[lane]);
    return fast;
}

// exp on two values at once, each lane bit for bit what exp above returns for it: the same operations
// in vector registers, with the two table reads done one by one.
[[gnu::always_inline]] inline Lanes exp (Lanes x)
{
    using Bits = unsigned long long __attribute__ ((vector_size (16)));
    constexpr double stepsPerNeper = 256.0 / 0.6931471805599453;
    constexpr double stepHigh = 6.93147180369123816490e-01 / 256.0;
    constexpr double stepLow = 1.90821492927058770002e-10 / 256.0;
    constexpr double shifter = 6755399441055744.0;
    // 1.5 * 2^52 as bits: below 2^51 in size, an integer k added to it lands in the low bits as k itself.
    constexpr unsigned long long shifterBits = 0x4338000000000000ull;

    const Lanes shifted = x * stepsPerNeper + shifter;
    const Lanes k = shifted - shifter;
    const Lanes r = (x - k * stepHigh) - k * stepLow;
    // The step count, two's complement in 64 bits; its low byte picks the table entry, the rest the power of two.
    const Bits steps = (Bits)shifted - shifterBits;
    const Bits entry = steps & 255u;

    const Lanes r2 = r * r;
    const Lanes polynomial = 1.0 + r + r2 * (0.5 + r * (1.0 / 6.0) + r2 * (1.0 / 24.0 + r * (1.0 / 120.0)));

    Bits tableBits;
    std::memcpy (&tableBits[0], &table.twoToThe[entry[0]], sizeof (double));
    std::memcpy (&tableBits[1], &table.twoToThe[entry[1]], sizeof (double));
    const Lanes scaled = (Lanes) (tableBits + ((steps - entry) << 44));
    return withLibraryOutside ((x < 700.0) & (x > -700.0), x, scaled * polynomial, [] (double v) { return std::exp (v); });
}
} // namespace FastExp
