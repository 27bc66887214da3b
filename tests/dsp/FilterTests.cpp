/*
 * Tests the shared filter building blocks: the one-pole low-pass and its variant that keeps a
 * captured state, the one-pole high-pass, the bilinear coefficient helper, and two second-order
 * sections, one with fixed coefficients and one that glides between them. The magnitude tests
 * compare measured gains with analog prototypes evaluated at the bilinear-warped frequency, so
 * close agreement also checks the transform itself. The other tests pin down state rules: what a
 * newly built filter outputs, what clearState, captureState and reset leave behind, how long a
 * glide takes, and that decaying tails never become subnormal.
 */
#include "dsp/BilinearTransform.h"
#include "dsp/OnePole.h"
#include "dsp/OnePoleHighpass.h"
#include "dsp/SZBase.h"
#include "tests/dsp/ResponseMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
using ResponseMeasure::pi;

TEST (Filters, InitialisedFiltersPassThroughOrSilence)
{
    // Newly built low-pass and high-pass filters pass input unchanged, but the second-order
    // section outputs zero until it is given coefficients.
    OnePole lowpass;
    lowpass.reset();
    OnePoleHighpass highpass;
    SZBase2s section;
    const double inputs[] = { 1.0, -0.5, 0.25, 3.0, -7.0, 1e-3 };
    for (double x : inputs)
    {
        // l and r carry opposite signs to confirm the stereo path keeps the channels apart.
        double a = x, b = x, c = x, l = x, r = -x;
        lowpass.processMono (a);
        highpass.processMono (b);
        section.processMono (c);
        EXPECT_EQ (a, x);
        EXPECT_EQ (b, x);
        EXPECT_EQ (c, 0.0);
        highpass.processStereo (l, r);
        EXPECT_EQ (l, x);
        EXPECT_EQ (r, -x);
    }
}

TEST (Filters, OnePoleStepResponseIsOneMinusPowersOfThePole)
{
    struct Case
    {
        float rate, cutoff;
    };
    for (auto [rate, cutoff] : { Case { 88200.0f, 1000.0f }, Case { 44100.0f, 10.0f }, Case { 96000.0f, 15000.0f } })
    {
        OnePole filter;
        filter.setSampleRate (rate);
        filter.reset();
        filter.setCutoff (cutoff);
        // The pole is c = exp (-2π fc / fs), so the step response after n + 1 samples is 1 -
        // c^(n+1).
        const double c = std::exp (-2.0 * pi * cutoff / rate);
        for (int n = 0; n < 200; ++n)
        {
            // Both channels get a constant step; the right channel at -2 checks scaling and sign.
            double l = 1.0, r = -2.0;
            filter.processStereo (l, r);
            EXPECT_NEAR (l, 1.0 - std::pow (c, n + 1), 1e-12) << rate << " " << cutoff << " " << n;
            EXPECT_NEAR (r, -2.0 * (1.0 - std::pow (c, n + 1)), 2e-12);
        }
    }

    OnePole filter;
    filter.setSampleRate (88200.0f);
    filter.reset();
    filter.setCutoff (1000.0f);
    // At 88200 Hz and 1 kHz, c = exp (-2π · 1000 / 88200) ≈ 0.93124, stored as a1 = -c, and the
    // first output of a unit step is 1 - c ≈ 0.06876.
    EXPECT_NEAR (-filter.getA1(), 0.931240, 1e-6);
    double x = 1.0;
    filter.processMono (x);
    EXPECT_NEAR (x, 0.068760, 1e-6);
}

TEST (Filters, OnePoleV2ClearsToTheCapturedMemory)
{
    OnePoleV2 filter;
    filter.reset();
    filter.setCutoff (100.0f);
    double l = 1.0, r = 2.0;
    filter.processStereo (l, r);
    // After one step from zero memory, this output is what the filter holds and feeds back.
    const double capturedLeft = l, capturedRight = r;

    // clearState without a prior captureState zeroes the memory.
    filter.clearState();
    double probe = 0.0;
    filter.processMono (probe);
    EXPECT_EQ (probe, 0.0) << "before any capture the memory clears to zero";

    l = 1.0, r = 2.0;
    filter.processStereo (l, r);
    // The state captured here equals the first run's, because both runs started from zero memory
    // with the same inputs.
    filter.captureState();
    // Ten more samples move the state away from the captured value.
    for (int i = 0; i < 10; ++i)
    {
        double a = 5.0, b = 5.0;
        filter.processStereo (a, b);
    }
    filter.clearState();
    double zl = 0.0, zr = 0.0;
    filter.processStereo (zl, zr);
    // With zero input the output is only the feedback term -a1 times the restored memory, which
    // shows that the memory equals the captured output.
    EXPECT_DOUBLE_EQ (zl, -filter.getA1() * capturedLeft);
    EXPECT_DOUBLE_EQ (zr, -filter.getA1() * capturedRight);
}

