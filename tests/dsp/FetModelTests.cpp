/*
 * Tests the FET compressor model stage by stage and then as a whole: the comp taper, the gain
 * stage against its analog prototype, the FET resistance law, the full-wave rectifier's settled
 * state and the accuracy of each solve, then the full model's silence, small-signal gain, stereo
 * link, output rails and iteration counts. Stage tests drive each part directly after
 * setSampleRate and update. Whole-model tests go through prepareModel and, where a setting
 * changes, setParameter followed by updateAll. Reference values come from closed-form circuit
 * equations computed inside the tests.
 */
#include "dsp/models/CompressionTaper.h"
#include "dsp/models/OS2Compressor.h"
#include "tests/dsp/ResponseMeasure.h"
#include "testsupport/MusicLikeSignal.h"
#include "tests/dsp/TestModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using ResponseMeasure::pi;

TEST (Fet, CompTaper)
{
    // The endpoints map to themselves, while 0.5 maps to about 0.7, so the taper bends toward the
    // upper end.
    const std::pair<float, float> cases[] = { { 0.0f, 0.0f }, { 0.2f, 0.35215f }, { 0.5f, 0.70001f }, { 0.8f, 0.90923f }, { 1.0f, 1.0f } };
    for (auto [value, pot] : cases)
        EXPECT_NEAR (compressionTaper (value), pot, 1e-5f) << value;
}

// Above its corners the stage gains (Ra + Rb) / Ra; at 100 Hz the prototype's own response holds.
TEST (Fet, GainStageFollowsItsPrototype)
{
    const double rate = 88200.0;
    struct Case
    {
        float comp;
        double highGain;
    };
    // highGain is (ra + rb) / ra: at comp 0, p = 0 gives ra = 110000 and rb = 150000, so 260000 /
    // 110000 ≈ 2.364; at comp 1, ra = 10000 and rb = 250000 give 26.
    for (auto [comp, highGain] : { Case { 0.0f, 2.364 }, Case { 0.2f, 3.477 }, Case { 0.5f, 6.500 }, Case { 1.0f, 26.0 } })
    {
        const double p = compressionTaper (comp);
        // As the pot position p runs from 0 to 1, ra falls from 110 k to 10 k and rb rises from
        // 150 k to 250 k.
        const double ra = (1.0 - p) * 100000.0 + 10000.0, rb = p * 100000.0 + 150000.0;
        const double k1 = 0.010017558139534883, k2 = 4.7082523255813945e-08;
        for (double hz : { 100.0, 5000.0 })
        {
            // A fresh stage for each frequency, so one measurement carries no state into the next.
            OS2GainStage stage;
            stage.setSampleRate ((float)rate);
            stage.pot = compressionTaper (comp);
            stage.update();
            const auto gain = ResponseMeasure::gainAt (
                [&] (double x)
                {
                    // processMono filters x in place, so the lambda returns the filtered sample.
                    stage.processMono (x);
                    return x;
                },
                hz, rate, 100000);
            // s is the analog frequency that the bilinear transform maps to hz at this rate, so
            // the digital response should match the prototype up to measurement error.
            const std::complex<double> s (0.0, 2.0 * rate * std::tan (pi * hz / rate));
            // As s grows, the ratio tends to (rb + ra) k2 / (ra k2) = (ra + rb) / ra, which is the
            // high gain checked at 5 kHz below.
            const auto analog = (k1 * s + (rb + ra) * k2 * s * s) / (1.0 + (ra * 4.7e-6 + k1) * s + ra * k2 * s * s);
            EXPECT_NEAR (std::abs (gain), std::abs (analog), 1e-3 * std::abs (analog)) << comp << " " << hz;
            if (hz == 5000.0)
            {
                EXPECT_NEAR (std::abs (gain), highGain, 1e-3 * highGain) << comp;
            }
        }
    }
}

