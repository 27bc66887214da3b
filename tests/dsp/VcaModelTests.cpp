/*
 * Checks the compressor model piece by piece. The pieces are the fast exponential that
 * approximates exp(40 v) as (1 + 40 v / 4096)^4096 together with its slope, the tanh lookup table,
 * and the filter in front of the VCA against its analog transfer function. The whole model is then
 * driven through prepareWithSettings and block processing. Those tests cover the mapping of
 * sustain and release to resistances, the sustain ramp, and the warm-up that runs once per
 * preparation and may be split into slices. They also cover clearState returning to the warmed-up
 * snapshot, stereo link and the node solver's iteration counts. Several comparisons are bit-exact,
 * so any change in the order of processing steps shows up as a failure.
 */
#include "dsp/models/BossCompressor.h"
#include "dsp/models/FastExp40.h"
#include "tests/dsp/ModelPreparation.h"
#include "tests/dsp/ResponseMeasure.h"

#include <gtest/gtest.h>

namespace
{
bool allFinite (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float x) { return std::isfinite (x); });
}

// Amplitudes are floored at 1e-30, so silence reads -600 dB instead of minus infinity.
double dbfs (double amplitude) { return 20.0 * std::log10 (std::max (amplitude, 1e-30)); }

// The control current's power law, one value in both lanes (each lane computes alone).
double controlPower (double volts)
{
    using Lanes = double __attribute__ ((vector_size (16)));
    // Both lanes get the same voltage and lane 0 is returned; the scale and exponent are the ones
    // the reference below applies to the exact power.
    return powerOfScaledFastExp40Lanes (7.4028528e-36, Lanes { volts, volts }, 0.333333)[0];
}

TEST (VcaJunctionLaw, FastExponentialFollowsItsDefinitionAndVanishesBelowItsRange)
{
    for (double volts : { -1.0, -0.2, 0.0, 0.05, 0.3, 1.0, 5.0, 9.0 })
    {
        // 4096 is 2 to the 12th, so twelve squarings of the base give this power; the reference is
        // computed in long double.
        const long double exact = std::pow (1.0L + 40.0L * volts / 4096.0L, 4096.0L);
        EXPECT_NEAR (fastExp40 (volts) / (double)exact, 1.0, 1e-11) << volts;
        EXPECT_NEAR (controlPower (volts) / std::pow (7.4028528e-36 * (double)exact, 0.333333), 1.0, 1e-9) << volts;
    }

    // exp(40 v) is 0 to every precision here; the twelve squarings of a negative base are not.
    for (double volts : { -102.4, -150.0, -204.8, -300.0, -1e6 })
    {
        // The base 1 + 40 v / 4096 reaches 0 at -102.4 and is negative below it, where an even
        // power would be positive. An exact 0 here means the base is clamped before squaring.
        EXPECT_EQ (fastExp40 (volts), 0.0) << volts;
        EXPECT_EQ (controlPower (volts), 0.0) << volts;
    }
}

// The node solve's Jacobian takes the junction law's slope from the lanes form: it must be the derivative
// of the squared form itself, 40 base^4095 (the solve's quadratic convergence and its stop bound rest on it),
// and 0 where the base is clamped.
TEST (VcaJunctionLaw, LanesFormGivesTheExactSlope)
{
    using Lanes = double __attribute__ ((vector_size (16)));
    for (double volts : { -9.0, -1.0, -0.2, 0.0, 0.3, 0.65, 5.0 })
    {
        const long double base = 1.0L + 40.0L * volts / 4096.0L;
        // Differentiating base^4096 gives 4096 × (40 / 4096) × base^4095 = 40 base^4095.
        const long double exactSlope = 40.0L * std::pow (base, 4095.0L);
        Lanes slope;
        // Lane 1 gets the opposite voltage, so each lane is checked against the one-lane function
        // on its own.
        const Lanes value = fastExp40Lanes (Lanes { volts, -volts }, slope);
        EXPECT_EQ (value[0], fastExp40 (volts)) << volts;
        EXPECT_EQ (value[1], fastExp40 (-volts)) << volts;
        EXPECT_NEAR (slope[0] / (double)exactSlope, 1.0, 1e-11) << volts;
    }
    Lanes slope;
    // -150 lies below the clamp and -102.4 sits exactly where the base is 0; both slopes must be
    // 0.
    const Lanes value = fastExp40Lanes (Lanes { -150.0, -102.4 }, slope);
    EXPECT_EQ (value[0], 0.0);
    EXPECT_EQ (slope[0], 0.0);
    EXPECT_EQ (slope[1], 0.0);
}

