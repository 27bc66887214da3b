/*
 * Expands the bilinear substitution term by term: each p[i] s^i becomes p[i] (2fs)^i (1 - z^-1)^i
 * (1 + z^-1)^(order-i), whose z^-k coefficient convolves two binomial rows.
 */
#include "dsp/BilinearTransform.h"

#include <algorithm>

namespace
{
double factorial (int n)
{
    double result = 1.0;
    for (int i = 2; i <= n; ++i)
        result *= (double)i;
    return result;
}

double binomial (int n, int r) { return factorial (n) / (factorial (r) * factorial (n - r)); }

// Square-and-multiply, so the cost grows with the exponent's bit count.
double power (double base, int exponent)
{
    double result = 1.0;
    while (exponent > 0)
    {
        if ((exponent & 1) != 0)
            result *= base;
        base *= base;
        exponent >>= 1;
    }
    return result;
}
} // namespace

double bilinearCoefficient (const double* p, int order, int k, double sampleRate)
{
    const double twoFs = 2.0 * sampleRate;
    double result = 0.0;
    for (int i = 0; i <= order; ++i)
    {
        double inner = 0.0;
        // Bounds keep j <= i and k-j <= order-i. Order 1, k 1: i=0 gives p0, i=1 gives -2fs p1, so
        // p0 - 2fs p1.
        for (int j = std::max (0, i + k - order); j <= std::min (i, k); ++j)
        {
            const double sign = (j & 1) != 0 ? -1.0 : 1.0;
            inner += sign * binomial (i, j) * binomial (order - i, k - j);
        }
        result += p[i] * power (twoFs, i) * inner;
    }
    return result;
}
