/*
 * Tests the shared oversampling and the model skeleton. One test measures the oversampling
 * filter's response against its elliptic design, and another checks that the vector oversampler
 * matches the plain one bit for bit. Through IdentityModel and LevelModel, the others cover
 * parameter slots and defaults, engage fades and level ramps at each rate class, the frozen
 * bypassed path, fade reversal, mono against stereo, passband gain, block sizes and when the link
 * flag is read. Responses come from ResponseMeasure::gainAt, and inputs are seeded noise, so every
 * run sees the same samples.
 */
#include "dsp/RampLength.h"
#include "dsp/models/OversamplingFilter.h"
#include "tests/dsp/ResponseMeasure.h"
#include "tests/dsp/TestModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// Uniform noise within ±amplitude from a fixed seed, so equal arguments give equal samples.
std::vector<float> noise (int n, unsigned seed, float amplitude = 0.5f)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    std::vector<float> v ((size_t)n);
    for (auto& x : v)
        x = distribution (generator);
    return v;
}

TEST (Oversampling, FilterResponseMatchesTheEllipticDesign)
{
    struct Case
    {
        double frequency; // share of the oversampled rate
        double expectedDb, toleranceDb;
    };
    // Rate 1.0 makes each frequency a fraction of the oversampled rate: 0.05 is flat, and the edge
    // falls from -0.031 dB at 0.2 to -10.42 dB at 0.22, with tolerances widening down the edge.
    const Case passBand[] = { { 0.05, 0.0, 0.001 }, { 0.2, -0.031, 0.01 }, { 0.21, -1.546, 0.05 }, { 0.22, -10.42, 0.2 } };
    for (const auto& c : passBand)
    {
        // A fresh filter per case, so no earlier tone's state remains.
        OversamplingFilter filter;
        const auto gain = ResponseMeasure::gainAt ([&] (double x) { return filter.step (x); }, c.frequency, 1.0, 5000, 200);
        EXPECT_NEAR (20.0 * std::log10 (std::abs (gain)), c.expectedDb, c.toleranceDb) << c.frequency;
    }

    OversamplingFilter dc;
    double y = 0.0;
    // 5000 steps of a constant input settle to unit DC gain within 1e-9.
    for (int i = 0; i < 5000; ++i)
        y = dc.step (1.0);
    EXPECT_NEAR (y, 1.0, 1e-9);

    // From 0.25 of the oversampled rate upward, every probe must lie below -59 dB.
    for (double frequency : { 0.25, 0.26, 0.28, 0.3, 0.35, 0.4, 0.45, 0.49 })
    {
        OversamplingFilter filter;
        const auto gain = ResponseMeasure::gainAt ([&] (double x) { return filter.step (x); }, frequency, 1.0, 5000, 200);
        EXPECT_LT (20.0 * std::log10 (std::abs (gain)), -59.0) << frequency;
    }
}

// The vector form (channels in lanes, zero taps skipped) computes the plain filters' bits, stereo and
// mono, and mono leaves the right channel's filters untouched.
TEST (Oversampling, VectorFormIsBitIdenticalToThePlainFilters)
{
    const auto left = noise (20000, 1), right = noise (20000, 2, 1.0f);
    PlainOversampler plain;
    VectorOversampler vector;
    for (size_t i = 0; i < left.size(); ++i)
    {
        // Stretches of mono between stereo ones.
        if ((i / 1000) % 3 == 1)
        {
            // (i / 1000) % 3 == 1 selects 1000 to 1999, 4000 to 4999 and so on.
            const double x = 2.0 * left[i] + 1e-3 * std::sin ((double)i);
            ASSERT_EQ (vector.upMono (x), plain.upMono (x)) << i;
            ASSERT_EQ (vector.downMono (x * 0.7), plain.downMono (x * 0.7)) << i;
            ASSERT_EQ (vector.upMonoZero(), plain.upMonoZero()) << i;
            ASSERT_EQ (vector.downMono (-x), plain.downMono (-x)) << i;
            continue;
        }
        double pl, pr, vl, vr;
        // Each input sample is one up and one down on the real value, then one zero-input up and a
        // second down: the two oversampled samples per input.
        plain.upStereo (left[i], right[i], pl, pr);
        vector.upStereo (left[i], right[i], vl, vr);
        // ASSERT_EQ on doubles demands identical bits, not closeness.
        ASSERT_EQ (vl, pl) << i;
        ASSERT_EQ (vr, pr) << i;
        plain.downStereo (pl, pr);
        vector.downStereo (vl, vr);
        ASSERT_EQ (vl, pl) << i;
        ASSERT_EQ (vr, pr) << i;
        plain.upStereoZero (pl, pr);
        vector.upStereoZero (vl, vr);
        ASSERT_EQ (vl, pl) << i;
        ASSERT_EQ (vr, pr) << i;
        plain.downStereo (pl, pr);
        vector.downStereo (vl, vr);
        ASSERT_EQ (vl, pl) << i;
        ASSERT_EQ (vr, pr) << i;
    }
}