TEST (VcaTanhTable, ReadsEndsAndInterpolates)
{
    // The ends and midpoint checked below fit entries spaced 1/1024 apart from -32 to 32, with
    // entry 32768 at input 0.
    const TanhTable table;
    EXPECT_EQ (table.entry (0), std::tanh (-32.0));
    EXPECT_EQ (table.entry (32768), 0.0);
    EXPECT_EQ (table.entry (65536), std::tanh (32.0));
    // Inputs at or past ±32 return the end entries exactly.
    EXPECT_EQ (table (32.0), table.entry (65536));
    EXPECT_EQ (table (1000.0), table.entry (65536));
    EXPECT_EQ (table (-32.0), table.entry (0));
    EXPECT_EQ (table (-1000.0), table.entry (0));
    // 0.5 / 1024 is halfway between entry 32768 (0) and entry 32769 (tanh(1/1024)), so linear
    // interpolation gives half the latter.
    EXPECT_DOUBLE_EQ (table (0.5 / 1024.0), 0.5 * std::tanh (1.0 / 1024.0));
    EXPECT_NEAR (table (0.3), std::tanh (0.3), 1e-7);
}

// The network in front of the VCA against its analog prototype (15150 s + 1e6) / (0.3 s^2 + 17180.3 s + 1002000):
// the bilinear transform without pre-warping maps f to the analog frequency 2 fs tan (pi f / fs).
TEST (VcaPreFilter, FollowsItsAnalogPrototypeAtTheWarpedFrequency)
{
    const double rate = 88200.0;
    BossPreVCAFilter filter;
    filter.setSampleRate ((float)rate);
    filter.reset();
    filter.update();
    for (double hz : { 100.0, 1000.0, 5000.0, 20000.0 })
    {
        // The analog angular frequency that hz maps to; at 20 kHz it is about 152300 rad/s,
        // against 125700 without warping.
        const std::complex<double> s (0.0, 2.0 * rate * std::tan (ResponseMeasure::pi * hz / rate));
        const auto expected = (15150.0 * s + 1.0e6) / (0.3 * s * s + 17180.3 * s + 1002000.0);
        const auto measured = ResponseMeasure::gainAt (
            [&] (double x)
            {
                filter.processMono (x);
                return x;
            },
            hz, rate, 60000);
        // The error is taken on the complex gain, so phase is checked along with magnitude, within
        // one millionth of the expected gain.
        EXPECT_LT (std::abs (measured - expected), 1e-6 * std::abs (expected)) << hz << " Hz: " << measured << " against " << expected;
    }
}

TEST (VcaModel, SustainAndReleaseMapToTheirResistances)
{
    // sqrt(5.445) ≈ 2.3335, so taperHalf ≈ 1 - 1.3335 / 4.445 ≈ 0.700 and half sustain expects
    // about 0.3 × 1e6 + 27000 = 327000 ohms.
    const double taperHalf = 1.0 - (std::pow (5.445, 0.5) - 1.0) / 4.445;
    const struct
    {
        float value;
        double sustainOhms, releaseOhms;
    } cases[] = { { 0.0f, 1027000.0, 10000.0 }, { 0.5f, (1.0 - taperHalf) * 1e6 + 27000.0, 85000.0 }, { 1.0f, 27000.0, 160000.0 } };

    // Release runs linearly from 10 kohm to 160 kohm, 85 kohm at 0.5; sustain runs from 1027 kohm
    // down to 27 kohm.
    for (const auto& c : cases)
    {
        BossCompressor model;
        ModelSettings settings;
        settings.slot2 = c.value;
        settings.slot3 = c.value;
        prepareWithSettings (model, settings);
        EXPECT_NEAR (model.getDetector().getSustainOhms(), c.sustainOhms, 0.5) << c.value;
        EXPECT_DOUBLE_EQ (model.getDetector().getReleaseConductance(), 1.0 / c.releaseOhms) << c.value;
    }
}

