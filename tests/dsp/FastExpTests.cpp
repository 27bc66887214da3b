/*
 * Checks FastExp and FastLog against the standard library: random samples over several ranges
 * bound the relative and absolute error, fixed edge inputs (zero, overflow, underflow, infinities,
 * NaN, subnormals) must give the library's result, and the two-lane forms are checked lane by
 * lane.
 */
#include "dsp/FastExp.h"
#include "dsp/FastLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
TEST (FastExp, AgreesWithTheLibraryWithinTwoUnitsInTheLastPlace)
{
    std::mt19937_64 random (3);
    // The ranges reach from tiny arguments, where the result is near 1, to ±699, just inside where
    // exp of a double overflows or underflows.
    for (auto [from, to] : { std::pair { -1.0, 1.0 }, std::pair { -30.0, 30.0 }, std::pair { -699.0, 699.0 }, std::pair { -1e-9, 1e-9 } })
    {
        std::uniform_real_distribution<double> range (from, to);
        double worst = 0.0;
        for (int i = 0; i < 200000; ++i)
        {
            const double x = range (random);
            const double expected = std::exp (x);
            worst = std::max (worst, std::abs (FastExp::exp (x) - expected) / expected);
        }
        // The error is relative, so the bound of two epsilons is the same whether the result is
        // tiny or huge.
        EXPECT_LT (worst, 2.0 * std::numeric_limits<double>::epsilon()) << from << " " << to;
    }
    EXPECT_EQ (FastExp::exp (0.0), 1.0);
    EXPECT_EQ (FastExp::exp (800.0), std::exp (800.0));
    EXPECT_EQ (FastExp::exp (-800.0), 0.0);
    EXPECT_TRUE (std::isnan (FastExp::exp (std::nan (""))));
}

// The two-lane form gives each lane exactly the one-value result, in range and out of it, whatever the
// other lane holds.
TEST (FastExp, LanesGiveTheOneValueResultBitForBit)
{
    std::mt19937_64 random (5);
    std::uniform_real_distribution<double> range (-720.0, 720.0);
    const double special[] = { 0.0, -0.0, 1e-300, 699.999, -699.999, 700.0, -700.0, 800.0, -800.0, HUGE_VAL, -HUGE_VAL, std::nan ("") };
    std::vector<double> values (std::begin (special), std::end (special));
    for (int i = 0; i < 100000; ++i)
        values.push_back (i % 2 == 0 ? range (random) : range (random) / 64.0);
    // Pairs overlap by one, so each value is tried in lane 0 and again in lane 1 beside a
    // different neighbour.
    for (size_t i = 0; i + 1 < values.size(); ++i)
    {
        const FastExp::Lanes pair = FastExp::exp (FastExp::Lanes { values[i], values[i + 1] });
        for (int lane = 0; lane < 2; ++lane)
        {
            const double one = FastExp::exp (values[i + (size_t)lane]);
            // NaN never equals itself, so a NaN result is matched by kind, not by value.
            if (std::isnan (one))
                ASSERT_TRUE (std::isnan (pair[lane])) << values[i + (size_t)lane];
            else
                ASSERT_EQ (pair[lane], one) << values[i + (size_t)lane];
        }
    }
}

// Absolutely within a few 1e-16 everywhere, and relatively so away from 1; what the library gives outside the
// normal positive range.
TEST (FastLog, AgreesWithTheLibrary)
{
    std::mt19937_64 random (11);
    for (auto [from, to] : { std::pair { 0.5, 2.0 }, std::pair { 0.98, 1.02 }, std::pair { 1e-12, 1e12 }, std::pair { 1e-300, 1e300 } })
    {
        // Sampling the logarithm uniformly spreads points evenly over decades: 1e-300..1e300 gets
        // as many values near 1e-200 as near 1e200.
        std::uniform_real_distribution<double> range (std::log (from), std::log (to));
        double worstAbsolute = 0.0, worstRelative = 0.0;
        for (int i = 0; i < 100000; ++i)
        {
            const double a = std::exp (range (random)), b = std::exp (range (random));
            const FastLog::Lanes fast = FastLog::log (FastLog::Lanes { a, b });
            for (auto [x, y] : { std::pair { a, fast[0] }, std::pair { b, fast[1] } })
            {
                const long double exact = std::log ((long double)x);
                worstAbsolute = std::max (worstAbsolute, (double)std::abs (y - exact));
                // Relative error is skipped near 1, where the exact logarithm approaches 0 and any
                // rounding becomes a huge ratio.
                if (std::abs (exact) > 0.1L)
                    worstRelative = std::max (worstRelative, (double)std::abs ((y - exact) / exact));
            }
        }
        // The absolute bound grows with the result's size: 2.5e-16 for 0.5..2, about 1.7e-13 for
        // 1e-300..1e300, where log (1e300) ≈ 691.
        EXPECT_LT (worstAbsolute, 2.5e-16 * std::max (1.0, std::abs (std::log (to)))) << from << " " << to;
        EXPECT_LT (worstRelative, 3.0 * std::numeric_limits<double>::epsilon()) << from << " " << to;
    }
    // 0x1p-1030 is below the smallest normal double, so the subnormal input must match the library
    // exactly.
    const FastLog::Lanes edges = FastLog::log (FastLog::Lanes { 1.0, 0x1p-1030 });
    EXPECT_EQ (edges[0], 0.0);
    EXPECT_EQ (edges[1], std::log (0x1p-1030));
    for (double odd : { 0.0, -1.0, HUGE_VAL, std::nan ("") })
    {
        // The odd input sits in lane 0 and 2.0 in lane 1, which must come out exactly as if both
        // lanes held 2.0.
        const FastLog::Lanes v = FastLog::log (FastLog::Lanes { odd, 2.0 });
        EXPECT_TRUE (std::isnan (v[0]) ? std::isnan (std::log (odd)) : v[0] == std::log (odd)) << odd;
        EXPECT_EQ (v[1], FastLog::log (FastLog::Lanes { 2.0, 2.0 })[0]);
    }
}
} // namespace