TEST (Skeleton, SlotsNamesAndDefaults)
{
    IdentityModel model;
    EXPECT_STREQ (model.getName(), "IdentityModel");
    EXPECT_EQ (model.getNumParameters(), 5);
    const char* names[] = { "Bypass", "LinkOn", "Two", "Three", "Level" };
    const float defaults[] = { 1.0f, 0.0f, 0.2f, 0.2f, 0.5f };
    for (int slot = 0; slot < 5; ++slot)
    {
        EXPECT_STREQ (model.getParameterName (slot), names[slot]);
        EXPECT_EQ (model.getDefaultParameterValue (slot), defaults[slot]);
        // A fresh model reads each default back as its current value.
        EXPECT_EQ (model.getParameter (slot), defaults[slot]);
    }
    // Out-of-range slots give an empty name and a zero default instead of failing.
    EXPECT_STREQ (model.getParameterName (5), "");
    EXPECT_EQ (model.getDefaultParameterValue (-1), 0.0f);
    // Before preparation the state is Bypassed and the level reads 0, although engage defaults to
    // 1.
    EXPECT_EQ (model.getEngageState(), IdentityModel::Bypassed);
    EXPECT_EQ (model.getCurrentLevel(), 0.0f);

    // Setting slot 5 must leave everything checked below unchanged, and a link value of 0.3
    // already counts as linked.
    model.setParameter (5, 0.7f);
    model.setParameter (1, 0.3f);
    EXPECT_TRUE (model.isLinked());
    EXPECT_EQ (model.getParameter (1), 0.3f);
}