TEST (VcaModel, SustainRampsPerRateAndReleaseActsAtOnce)
{
    // Ramp length in steps grows with rate: 64 at 16 kHz, 256 at 44.1 and 48 kHz, 512 from 96 kHz
    // up.
    const std::pair<float, int> cases[]
        = { { 16000.0f, 64 }, { 32000.0f, 128 }, { 44100.0f, 256 }, { 48000.0f, 256 }, { 96000.0f, 512 }, { 192000.0f, 512 } };
    for (auto [rate, rampLength] : cases)
    {
        BossCompressor model;
        ModelSettings settings;
        settings.rate = rate;
        settings.slot3 = 0.0f;
        prepareWithSettings (model, settings);
        EXPECT_EQ (model.getDetector().getSustainRampLength(), rampLength) << rate;

        model.setParameter (3, 1.0f);
        model.parameterChanged (3);
        // Two oversampled steps per input sample.
        std::vector<float> left ((size_t)rampLength / 4, 0.0f), right ((size_t)rampLength / 4, 0.0f);
        model.processStereo (left.data(), right.data(), rampLength / 4);
        // rampLength / 4 input samples cover half the ramp's steps, so sustain sits midway between
        // 1027000 and 27000 ohms.
        EXPECT_NEAR (model.getDetector().getSustainOhms(), 527000.0, 1.0) << rate;
        model.processStereo (left.data(), right.data(), rampLength / 4 - 1);
        // One input sample short of the end, sustain has not yet reached its target.
        EXPECT_GT (model.getDetector().getSustainOhms(), 27000.0f);
        model.processStereo (left.data(), right.data(), 1);
        // The last sample lands exactly on 27000 ohms, not merely near it.
        EXPECT_EQ (model.getDetector().getSustainOhms(), 27000.0f) << rate;

        model.setParameter (2, 1.0f);
        model.parameterChanged (2);
        // Release takes effect at parameterChanged, with no processing in between.
        EXPECT_DOUBLE_EQ (model.getDetector().getReleaseConductance(), 1.0 / 160000.0);
    }
}

TEST (VcaModel, SilenceStartsWithoutThumpAndSettlesToZero)
{
    for (float rate : { 44100.0f, 96000.0f, 192000.0f })
    {
        BossCompressor model;
        ModelSettings settings;
        settings.rate = rate;
        settings.level = 1.0f;
        prepareWithSettings (model, settings);

        std::vector<float> silence ((size_t)(rate * 1.0f), 0.0f);
        processStereoInBlocks (model, silence, silence, 512);
        // The first 50 ms below -80 dBFS rules out a start-up thump; the last tenth below -120
        // dBFS checks the settling.
        EXPECT_LT (dbfs (peakOf (silence, 0, (size_t)(rate * 0.05f))), -80.0) << rate;
        EXPECT_LT (dbfs (peakOf (silence, (size_t)(rate * 0.9f), silence.size())), -120.0) << rate;

        // With no signal the storage node charges to the 9 V supply through the release resistance.
        EXPECT_NEAR (model.getDetector().getStorageVolts (0), 9.0, 1e-6) << rate;
    }
}

TEST (VcaModel, WarmupRunsOncePerPreparationAndClearStateRestoresItsSnapshot)
{
    BossCompressor model;
    // No warm-up runs before the first preparation.
    EXPECT_EQ (model.getWarmupsRun(), 0);
    prepareWithSettings (model, {});
    EXPECT_EQ (model.getWarmupsRun(), 1);
    model.updateAll();
    EXPECT_EQ (model.getWarmupsRun(), 1) << "a later updateAll skips the warm-up";
    model.reset();
    model.updateAll();
    EXPECT_EQ (model.getWarmupsRun(), 2) << "a type switch (reset, updateAll) warms up again";
    // These match 6000 × rate / 88200 rounded up: 96000 gives 6530.6, so 6531.
    EXPECT_EQ (BossCompressor::warmupStepsForRate (88200.0f), 6000);
    EXPECT_EQ (BossCompressor::warmupStepsForRate (96000.0f), 6531);
    EXPECT_EQ (BossCompressor::warmupStepsForRate (384000.0f), 26123);

    const auto probe = sine (440.0, 0.5, 44100.0, 4096);
    auto first = probe;
    processMonoInBlocks (model, first, 512);

    auto noise = sine (3000.0, 1.0, 44100.0, 20000);
    processMonoInBlocks (model, noise, 512);
    model.clearState();
    auto second = probe;
    processMonoInBlocks (model, second, 512);
    // clearState must restore the warmed-up snapshot bit for bit, so the probe after loud noise
    // matches the first run exactly.
    EXPECT_EQ (first, second);

    auto afterStereo = probe, right = probe;
    processStereoInBlocks (model, noise, noise, 512);
    model.clearState();
    // A stereo run after clearState gives the mono run's output on both channels, so the snapshot
    // holds both channels alike.
    processStereoInBlocks (model, afterStereo, right, 512);
    EXPECT_EQ (afterStereo, first);
    EXPECT_EQ (right, first);
}

