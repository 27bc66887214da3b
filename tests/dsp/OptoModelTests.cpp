/*
 * Tests the optical compressor model: the lamp-and-photoresistor detector's attack and release
 * times, its lamp resistance law against two closed formulas, and then the full model's dark
 * start, burst response, comp mapping and ramp, quiet-signal gain, stereo link and mono behaviour.
 * Detector tests step DODRectifierLDR directly at 88.2 kHz. Model tests prepare DODCompressor
 * through prepareWithSettings at 44.1 kHz unless a case sets the rate, and read the detector and
 * gain stages back through accessors. Times are taken as the first step that covers 63.2 % of the
 * distance between two resistances.
 */
#include "dsp/models/DODCompressor.h"
#include "tests/dsp/ModelPreparation.h"

#include <gtest/gtest.h>

#include <complex>

namespace
{
constexpr double pi = 3.141592653589793;

// Largest lamp current of the lamp-driver table (saturated transistors) and its leakage at (0, 0).
constexpr double saturatedLampAmps = 0.0016337849665433168;
constexpr double idleLampAmps = 2 * 5.42e-14 + 2 * 5.42e-14 / 11.9;

// First step at which a resistance that started at from has covered 63.2 % of the way to to.
template <typename Next> int stepsToCover (double from, double to, int limit, Next next)
{
    for (int n = 1; n <= limit; ++n)
    {
        const double r = next();
        if (std::abs (r - from) >= 0.632 * std::abs (to - from))
            return n;
    }
    return -1;
}

TEST (OptoDetector, AttackAndReleaseCoverTheirTimes)
{
    // A +-5 V square saturates the lamp on both half waves, so the target resistance is constant.
    const double brightOhms = DODRectifierLDR::lampResistanceOhms (saturatedLampAmps);
    const double darkOhms = DODRectifierLDR::lampResistanceOhms (idleLampAmps);
    const float rate = 88200.0f;

    for (const auto& [release, releaseMs] : { std::pair { 0.0f, 100.0 }, std::pair { 0.5f, 800.0 }, std::pair { 1.0f, 1500.0 } })
    {
        DODRectifierLDR detector;
        detector.setSampleRate (rate);
        detector.setRelease (release);
        detector.update();

        int n = 0;
        // The attack starts from the detector's dark resting value; the square flips sign every 44
        // samples at 88.2 kHz.
        const int attackSteps = stepsToCover (DODRectifierLDR::darkOhms, brightOhms, 10000,
                                              [&]
                                              {
                                                  double left = (n++ / 44) % 2 == 0 ? 5.0 : -5.0, right = left;
                                                  detector.processStereo (left, right);
                                                  return detector.getSmoothedOhms (0);
                                              });
        // The attack must take 3.5 ms at every release setting: 3.5e-3 × 88200 ≈ 309 steps, within
        // one step.
        EXPECT_NEAR (attackSteps, 3.5e-3 * rate, 1.0) << release;
        // Another 20000 samples of the square let the resistance settle at the bright value before
        // the release is measured.
        for (int i = 0; i < 20000; ++i)
        {
            double left = (n++ / 44) % 2 == 0 ? 5.0 : -5.0, right = left;
            detector.processStereo (left, right);
        }
        ASSERT_NEAR (detector.getSmoothedOhms (0), brightOhms, 1.0);

        const double start = detector.getSmoothedOhms (0);
        // The release reads channel 1, which has received the same input as channel 0 throughout.
        const int releaseSteps = stepsToCover (start, darkOhms, 400000,
                                               [&]
                                               {
                                                   double left = 0.0, right = 0.0;
                                                   detector.processStereo (left, right);
                                                   return detector.getSmoothedOhms (1);
                                               });
        // Release times are 100, 800 and 1500 ms at settings 0, 0.5 and 1; 1500 ms is 132300 steps
        // at 88.2 kHz, and the result must fall within two steps.
        EXPECT_NEAR (releaseSteps, releaseMs * 1e-3 * rate, 2.0) << release;
    }
}

// Against the two formulas over the lamp driver's whole range, the glowing one written with expm1 so
// that its small denominator keeps its digits (1 - 1.00000387486 exp (x) loses about five of them).
TEST (OptoDetector, LampLawFollowsItsFormulasAndSwitchesAtItsThreshold)
{
    // The lamp current at which the law switches from the dim branch to the glowing branch.
    const double threshold = 1.9818e-4;
    const auto dim = [] (double amps) { return 999837.280601 * std::exp (-11766.7068506 * amps); };
    const auto glowing = [] (double amps)
    { return 0.111140925425 / ((1.0 - 1.00000387486) - 1.00000387486 * std::expm1 (-0.025328226669 * amps)); };
    for (int i = 0; i <= 20000; ++i)
    {
        // 20001 currents evenly spaced from 0 to the saturated maximum.
        const double amps = saturatedLampAmps * i / 20000.0;
        const double expected = amps < threshold ? dim (amps) : glowing (amps);
        ASSERT_NEAR (DODRectifierLDR::lampResistanceOhms (amps) / expected, 1.0, 1e-14) << amps;
    }
    // At the threshold itself the glowing branch applies, so the dim branch covers only currents
    // strictly below it.
    EXPECT_NEAR (DODRectifierLDR::lampResistanceOhms (threshold) / glowing (threshold), 1.0, 1e-14);
    // At zero current the dim branch's exponential is 1, which leaves exactly its prefactor.
    EXPECT_EQ (DODRectifierLDR::lampResistanceOhms (0.0), 999837.280601);
    // The two branches nearly meet at the threshold (within 1 %), so the law has no large jump.
    EXPECT_NEAR (DODRectifierLDR::lampResistanceOhms (threshold) / dim (threshold), 1.0, 0.01);
}

TEST (OptoModel, PreparationStartsDarkAndClearStateKeepsItDark)
{
    DODCompressor model;
    prepareWithSettings (model, {});
    for (int channel : { 0, 1 })
    {
        // Preparation leaves both the control and the smoothed resistances at exactly 1 MΩ.
        EXPECT_EQ (model.getControlOhms (channel), 1000000.0);
        EXPECT_EQ (model.getDetector().getSmoothedOhms (channel), 1000000.0);
    }

    // Silence keeps the lamp dark from the first sample on, also right after a clearState.
    for (int round = 0; round < 2; ++round)
    {
        std::vector<float> left (64, 0.0f), right (64, 0.0f);
        double lowest = 1e9;
        for (size_t i = 0; i < left.size(); ++i)
        {
            // Processing one sample at a time lets the lowest resistance be read after every
            // sample.
            model.processStereo (&left[i], &right[i], 1);
            lowest = std::min ({ lowest, model.getControlOhms (0), model.getControlOhms (1) });
        }
        EXPECT_GT (lowest, 999000.0) << "round " << round;
        // The second round runs after clearState and must stay just as dark.
        model.clearState();
    }
}

TEST (OptoModel, LoudBurstPullsDownWithAttackAndRecoversWithRelease)
{
    const double darkOhms = DODRectifierLDR::lampResistanceOhms (idleLampAmps);
    for (const auto& [release, releaseMs] : { std::pair { 0.0f, 100.0 }, std::pair { 1.0f, 1500.0 } })
    {
        DODCompressor model;
        ModelSettings settings;
        // slot3 carries the release setting.
        settings.slot3 = release;
        prepareWithSettings (model, settings);

        // Between the peaks of a sine the lamp briefly follows the release, so the attack runs a little slower.
        auto burst = sine (1000.0, 1.0, 44100.0, 8820);
        // Records the smoothed resistance after every sample, so the attack time can be found
        // afterwards.
        std::vector<double> ohms;
        for (auto& sample : burst)
        {
            model.processMono (&sample, 1);
            ohms.push_back (model.getDetector().getSmoothedOhms (0));
        }
        const double bright = ohms.back();
        EXPECT_LT (bright, 30000.0);
        size_t k = 0;
        // k is the first sample at which the resistance has covered 63.2 % of the way from 1 MΩ to
        // the final bright value; k / 44.1 converts it to milliseconds.
        while (ohms[k] > bright + 0.368 * (1e6 - bright))
            ++k;
        // The attack must lie between 3.4 ms and 15 % above 3.5 ms.
        EXPECT_GE (k / 44.1, 3.5 - 0.1) << release;
        EXPECT_LE (k / 44.1, 3.5 * 1.15) << release;

        std::vector<float> silence (44100 * 3, 0.0f);
        int n = 0;
        const int releaseSamples = stepsToCover (bright, darkOhms, (int)silence.size(),
                                                 [&]
                                                 {
                                                     model.processMono (&silence[(size_t)n++], 1);
                                                     return model.getDetector().getSmoothedOhms (0);
                                                 });
        // The release must match its setting within 2 %.
        EXPECT_NEAR (releaseSamples / 44.1, releaseMs, releaseMs * 0.02) << release;
    }
}

TEST (OptoModel, CompMapsAndRampsOverTheGainStageRampLength)
{
    // Comp maps 0 to 522 kΩ and 1 to 22 kΩ, a 500 k span above 22 k.
    EXPECT_EQ (DODCompressor::compOhmsForValue (0.0f), 522000.0f);
    EXPECT_EQ (DODCompressor::compOhmsForValue (1.0f), 22000.0f);
    // At 0.2, 5.445^0.8 ≈ 3.88, so the taper is about 0.352 and the expected value is about 0.648
    // × 500 k + 22 k ≈ 346 kΩ.
    const double taper = 1.0 - (std::pow (5.445, 0.8) - 1.0) / 4.445;
    EXPECT_NEAR (DODCompressor::compOhmsForValue (0.2f), (1.0 - taper) * 500000.0 + 22000.0, 0.1);

    // The ramp lengths equal rampLengthForRate at twice the input rate: 88.2 and 96 kHz give 4096,
    // and 192 kHz gives 8192.
    for (const auto& [rate, rampLength] : { std::pair { 44100.0f, 4096 }, std::pair { 48000.0f, 4096 }, std::pair { 96000.0f, 8192 } })
    {
        DODCompressor model;
        ModelSettings settings;
        settings.rate = rate;
        settings.slot2 = 0.0f;
        prepareWithSettings (model, settings);
        EXPECT_EQ (model.getGainStage (0).getCompOhms(), 522000.0f);
        EXPECT_EQ (model.getGainStage (0).getCompRampLength(), rampLength);

        model.setParameter (2, 1.0f);
        EXPECT_EQ (model.getGainStage (0).getCompOhms(), 522000.0f) << "setParameter alone starts no ramp";
        // parameterChanged is what starts the ramp toward 22 kΩ.
        model.parameterChanged (2);

        // Two oversampled steps per input sample; the glide accumulates in single precision.
        const int halfway = rampLength / 4;
        std::vector<float> left ((size_t)halfway, 0.0f), right ((size_t)halfway, 0.0f);
        model.processStereo (left.data(), right.data(), halfway);
        for (int channel : { 0, 1 })
            EXPECT_NEAR (model.getGainStage (channel).getCompOhms(), 272000.0, 100.0) << rate;
        // One input sample short of the end, two oversampled steps remain and the value is still
        // above the target.
        model.processStereo (left.data(), right.data(), halfway - 1);
        EXPECT_GT (model.getGainStage (0).getCompOhms(), 22000.0f);
        // The final sample completes the ramp, which lands exactly on 22 kΩ.
        model.processStereo (left.data(), right.data(), 1);
        for (int channel : { 0, 1 })
            EXPECT_EQ (model.getGainStage (channel).getCompOhms(), 22000.0f) << rate;
    }
}

// Quiet 1 kHz through the dark stage: gain of the analog prototype at the bilinear-warped frequency,
// times the output high-pass, times the output rule's 0.8 and level.
TEST (OptoModel, QuietSignalComesOutAtPointEightTimesLevelTimesCircuitGain)
{
    const double rate = 44100.0, oversampled = 2 * rate, hz = 1000.0, amplitude = 0.01;
    const double lampOhms = 3.0 * DODRectifierLDR::lampResistanceOhms (idleLampAmps);
    const double compOhms = DODCompressor::compOhmsForValue (0.2f);
    // g, h and bigK form the stage's prototype (g + bigK s) / (g + h s) from the dark lamp and
    // comp resistances.
    const double g = lampOhms + 3000000.0;
    const double h = lampOhms * 5e-8 * compOhms + compOhms * 0.15;
    const double bigK = lampOhms * 0.15 + h;
    // The analog frequency to which the bilinear transform at the oversampled rate maps 1 kHz.
    const double warped = 2.0 * oversampled * std::tan (pi * hz / oversampled);
    const double stageGain = std::abs (std::complex<double> (g, bigK * warped) / std::complex<double> (g, h * warped));
    // The high-pass cutoff is rounded to float before use, so the expected gain matches the
    // coefficient the filter computes.
    const double t = std::tan (pi * hz / oversampled), gHighpass = std::tan (pi * (double)31.830988f / oversampled);
    const double highpassGain = t / std::sqrt (t * t + gHighpass * gHighpass);

    for (float level : { 1.0f, 0.5f })
    {
        DODCompressor model;
        ModelSettings settings;
        settings.level = level;
        prepareWithSettings (model, settings);
        auto signal = sine (hz, amplitude, rate, 44100);
        processMonoInBlocks (model, signal, 512);
        // RMS over the last 4410 samples, multiplied by √2, gives the settled sine amplitude.
        const double measured = rmsOf (signal, 44100 - 4410, 44100) * std::sqrt (2.0);
        // The measured amplitude must match the prediction within 0.5 %.
        EXPECT_NEAR (measured / (amplitude * stageGain * highpassGain * 0.8 * level), 1.0, 0.005) << level;
        EXPECT_GT (model.getControlOhms (0), 990000.0) << "the lamp stays dark";
    }
}

TEST (OptoModel, LinkSharesTheBrighterLamp)
{
    for (float link : { 0.0f, 1.0f })
    {
        DODCompressor model;
        ModelSettings settings;
        settings.link = link;
        prepareWithSettings (model, settings);
        auto left = sine (1000.0, 1.0, 44100.0, 22050);
        auto right = sine (1000.0, 0.01, 44100.0, 22050);
        processStereoInBlocks (model, left, right, 512);

        const double loudOhms = model.getControlOhms (0), quietOhms = model.getControlOhms (1);
        // In both modes the loud side pulls its lamp below 30 kΩ.
        EXPECT_LT (loudOhms, 30000.0);
        // The two bounds are 0.008 when linked and 0.016 when unlinked, so the linked quiet
        // channel ends up well under half the unlinked level.
        if (link > 0.0f)
        {
            EXPECT_EQ (loudOhms, quietOhms);
            // Compressed as hard as the loud side: the quiet side loses most of its treble boost.
            EXPECT_LT (peakOf (right, 11025, 22050), 0.01 * 2.0 * 0.8 * 0.5);
        }
        else
        {
            EXPECT_GT (quietOhms, 990000.0);
            EXPECT_GT (peakOf (right, 11025, 22050), 0.01 * 4.0 * 0.8 * 0.5);
        }
    }
}

TEST (OptoModel, MonoRunsTheFirstChannelOnly)
{
    DODCompressor model;
    prepareWithSettings (model, {});
    auto signal = sine (1000.0, 1.0, 44100.0, 4410);
    processMonoInBlocks (model, signal, 256);
    EXPECT_LT (model.getControlOhms (0), 100000.0);
    // Mono processing leaves channel 1 at its prepared 1 MΩ.
    EXPECT_EQ (model.getControlOhms (1), 1000000.0);
    EXPECT_EQ (model.getDetector().getSmoothedOhms (1), 1000000.0);
}
} // namespace
