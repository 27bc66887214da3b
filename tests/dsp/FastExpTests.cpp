#include "dsp/FastExp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
TEST (FastExp, AgreesWithTheLibraryWithinTwoUnitsInTheLastPlace)
{
    std::mt19937_64 random (3);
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
        EXPECT_LT (worst, 2.0 * std::numeric_limits<double>::epsilon()) << from << " " << to;
    }
    EXPECT_EQ (FastExp::exp (0.0), 1.0);
    EXPECT_EQ (FastExp::exp (800.0), std::exp (800.0));
    EXPECT_EQ (FastExp::exp (-800.0), 0.0);
    EXPECT_TRUE (std::isnan (FastExp::exp (std::nan (""))));
}
} // namespace