// A caller on a deadline runs the warm-up in slices of any size (the processor: a share of it per
// block); the model must end exactly where a warm-up run whole ends, and count one warm-up.
TEST (VcaModel, WarmupRunInSlicesEndsWhereAWholeWarmupEnds)
{
    for (int slice : { 1, 88, 1000, 5000 })
    {
        BossCompressor whole, sliced;
        prepareWithSettings (whole, {});
        prepareWithSettings (sliced, {});
        whole.reset();
        whole.updateAll();

        sliced.reset();
        sliced.updateAllButSettling();
        // settle (0) advances nothing and returns the steps still to run, here the full count for
        // 88200 Hz.
        EXPECT_EQ (sliced.settle (0), BossCompressor::warmupStepsForRate (88200.0f)) << slice;
        int slices = 0;
        // Counts calls that leave steps remaining; the final call, which returns 0, is not
        // counted.
        while (sliced.settle (slice) > 0)
            ++slices;
        // Finishing with updateAll after the slices must not start a second warm-up; the counts
        // below must match.
        sliced.updateAll();
        // N steps in slices of s take ceil(N / s) calls, one of them uncounted, which equals (N -
        // 1) / s in integer division: N = 6000 and s = 1000 give six calls, five counted, and 5999
        // / 1000 = 5.
        EXPECT_EQ (slices, (BossCompressor::minimumWarmupSteps - 1) / slice) << slice;
        EXPECT_EQ (sliced.getWarmupsRun(), whole.getWarmupsRun()) << slice;

        auto wholeLeft = sine (220.0, 0.5, 44100.0, 8192), wholeRight = sine (330.0, 0.25, 44100.0, 8192);
        auto slicedLeft = wholeLeft, slicedRight = wholeRight;
        processStereoInBlocks (whole, wholeLeft, wholeRight, 512);
        processStereoInBlocks (sliced, slicedLeft, slicedRight, 512);
        // Sliced and whole warm-ups must leave bit-identical outputs.
        EXPECT_EQ (slicedLeft, wholeLeft) << slice;
        EXPECT_EQ (slicedRight, wholeRight) << slice;
    }
}

// Loud at full sustain, then sustain turned down: the control-current solve sees E of a large negative
// voltage. Each way of clearing the model afterwards must leave a working compressor.
TEST (VcaModel, TurningSustainDownAfterLoudPlayKeepsWorking)
{
    enum Clearing
    {
        footswitch,
        typeSwitch,
        preparation
    };

    // A model run only at low sustain gives the level the recovered models must reach.
    BossCompressor reference;
    ModelSettings lowSustain;
    lowSustain.slot3 = 0.1f;
    prepareWithSettings (reference, lowSustain);
    auto expected = sine (1000.0, 0.5, 44100.0, 44100);
    processMonoInBlocks (reference, expected, 512);

    for (Clearing clearing : { footswitch, typeSwitch, preparation })
    {
        BossCompressor model;
        ModelSettings fullSustain;
        fullSustain.slot3 = 1.0f;
        prepareWithSettings (model, fullSustain);
        auto loud = sine (1000.0, 1.0, 44100.0, 44100);
        processMonoInBlocks (model, loud, 512);

        model.setParameter (3, 0.1f);
        model.parameterChanged (3);
        // footswitch only clears state, typeSwitch resets and updates, and preparation prepares
        // again at low sustain; clearState then runs in all three cases.
        if (clearing == footswitch)
            model.clearState();
        else if (clearing == typeSwitch)
        {
            model.reset();
            model.updateAll();
        }
        else
            prepareWithSettings (model, lowSustain);
        model.clearState();

        auto signal = sine (1000.0, 0.5, 44100.0, 44100);
        processMonoInBlocks (model, signal, 512);
        ASSERT_TRUE (allFinite (signal)) << clearing;
        EXPECT_TRUE (std::isfinite (model.getVcaCurrent (0))) << clearing;
        // Compares the RMS of the second half-second, so the recovered model must compress within
        // 0.5 dB of the reference.
        EXPECT_NEAR (dbfs (rmsOf (signal, 22050, 44100)), dbfs (rmsOf (expected, 22050, 44100)), 0.5) << clearing;
    }
}

