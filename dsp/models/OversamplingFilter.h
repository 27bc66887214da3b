#pragma once

// Eighth-order elliptic low-pass at the oversampled rate: unity at 0 Hz, flat to 0.2 of the rate,
// at least 59 dB down from 0.25. Used for both up- and down-sampling; the numerator is symmetric.
namespace OversamplingCoefficients
{
constexpr double b[9] = { 0.0179811925752567, 0.0520184648868891, 0.111076083331042,  0.162692441967315, 0.186182187149753,
                          0.162692441967315,  0.111076083331042,  0.0520184648868891, 0.0179811925752567 };
constexpr double a[9] = { 1.0,
                          -1.87829739333524,
                          3.28029009339528,
                          -3.20117252326803,
                          2.63489105252041,
                          -1.42724211876421,
                          0.593608301928373,
                          -0.147910651653134,
                          0.0195517918473075 };
} // namespace OversamplingCoefficients

// One channel's filter: input and output histories, x[n-k] and y[n-k] at index k.
struct OversamplingFilter
{
    double in[9] {};
    double out[9] {};

    void clear() { *this = {}; }

    double step (double x)
    {
        using namespace OversamplingCoefficients;
        for (int k = 8; k > 0; --k)
        {
            in[k] = in[k - 1];
            out[k] = out[k - 1];
        }
        in[0] = x;
        double y = b[0] * (x + in[8]) + b[1] * (in[1] + in[7]) + b[2] * (in[2] + in[6]) + b[3] * (in[3] + in[5]) + b[4] * in[4]
            - a[1] * out[1] - a[2] * out[2] - a[3] * out[3] - a[4] * out[4] - a[5] * out[5] - a[6] * out[6] - a[7] * out[7] - a[8] * out[8];
        // Sends results too small to matter to exactly 0, away from the subnormal range.
        y += 1.0e-20;
        y -= 1.0e-20;
        out[0] = y;
        return y;
    }
};