TEST (Fet, GateVoltageSetsTheFetResistance)
{
    // At zero gate volts the channel is practically open, near 6e16 ohms; at 1 V it conducts at
    // about 610 ohms.
    EXPECT_NEAR (OS2FullRectifier::fetResistanceOhms (0.0), 6.1e16, 0.05e16);
    EXPECT_NEAR (OS2FullRectifier::fetResistanceOhms (1.0), 609.89, 0.01);
    EXPECT_NEAR (OS2FullRectifier::fetResistanceOhms (1.372), 324.0, 1e-3);
}

// Under a constant input the rectifier settles where the diode current equals the release current:
// (f - e) G1 = e b and (f - e) G1 = Is (exp (25 (x - f)) + exp (25 (-x - f)) - 2). Bisection on e.
double settledCapacitorVolts (double x, double b)
{
    constexpr double G1 = 1.0 / 1500.0, Is = 2.6e-6;
    auto mismatch = [&] (double e)
    {
        // f follows from the first equation: (f - e) G1 = e b gives f = e (1 + b / G1).
        const double f = e * (1.0 + b / G1);
        return e * b - Is * (std::exp (25.0 * (x - f)) + std::exp (25.0 * (-x - f)) - 2.0);
    };
    // At e = 0 the mismatch is -Is (exp (25x) + exp (-25x) - 2), which is never positive, and it
    // turns positive as e grows. A positive midpoint therefore moves hi down and any other moves
    // lo up, and 200 halvings shrink the bracket far below double precision.
    double lo = 0.0, hi = std::abs (x) + 1.0;
    for (int i = 0; i < 200; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        (mismatch (mid) > 0.0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
}

TEST (Fet, RectifierSettlesOnTheDcSolution)
{
    for (float release : { 0.0f, 0.2f, 1.0f })
        for (double x : { 0.3, 1.0, -2.5, 9.0 })
        {
            OS2FullRectifier rectifier;
            rectifier.setSampleRate (88200.0f);
            rectifier.releaseSetting = release;
            rectifier.update();
            // The release conductance comes from a resistance that runs linearly from 20 k at
            // setting 0 to 300 k at setting 1.
            EXPECT_DOUBLE_EQ (rectifier.getReleaseSiemens(), 1.0 / (release * 280000.0 + 20000.0));
            // 400000 samples at 88200 Hz give even the slowest release about 4.5 s to settle.
            for (int i = 0; i < 400000; ++i)
            {
                double v = x;
                rectifier.rectify (v);
            }
            const double expected = settledCapacitorVolts (x, rectifier.getReleaseSiemens());
            // The tolerance is 1e-6 V absolute plus 0.01 % of the expected voltage.
            EXPECT_NEAR (rectifier.getCapacitorVolts (0), expected, 1e-6 + 1e-4 * expected) << release << " " << x;
        }
}

// Each solve must end as close to the circuit's solution as a converged Newton solve: its node within
// 1e-9 V, judged by the node equation's residual (library exponentials) over its slope. On clipped music,
// where one step almost always suffices, and on full-swing jumps, which take several.
TEST (Fet, EverySolveEndsWithinTheToleranceOfTheSolution)
{
    constexpr double G1 = OS2FullRectifier::chargeSiemens, Is = OS2FullRectifier::saturationAmps;
    const MusicLikeSignal music (88200.0, 88200, 9);
    std::vector<std::pair<double, double>> inputs;
    for (size_t i = 0; i < music.left.size(); ++i)
        inputs.emplace_back (std::clamp (12.0 * music.left[i], -9.0, 9.0), std::clamp (3.0 * music.right[i], -9.0, 9.0));
    for (int i = 0; i < 4000; ++i)
        inputs.emplace_back ((i / 40) % 3 == 0 ? 0.0 : ((i / 40) % 3 == 1 ? 9.0 : -9.0), 0.02 * (i % 7));
    for (float release : { 0.0f, 1.0f })
    {
        OS2FullRectifier rectifier;
        rectifier.setSampleRate (88200.0f);
        rectifier.releaseSetting = release;
        rectifier.update();
        const double a = rectifier.getTimeStepFactor(), b = rectifier.getReleaseSiemens();
        // The node's own conductance once the capacitor's one-step update is folded in. Together
        // with the diodes' slope, 25 Is times their sum, it forms the derivative that turns a
        // residual current into a voltage error.
        const double nodeSiemens = G1 * (1.0 - a * G1 / (1.0 + a * (b + G1)));
        double worst = 0.0;
        for (auto [left, right] : inputs)
        {
            const double x[2] = { left, right };
            rectifier.rectify (left, right);
            for (int c = 0; c < 2; ++c)
            {
                const double f = rectifier.getNodeVolts (c), e = rectifier.getCapacitorVolts (c);
                const double diodes = std::exp (25.0 * (x[c] - f)) + std::exp (25.0 * (-x[c] - f));
                const double residualAmps = G1 * (f - e) - Is * (diodes - 2.0);
                // Residual over slope is the Newton step that would still remain, i.e. the
                // distance in volts from the exact solution.
                worst = std::max (worst, std::abs (residualAmps) / (nodeSiemens + 25.0 * Is * diodes));
            }
        }
        EXPECT_LT (worst, OS2FullRectifier::solutionToleranceVolts) << release;
        // peakIterations accumulates over the whole run, so this checks that at least one jump
        // needed more than one step.
        EXPECT_GT (rectifier.peakIterations, 1) << "the jumps take more than one step";
    }
}

TEST (Fet, SilenceInGivesSilenceOutAndTheFetOpens)
{
    OS2Compressor model;
    prepareModel (model, 44100.0f, 512);
    // Before any signal, prepareModel leaves the FET at exactly 2500 ohms on both channels.
    EXPECT_EQ (model.getFetResistanceOhms (0), 2500.0);
    EXPECT_EQ (model.getFetResistanceOhms (1), 2500.0);
    std::vector<float> left (44100, 0.0f), right = left;
    model.processStereo (left.data(), right.data(), 44100);
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_EQ (left[i], 0.0f) << i;
        ASSERT_EQ (right[i], 0.0f) << i;
    }
    // After a second of silence the FET is practically open, above 1e16 ohms.
    EXPECT_GT (model.getFetResistanceOhms (0), 1e16);
}

// Starts at phase zero; amplitude comes before frequency in its arguments.
std::vector<float> sine (double amplitude, double hz, double rate, int n)
{
    std::vector<float> v ((size_t)n);
    for (int i = 0; i < n; ++i)
        v[(size_t)i] = (float)(amplitude * std::sin (2.0 * pi * hz * i / rate));
    return v;
}

// Scans from index from to the end, so callers can skip the attack.
float peak (const std::vector<float>& v, size_t from)
{
    float p = 0.0f;
    for (size_t i = from; i < v.size(); ++i)
        p = std::max (p, std::abs (v[i]));
    return p;
}

// The 1 kHz component after a second, so the stage's 0.8 Hz pole has let go of the start.
TEST (Fet, SmallSignalsSeeTheStageGainTimesTheOutputRule)
{
    // The expected gain is the stage's high gain times 1.5 × level: 6.5 × 0.75 at comp 0.5 and
    // level 0.5, and 2.3636 × 1.5 at comp 0 and level 1.
    for (auto [comp, level, gain] : { std::tuple { 0.5f, 0.5f, 6.5 * 0.75 }, std::tuple { 0.0f, 1.0f, 2.3636 * 1.5 } })
    {
        OS2Compressor model;
        prepareModel (model, 44100.0f, 512, 1.0f, level);
        model.setParameter (2, comp);
        model.updateAll();
        const auto measured = ResponseMeasure::gainAt (
            [&] (double x)
            {
                // The input is scaled to 1 mV to keep the circuit in its small-signal regime.
                float sample = (float)(0.001 * x);
                model.processMono (&sample, 1);
                return (double)sample;
            },
            1000.0, 44100.0, 44100, 100);
        // The tolerance is 0.1 % of the expected gain.
        EXPECT_NEAR (std::abs (measured), 0.001 * gain, 0.001 * 0.001 * gain) << comp;
    }
}

TEST (Fet, LinkSharesTheLouderChannelsGainReduction)
{
    auto run = [] (bool link)
    {
        OS2Compressor model;
        prepareModel (model, 44100.0f, 44100);
        model.setParameter (1, link ? 1.0f : 0.0f);
        auto loud = sine (1.0, 1000.0, 44100.0, 44100), quiet = sine (0.001, 1000.0, 44100.0, 44100);
        model.processStereo (loud.data(), quiet.data(), 44100);
        // The quiet channel's peak over the last quarter of the second, from sample 33075,
        // together with both FET resistances at the end.
        return std::tuple { peak (quiet, 33075), model.getFetResistanceOhms (0), model.getFetResistanceOhms (1) };
    };
    const auto [unlinkedQuiet, unlinkedLeft, unlinkedRight] = run (false);
    const auto [linkedQuiet, linkedLeft, linkedRight] = run (true);
    // Unlinked, the quiet channel's FET stays above 1 MΩ.
    EXPECT_GT (unlinkedRight, 1e6);
    // Linked, both channels end on exactly the same resistance, and that resistance is low.
    EXPECT_EQ (linkedLeft, linkedRight);
    EXPECT_LT (linkedRight, 1e4);
    EXPECT_LT (linkedQuiet, 0.5f * unlinkedQuiet) << "the quiet channel is turned down with the loud one";
}

TEST (Fet, OutputStaysWithinTheClippedRails)
{
    OS2Compressor model;
    prepareModel (model, 44100.0f, 4410, 1.0f, 1.0f);
    model.setParameter (2, 1.0f);
    model.updateAll();
    // A sine of amplitude 50 drives the circuit far into its rails.
    auto x = sine (50.0, 1000.0, 44100.0, 4410);
    model.processMono (x.data(), 4410);
    // 9 V rails times the output rule, with room for the filters' ringing on the clipped edges.
    EXPECT_LT (peak (x, 0), 9.0f * 1.5f * 1.25f);
    // The lower bound requires the output to actually reach most of the way to the rails.
    EXPECT_GT (peak (x, 0), 9.0f * 1.5f * 0.5f);
}

// The worst climb is the node going from a discharged capacitor to the 9 V rail in one go.
TEST (Fet, IterationBoundIsNeverReachedByTheWorstChargeUp)
{
    for (float rate : { 44100.0f, 192000.0f })
    {
        OS2Compressor model;
        prepareModel (model, rate, 8192);
        model.setParameter (2, 1.0f);
        model.setParameter (3, 0.0f);
        model.updateAll();
        // The first half is silence so the state rests at its reset values; then a step to 100 at
        // full comp and fastest release forces the largest charge-up.
        std::vector<float> x (8192, 0.0f);
        std::fill (x.begin() + 4096, x.end(), 100.0f);
        model.processMono (x.data(), 8192);
        // peakIterations is the largest iteration count any single solve took during the block.
        const int used = model.getRectifier().peakIterations;
        EXPECT_GT (used, 150) << "the charge-up from reset needs far more than a small bound";
        // The worst case must stay below a quarter of the bound at both rates.
        EXPECT_LT (used, OS2FullRectifier::maxIterations / 4);
    }
}
} // namespace

namespace
{
// A non-finite sample reaches the solve before the skeleton's check resets the circuit; it must cost
// one iteration there, not the bound's thousand for every oversampled step of the block.
TEST (Fet, NonFiniteInputStopsTheSolveAtOnce)
{
    for (double bad : { std::nan (""), HUGE_VAL, -HUGE_VAL })
    {
        OS2FullRectifier rectifier;
        rectifier.setSampleRate (96000.0f);
        rectifier.update();
        for (int i = 0; i < 64; ++i)
        {
            double left = 0.5 * std::sin (0.05 * i), right = left;
            rectifier.rectify (left, right);
        }
        // The counter is cleared after 64 finite warm-up samples so it records only the non-finite
        // step.
        rectifier.peakIterations = 0;
        // Only the left input is non-finite; the right stays finite.
        double left = bad, right = 0.1;
        rectifier.rectify (left, right);
        EXPECT_LT (rectifier.peakIterations, 10) << bad;
    }
}
} // namespace