TEST (VcaModel, MonoThenStereoContinuesFromConsistentDetectorStates)
{
    BossCompressor model;
    prepareWithSettings (model, {});
    auto mono = sine (1000.0, 0.8, 44100.0, 8820);
    processMonoInBlocks (model, mono, 512);
    // Mono processing must keep both detector channels identical, so stereo can continue from
    // either one.
    EXPECT_EQ (model.getDetector().getControlCurrent (0), model.getDetector().getControlCurrent (1));
    EXPECT_EQ (model.getDetector().getStorageVolts (0), model.getDetector().getStorageVolts (1));

    auto left = sine (1000.0, 0.8, 44100.0, 44100, 8820), right = left;
    processStereoInBlocks (model, left, right, 512);
    ASSERT_TRUE (allFinite (left) && allFinite (right));
    // Equal inputs must stay balanced within 0.1 % in output RMS and in VCA current.
    EXPECT_NEAR (rmsOf (right, 22050, 44100) / rmsOf (left, 22050, 44100), 1.0, 1e-3);
    EXPECT_NEAR (model.getVcaCurrent (1) / model.getVcaCurrent (0), 1.0, 1e-3);
}

TEST (VcaModel, LinkEqualisesControlCurrents)
{
    for (float link : { 0.0f, 1.0f })
    {
        BossCompressor model;
        ModelSettings settings;
        settings.link = link;
        prepareWithSettings (model, settings);
        auto left = sine (1000.0, 1.0, 44100.0, 22050);
        auto right = sine (1000.0, 0.01, 44100.0, 22050);
        processStereoInBlocks (model, left, right, 512);

        // Linked, both VCAs use the smaller of the two detector control currents.
        if (link > 0.0f)
        {
            EXPECT_EQ (model.getVcaCurrent (0), model.getVcaCurrent (1));
            EXPECT_EQ (model.getVcaCurrent (0),
                       std::min (model.getDetector().getControlCurrent (0), model.getDetector().getControlCurrent (1)));
        }
        else
        {
            // Loud signal, smaller control current: less VCA gain on that side only.
            EXPECT_LT (model.getVcaCurrent (0), 0.7 * model.getVcaCurrent (1));
        }
    }
}
} // namespace

// Full-scale jumps throw the diode nodes far up their junctions' exponentials from one step to the next;
// the node solve's limited Newton steps must still converge well inside the iteration cap, which would
// otherwise end such solves unconverged.
TEST (VcaDetector, NodeSolveConvergesInsideItsCapOnFullScaleJumps)
{
    struct Case
    {
        const char* name;
        double hz;
        bool square;
    };
    // Square waves jump full scale each half cycle; the sine gives fast swings without jumps.
    for (const Case& signal : { Case { "square 50 Hz", 50.0, true }, Case { "square 3 kHz", 3000.0, true },
                                Case { "sine 3 kHz", 3000.0, false } })
        for (float rate : { 44100.0f, 96000.0f })
            for (float compressor : { 0.0f, 1.0f })
            {
                SCOPED_TRACE (juce::String (signal.name) + " at " + juce::String (rate) + " Hz, compressor " + juce::String (compressor));
                BossCompressor model;
                ModelSettings settings;
                settings.rate = rate;
                settings.slot2 = 0.0f;
                settings.slot3 = compressor;
                prepareWithSettings (model, settings);
                // Clears the counters, so only this half-second's solves are counted.
                model.getDetector().resetSolverStats();
                auto left = sine (signal.hz, 1.0, rate, (int)rate / 2);
                if (signal.square)
                    for (auto& x : left)
                        x = x >= 0.0f ? 1.0f : -1.0f;
                auto right = left;
                processStereoInBlocks (model, left, right, 512);
                ASSERT_TRUE (allFinite (left) && allFinite (right));
                const auto& stats = model.getDetector().getSolverStats();
                // No solve may hit the cap, and the worst solve must stay under 20 iterations.
                EXPECT_EQ (stats.cappedSolves, 0);
                EXPECT_LT (stats.maxNodeIterations, 20);
            }
}