TEST (Filters, HighpassMagnitudeFollowsTheWarpedFirstOrderResponse)
{
    const double rate = 48000.0;
    for (double cutoff : { 3.3862753, 100.0, 1000.0 })
        for (double hz : { 10.0, 100.0, 1000.0, 6000.0, 12000.0 })
        {
            OnePoleHighpass filter;
            filter.setSampleRate ((float)rate);
            filter.setCutoff ((float)cutoff);
            const auto gain = ResponseMeasure::gainAt (
                [&] (double x)
                {
                    filter.processMono (x);
                    return x;
                },
                hz, rate, 200000);
            // g uses the cutoff rounded to float, as the filter receives it through setCutoff, so
            // the expected response matches the stored coefficient.
            const double t = std::tan (pi * hz / rate), g = std::tan (pi * (float)cutoff / rate);
            // The warped first-order high-pass magnitude t / sqrt (t² + g²) equals 1/√2 where hz
            // equals the cutoff.
            EXPECT_NEAR (std::abs (gain), t / std::sqrt (t * t + g * g), 1e-4) << cutoff << " " << hz;
        }
}

TEST (Filters, BilinearCoefficientsOfMonomials)
{
    const double rate = 48000.0, f2 = 2.0 * rate;
    struct Case
    {
        std::vector<double> p;
        std::vector<double> expected;
    };
    // Each case lists analog coefficients from s^0 upward, then the digital coefficients after
    // substituting s = 2 fs (1 - z^-1) / (1 + z^-1) and multiplying through by (1 + z^-1)^order. A
    // constant therefore gives a binomial row such as 1, 2, 1, and s gives f2 (1 - z^-2).
    const Case cases[] = {
        { { 1, 0, 0 }, { 1, 2, 1 } },
        { { 0, 1, 0 }, { f2, 0, -f2 } },
        { { 0, 0, 1 }, { f2 * f2, -2 * f2 * f2, f2 * f2 } },
        { { 0, 0, 0, 1 }, { f2 * f2 * f2, -3 * f2 * f2 * f2, 3 * f2 * f2 * f2, -f2 * f2 * f2 } },
        { { 1, 0, 0, 0 }, { 1, 3, 3, 1 } },
        { { 2, 3e-4, 5e-9 }, { 2 + 3e-4 * f2 + 5e-9 * f2 * f2, 4 - 10e-9 * f2 * f2, 2 - 3e-4 * f2 + 5e-9 * f2 * f2 } },
    };
    for (const auto& c : cases)
    {
        const int order = (int)c.p.size() - 1;
        // Relative tolerance for coefficients larger than 1 in magnitude, absolute 1e-12 below
        // that.
        for (int k = 0; k <= order; ++k)
            EXPECT_NEAR (bilinearCoefficient (c.p.data(), order, k, rate), c.expected[(size_t)k],
                         1e-12 * std::max (1.0, std::abs (c.expected[(size_t)k])))
                << order << " " << k;
    }
}

// H(s) = w0^2 / (s^2 + s w0 / Q + w0^2), evaluated where the bilinear transform maps hz.
std::complex<double> analogResonantLowpass (double w0, double q, double hz, double rate)
{
    const std::complex<double> s (0.0, 2.0 * rate * std::tan (pi * hz / rate));
    return w0 * w0 / (s * s + s * w0 / q + w0 * w0);
}

TEST (Filters, SecondOrderSectionMatchesTheTransformedPrototype)
{
    // A 2 kHz resonant low-pass with Q = 2, given as polynomials from the s^0 term upward.
    const double rate = 88200.0, w0 = 2.0 * pi * 2000.0, q = 2.0;
    const double denominator[] = { w0 * w0, w0 / q, 1.0 };
    const double numerator[] = { w0 * w0, 0.0, 0.0 };
    for (double hz : { 0.0, 500.0, 2000.0, 4000.0, 20000.0 })
    {
        SZBase2s fixed;
        SZBase2x gliding;
        fixed.setSampleRate ((float)rate);
        gliding.setSampleRate ((float)rate);
        fixed.setAnalogCoefficients (denominator, numerator);
        gliding.setAnalogCoefficients (denominator, numerator);
        const double expected = std::abs (analogResonantLowpass (w0, q, hz, rate));
        // A sine cannot measure 0 Hz, so a constant input is held for 5000 samples and the output
        // must reach the DC gain of 1.
        if (hz == 0.0)
        {
            double x = 0.0;
            for (int i = 0; i < 5000; ++i)
            {
                x = 1.0;
                fixed.processMono (x);
            }
            EXPECT_NEAR (x, 1.0, 1e-9);
            continue;
        }
        const auto fixedGain = ResponseMeasure::gainAt (
            [&] (double x)
            {
                fixed.processMono (x);
                return x;
            },
            hz, rate);
        const auto glidingGain = ResponseMeasure::gainAt (
            [&] (double x)
            {
                // The gliding section is exercised only through processStereo; r is a throwaway
                // right channel.
                double r = x;
                gliding.processStereo (x, r);
                return x;
            },
            hz, rate);
        EXPECT_NEAR (std::abs (fixedGain), expected, 1e-3 * expected) << hz;
        EXPECT_NEAR (std::abs (glidingGain), expected, 1e-3 * expected) << hz;
    }
}