// The engage fade and the level ramp at every rate class: lengths follow the ramp length.
TEST (Skeleton, FadesAndLevelRampFollowTheRampLength)
{
    struct Case
    {
        float rate;
        int length;
    };
    const Case cases[] = { { 32000.0f, 1024 }, { 44100.0f, 2048 }, { 48000.0f, 2048 }, { 96000.0f, 4096 }, { 192000.0f, 8192 } };
    for (auto [rate, length] : cases)
    {
        // The ramp length doubles across the classes: 1024 at 32 kHz, 2048 at 44.1 and 48 kHz,
        // 4096 at 96 kHz and 8192 at 192 kHz.
        ASSERT_EQ (rampLengthForRate (rate), length);
        const float dry = 0.25f, level = 0.5f;
        LevelModel model;
        // Prepared disengaged with level 0.5; the fully wet output equals the level, so dry 0.25
        // and wet 0.5 can be told apart.
        prepareModel (model, rate, 512, 0.0f, level);
        model.setParameter (0, 1.0f);
        model.parameterChanged (0);
        EXPECT_EQ (model.getEngageState(), LevelModel::FadingIn);

        std::vector<float> block ((size_t)length + 8, dry);
        model.processMono (block.data(), (int)block.size());
        for (int i = 0; i <= length; i += length / 8)
        {
            // Wet gain rises as i/length: at 44100 Hz, sample 1024 is half wet, giving 0.375.
            const float wet = (float)i / (float)length;
            EXPECT_NEAR (block[(size_t)i], dry * (1.0f - wet) + level * wet, 1e-6f) << rate << " " << i;
        }
        EXPECT_EQ (block[(size_t)length], level) << rate << ": fully wet after the fade length";
        EXPECT_EQ (model.getEngageState(), LevelModel::Engaged) << rate;

        model.setParameter (0, 0.0f);
        model.parameterChanged (0);
        std::fill (block.begin(), block.end(), dry);
        model.processMono (block.data(), (int)block.size());
        // Halfway through the fade-out the mix is back at the mean, 0.375.
        EXPECT_NEAR (block[(size_t)length / 2], 0.5f * (dry + level), 1e-6f);
        EXPECT_EQ (block[(size_t)length], dry) << rate;
        EXPECT_EQ (model.getEngageState(), LevelModel::Bypassed);

        LevelModel ramp;
        prepareModel (ramp, rate, 512, 1.0f, 0.5f);
        // A level change from 0.5 to 1 ramps over the same length.
        ramp.setParameter (4, 1.0f);
        ramp.parameterChanged (4);
        std::vector<float> left ((size_t)length + 8, 0.0f), right = left;
        ramp.processStereo (left.data(), right.data(), (int)left.size());
        for (int i = 0; i < length - 1; i += length / 16)
            EXPECT_NEAR (left[(size_t)i], 0.5f + 0.5f * (float)(i + 1) / (float)length, 1e-5f) << rate << " " << i;
        EXPECT_LT (left[(size_t)length - 2], 1.0f);
        EXPECT_EQ (left[(size_t)length - 1], 1.0f) << rate << ": the ramp lands on the target exactly";
        // The right channel follows the same ramp and stays on the target.
        EXPECT_EQ (right[(size_t)length + 7], 1.0f);
    }
}

TEST (Skeleton, BypassedModelIsBitIdenticalAndFrozen)
{
    const auto first = noise (700, 1), later = noise (700, 2);

    IdentityModel reference;
    // Prepared engaged, this model sees only the later block, giving the wet output a circuit
    // untouched by the first block produces.
    prepareModel (reference, 44100.0f, 512);
    auto expected = later;
    reference.processMono (expected.data(), (int)expected.size());

    IdentityModel model;
    prepareModel (model, 44100.0f, 512, 0.0f);
    auto block = first;
    model.processMono (block.data(), (int)block.size());
    // Bypassed output is the input bit for bit, and the circuit never runs.
    EXPECT_EQ (block, first);
    EXPECT_EQ (model.circuitCalls, 0);

    model.setParameter (0, 1.0f);
    model.parameterChanged (0);
    block = later;
    // Engaging crossfades from dry to the reference's wet output; matching it shows the circuit
    // state did not move while bypassed.
    model.processMono (block.data(), (int)block.size());
    for (size_t i = 0; i < block.size(); ++i)
    {
        // 2048 is the fade length at 44100 Hz, so the 700 samples end partway, at about 0.34 wet.
        const float wet = (float)i / 2048.0f;
        ASSERT_NEAR (block[i], later[i] * (1.0f - wet) + expected[i] * wet, 1e-6f) << i;
    }
}

TEST (Skeleton, EngageReversedWithinAFadeContinuesFromTheGainsReached)
{
    LevelModel model;
    prepareModel (model, 44100.0f, 4096, 0.0f, 1.0f);
    model.setParameter (0, 1.0f);
    model.parameterChanged (0);
    std::vector<float> block (512, 0.0f);
    model.processMono (block.data(), 512);
    // 512 of the 2048 fade samples give a wet gain of 0.25; with dry input 0 and level 1 the
    // output equals the wet gain.
    EXPECT_EQ (model.getWetGain(), 0.25f);

    model.setParameter (0, 0.0f);
    model.parameterChanged (0);
    EXPECT_EQ (model.getEngageState(), LevelModel::FadingOut);
    // Reversing keeps the gain reached, which then falls at the same rate per sample.
    EXPECT_EQ (model.getWetGain(), 0.25f);
    std::vector<float> next (1024, 0.0f);
    model.processMono (next.data(), 1024);
    EXPECT_EQ (next[0], 0.25f) << "no jump at the reversal";
    // 0.25 - 256/2048 = 0.125; the gain reaches 0 after 512 samples, so the state is Bypassed by
    // the end and sample 600 is 0.
    EXPECT_NEAR (next[256], 0.125f, 1e-6f);
    EXPECT_EQ (model.getEngageState(), LevelModel::Bypassed);
    EXPECT_EQ (next[600], 0.0f);
}

