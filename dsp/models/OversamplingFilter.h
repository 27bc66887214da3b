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

// One channel's filter in its plain form: input and output histories, x[n-k] and y[n-k] at index k.
struct OversamplingFilter
{
    double in[9] {};
    double out[9] {};

    void clear() { *this = {}; }

    // Always inlined: in a large translation unit the compiler's growth limits could otherwise leave it a
    // call per sample, which would make the reference frame the benchmarks compare against slower.
    [[gnu::always_inline]] double step (double x)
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

// The four filters of a 2x frame (up and down, left and right) in their plain form, one after the other.
struct PlainOversampler
{
    OversamplingFilter upLeft, upRight, downLeft, downRight;

    void clear() { *this = {}; }

    // A frame's first sub-sample carries the input, the second a zero.
    void upStereo (double left, double right, double& upL, double& upR)
    {
        upL = upLeft.step (left);
        upR = upRight.step (right);
    }
    void upStereoZero (double& upL, double& upR)
    {
        upL = upLeft.step (0.0);
        upR = upRight.step (0.0);
    }
    void downStereo (double& left, double& right)
    {
        left = downLeft.step (left);
        right = downRight.step (right);
    }
    double upMono (double x) { return upLeft.step (x); }
    double upMonoZero() { return upLeft.step (0.0); }
    double downMono (double x) { return downLeft.step (x); }
};

// The same four filters, each computing exactly what OversamplingFilter computes (same operations in
// the same order, so bit for bit), made cheaper in two ways: the two channels share the lanes of one
// vector register, and the up-sampler skips its taps on the inserted zeros. Its input alternates
// sample, zero, so on a sample step the odd taps hold zeros and on a zero step the even ones do;
// adding a zero product changes no sum.
struct VectorOversampler
{
    using Lanes = double __attribute__ ((vector_size (16)));

    // Newest first: the up-sampler's last four non-zero inputs and last eight outputs; the down-sampler's
    // last eight inputs and outputs.
    Lanes upIn[4] {};
    Lanes upOut[8] {};
    Lanes downIn[8] {};
    Lanes downOut[8] {};

    void clear() { *this = {}; }

    static Lanes feedback (Lanes sum, const Lanes* out)
    {
        using namespace OversamplingCoefficients;
        Lanes y = sum - a[1] * out[0] - a[2] * out[1] - a[3] * out[2] - a[4] * out[3] - a[5] * out[4] - a[6] * out[5] - a[7] * out[6]
            - a[8] * out[7];
        y += 1.0e-20;
        y -= 1.0e-20;
        return y;
    }

    static void push (Lanes* history, int last, Lanes value)
    {
        for (int k = last; k > 0; --k)
            history[k] = history[k - 1];
        history[0] = value;
    }

    Lanes upSample (Lanes x)
    {
        using namespace OversamplingCoefficients;
        // x[n-2k] is upIn[k-1]; the odd taps see zeros.
        const Lanes sum = b[0] * (x + upIn[3]) + b[2] * (upIn[0] + upIn[2]) + b[4] * upIn[1];
        const Lanes y = feedback (sum, upOut);
        push (upIn, 3, x);
        push (upOut, 7, y);
        return y;
    }

    Lanes upZero()
    {
        using namespace OversamplingCoefficients;
        // x[n-1], x[n-3], x[n-5], x[n-7] are upIn[0] to upIn[3]; the even taps see zeros.
        const Lanes sum = b[1] * (upIn[0] + upIn[3]) + b[3] * (upIn[1] + upIn[2]);
        const Lanes y = feedback (sum, upOut);
        push (upOut, 7, y);
        return y;
    }

    Lanes down (Lanes x)
    {
        using namespace OversamplingCoefficients;
        const Lanes sum = b[0] * (x + downIn[7]) + b[1] * (downIn[0] + downIn[6]) + b[2] * (downIn[1] + downIn[5])
            + b[3] * (downIn[2] + downIn[4]) + b[4] * downIn[3];
        const Lanes y = feedback (sum, downOut);
        push (downIn, 7, x);
        push (downOut, 7, y);
        return y;
    }

    void upStereo (double left, double right, double& upL, double& upR)
    {
        const Lanes y = upSample (Lanes { left, right });
        upL = y[0];
        upR = y[1];
    }
    void upStereoZero (double& upL, double& upR)
    {
        const Lanes y = upZero();
        upL = y[0];
        upR = y[1];
    }
    void downStereo (double& left, double& right)
    {
        const Lanes y = down (Lanes { left, right });
        left = y[0];
        right = y[1];
    }

    // Mono runs the left lane alone, in scalars, so the right lane's histories stay as they are.
    double upMono (double x)
    {
        using namespace OversamplingCoefficients;
        const double sum = b[0] * (x + upIn[3][0]) + b[2] * (upIn[0][0] + upIn[2][0]) + b[4] * upIn[1][0];
        const double y = monoFeedback (sum, upOut);
        pushLeft (upIn, 3, x);
        pushLeft (upOut, 7, y);
        return y;
    }

    double upMonoZero()
    {
        using namespace OversamplingCoefficients;
        const double sum = b[1] * (upIn[0][0] + upIn[3][0]) + b[3] * (upIn[1][0] + upIn[2][0]);
        const double y = monoFeedback (sum, upOut);
        pushLeft (upOut, 7, y);
        return y;
    }

    double downMono (double x)
    {
        using namespace OversamplingCoefficients;
        const double sum = b[0] * (x + downIn[7][0]) + b[1] * (downIn[0][0] + downIn[6][0]) + b[2] * (downIn[1][0] + downIn[5][0])
            + b[3] * (downIn[2][0] + downIn[4][0]) + b[4] * downIn[3][0];
        const double y = monoFeedback (sum, downOut);
        pushLeft (downIn, 7, x);
        pushLeft (downOut, 7, y);
        return y;
    }

private:
    static double monoFeedback (double sum, const Lanes* out)
    {
        using namespace OversamplingCoefficients;
        double y = sum - a[1] * out[0][0] - a[2] * out[1][0] - a[3] * out[2][0] - a[4] * out[3][0] - a[5] * out[4][0] - a[6] * out[5][0]
            - a[7] * out[6][0] - a[8] * out[7][0];
        y += 1.0e-20;
        y -= 1.0e-20;
        return y;
    }

    static void pushLeft (Lanes* history, int last, double value)
    {
        for (int k = last; k > 0; --k)
            history[k][0] = history[k - 1][0];
        history[0][0] = value;
    }
};