TEST (Filters, GlideAppliesTheFirstPrototypeAtOnceAndGlidesLater)
{
    SZBase2x section;
    // The glide length follows rampLengthForRate: 2048 at the default 44100 Hz and 4096 at 88200
    // Hz.
    EXPECT_EQ (section.getGlideLength(), 2048);
    section.setSampleRate (88200.0f);
    EXPECT_EQ (section.getGlideLength(), 4096);
    section.reset();

    const double denA[] = { 1.0, 1e-4, 1e-9 }, numA[] = { 0.0, 1e-4, 0.0 };
    const double denB[] = { 1.0, 3e-4, 2e-9 }, numB[] = { 0.0, 5e-4, 1e-9 };
    section.setAnalogCoefficients (denA, numA);
    // The first prototype after reset applies immediately, so current equals target.
    const auto first = section.getCurrent();
    EXPECT_EQ (first.b0, section.getTarget().b0);
    EXPECT_EQ (first.a1, section.getTarget().a1);

    // The first sample after the prototype already runs on it.
    double x = 1.0;
    // With zero state, a unit impulse yields b0 as the first output.
    section.processMono (x);
    EXPECT_DOUBLE_EQ (x, first.b0);

    section.setAnalogCoefficients (denB, numB);
    const auto target = section.getTarget();
    // Coefficients move linearly from first to target over 4096 samples, a quarter of the way at n
    // = 1024.
    for (int n = 1; n <= 4096; ++n)
    {
        double l = 0.0, r = 0.0;
        section.processStereo (l, r);
        if (n == 1024 || n == 2048 || n == 4095)
        {
            const double share = n / 4096.0;
            EXPECT_NEAR (section.getCurrent().a1, first.a1 + share * (target.a1 - first.a1), 1e-12) << n;
            EXPECT_NEAR (section.getCurrent().b0, first.b0 + share * (target.b0 - first.b0), 1e-12) << n;
            EXPECT_TRUE (section.isGliding());
        }
    }
    // After 4096 steps the glide has ended.
    EXPECT_FALSE (section.isGliding());
    const auto reached = section.getCurrent();
    // Compared within 1e-12 rather than exactly, because the coefficients are accumulated step by
    // step.
    EXPECT_NEAR (reached.a1, target.a1, 1e-12);
    EXPECT_NEAR (reached.b1, target.b1, 1e-12);
    for (int n = 0; n < 100; ++n)
        section.processMono (x);
    EXPECT_EQ (section.getCurrent().a1, reached.a1) << "the glide stops where the accumulation left it";
    EXPECT_EQ (section.getCurrent().b2, reached.b2);

    // After reset, the next prototype again applies at once, with no glide from the previous one.
    section.reset();
    section.setAnalogCoefficients (denB, numB);
    EXPECT_EQ (section.getCurrent().b0, section.getTarget().b0) << "reset makes the next prototype apply at once";
}

TEST (Filters, ResetEqualsClearStateThenInitCoefficients)
{
    // Both sections run the same ten samples so that their states differ from a fresh state before
    // they are reset in two different ways.
    SZBase2s a, b;
    const double den[] = { 1.0, 1e-4, 1e-9 }, num[] = { 1.0, 0.0, 0.0 };
    a.setAnalogCoefficients (den, num);
    b.setAnalogCoefficients (den, num);
    for (int i = 0; i < 10; ++i)
    {
        double x = 1.0, y = 1.0;
        a.processMono (x);
        b.processMono (y);
    }
    a.reset();
    b.clearState();
    b.initCoefficients();
    a.setAnalogCoefficients (den, num);
    b.setAnalogCoefficients (den, num);
    // Exact equality shows that reset behaves like clearState followed by initCoefficients.
    for (int i = 0; i < 10; ++i)
    {
        double x = 0.5, y = 0.5;
        a.processMono (x);
        b.processMono (y);
        EXPECT_EQ (x, y);
    }
}

TEST (Filters, DecayingSectionNeverGoesSubnormal)
{
    // The slow pole decays by about 0.88 per sample: unflushed, the tail would pass through the
    // subnormal range within a few thousand samples.
    SZBase2s section;
    // A single impulse followed by zeros leaves only the decaying tail.
    section.setSampleRate (88200.0f);
    const double den[] = { 1.0, 1e-4, 1e-9 }, num[] = { 1.0, 0.0, 0.0 };
    section.setAnalogCoefficients (den, num);
    double x = 1.0;
    section.processMono (x);
    for (int i = 0; i < 20000; ++i)
    {
        x = 0.0;
        section.processMono (x);
        ASSERT_NE (std::fpclassify (x), FP_SUBNORMAL) << i;
    }
    // After 20000 samples the tail must be below 1e-30, without passing through a subnormal value
    // on the way.
    EXPECT_LT (std::abs (x), 1e-30);
}
} // namespace