TEST (Skeleton, MonoRunsTheLeftChannelPathAndStereoBothAlike)
{
    const auto input = noise (1000, 3);
    IdentityModel stereo, mono;
    prepareModel (stereo, 48000.0f, 256);
    prepareModel (mono, 48000.0f, 256);
    auto left = input, right = input, single = input;
    stereo.processStereo (left.data(), right.data(), 1000);
    mono.processMono (single.data(), 1000);
    // Both channels of the stereo model equal the mono output for identical inputs.
    EXPECT_EQ (left, single);
    EXPECT_EQ (right, single);
    EXPECT_EQ (stereo.circuitCalls, 2000) << "the circuit runs twice per input sample";
    // Mono counts the same 2000 calls, so one stereo call handles both channels.
    EXPECT_EQ (mono.circuitCalls, 2000);
}

TEST (Skeleton, PassBandSinePassesAtUnityThroughBothFilters)
{
    for (double hz : { 100.0, 1000.0, 8000.0 })
    {
        IdentityModel model;
        // Block size 1 and one sample per call turn the model into a per-sample process, and
        // engage and level at 1 make unity the expected gain.
        prepareModel (model, 44100.0f, 1, 1.0f, 1.0f);
        const auto gain = ResponseMeasure::gainAt (
            [&] (double x)
            {
                float sample = (float)x;
                model.processMono (&sample, 1);
                return (double)sample;
            },
            hz, 44100.0, 4000, 400);
        // 8000 Hz is about 0.09 of the 88200 Hz oversampled rate, inside the flat band measured
        // above.
        EXPECT_NEAR (std::abs (gain), 1.0, 1e-4) << hz;
    }
}

TEST (Skeleton, EmptyAndOversizedBlocks)
{
    const auto input = noise (300, 4);
    IdentityModel a, b;
    prepareModel (a, 44100.0f, 64);
    prepareModel (b, 44100.0f, 64);
    float untouched = 0.75f;
    // A zero-length block must leave the buffer untouched.
    a.processMono (&untouched, 0);
    EXPECT_EQ (untouched, 0.75f);
    auto x = input, y = input;
    a.processMono (x.data(), 300);
    b.processMono (y.data(), 300);
    // Two models prepared alike give equal output for a block longer than the prepared 64, and the
    // block size grows to 300.
    EXPECT_EQ (x, y);
    EXPECT_EQ (a.getBlockSize(), 300) << "a longer block grows the dry copies first";

    a.setParameter (0, 0.0f);
    a.parameterChanged (0);
    auto z = input;
    a.processMono (z.data(), 300);
    // 300 samples fall far short of the 2048-sample fade at 44100 Hz, so the model is still fading
    // out.
    EXPECT_EQ (a.getEngageState(), IdentityModel::FadingOut);
}

TEST (Skeleton, LinkFlagIsReadWhenTheBlockStarts)
{
    IdentityModel model;
    prepareModel (model, 44100.0f, 64);
    float l[4] {}, r[4] {};
    model.processStereo (l, r, 4);
    // Prepared with link off, the first block runs unlinked.
    EXPECT_FALSE (model.lastBlockLinked);
    // Only setParameter and no parameterChanged: the link slot is read directly when the next
    // block starts.
    model.setParameter (1, 1.0f);
    model.processStereo (l, r, 4);
    EXPECT_TRUE (model.lastBlockLinked);
}
} // namespace
