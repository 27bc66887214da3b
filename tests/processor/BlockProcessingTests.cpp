/*
 * Runs the processor block by block through the harness and checks its block-level behaviour.
 * Audio passes untouched before prepareToPlay and after releaseResources. The on/off ramp, the
 * type cross-fade and the FET level ramp all last one table length per rate. Switching on blends
 * dry audio into a freshly cleared model. Output is identical whatever the block size, when a
 * block is longer than the work arrays, and across channel layouts. Each test sets parameters
 * before or right after prepareToPlay, so every ramp starts with the first processed block.
 */
#include "dsp/RampLength.h"
#include "testsupport/MusicLikeSignal.h"
#include "tests/processor/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace Harness;

// Builds n stereo frames of MusicLikeSignal material; tests that omit the seed share seed 7, and a
// different seed gives a second, distinct signal.
Stereo music (double rate, int n, unsigned seed = 7)
{
    MusicLikeSignal signal (rate, n, seed);
    return { signal.left, signal.right };
}

TEST (BlockProcessing, UnpreparedBlocksPassUnchanged)
{
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, fetType);
    const auto input = music (44100.0, 4096);
    // Before prepareToPlay the block is left as it is, even with the FET type selected.
    EXPECT_EQ (run (processor, input, 512).left, input.left);
    processor.switchTypeWithoutWaiting();

    processor.prepareToPlay (44100.0, 512);
    // Once prepared, the FET type changes the signal, so the earlier equality comes from the
    // unprepared state and not from a transparent setting.
    EXPECT_NE (run (processor, input, 512).left, input.left);
    processor.releaseResources();
    // After releaseResources both channels pass unchanged again.
    const auto after = run (processor, input, 512);
    EXPECT_EQ (after.left, input.left);
    EXPECT_EQ (after.right, input.right);
}

// On/off ramp, type cross-fade, and the FET model's engage fade and level ramp, per rate.
TEST (BlockProcessing, RampsAndFadesFollowTheRateTable)
{
    // Each case pairs a sample rate with the ramp length in samples that the processor must report
    // for it.
    struct Case
    {
        double rate;
        int length;
    };
    // The expected length doubles with the rate band: 1024 at 32 kHz, 2048 at both 44.1 and 48
    // kHz, 4096 at 96 kHz and 8192 at 192 kHz.
    for (auto [rate, length] :
         { Case { 32000.0, 1024 }, Case { 44100.0, 2048 }, Case { 48000.0, 2048 }, Case { 96000.0, 4096 }, Case { 192000.0, 8192 } })
    {
        SCOPED_TRACE (rate);
        VantrelTR8140AudioProcessor processor;
        // Starting switched off makes the first on-ramp climb from a wet gain of zero.
        processor.setParameter (ParameterTable::onBypass, 0.0f);
        processor.setParameter (ParameterTable::compressorType, vcaType);
        processor.prepareToPlay (rate, 512);
        EXPECT_EQ (processor.getRampLength(), length);

        processor.setParameter (ParameterTable::onBypass, 1.0f);
        // One sample short of the ramp the wet gain is just below one, and the final sample lands
        // exactly on one, so the ramp lasts exactly length samples.
        run (processor, Stereo ((size_t)length - 1), length - 1);
        EXPECT_GT (processor.getWetGain(), 0.99f);
        EXPECT_LT (processor.getWetGain(), 1.0f);
        run (processor, Stereo (1), 1);
        EXPECT_EQ (processor.getWetGain(), 1.0f);

        processor.setParameter (ParameterTable::onBypass, 0.0f);
        run (processor, Stereo ((size_t)length / 2), length / 2);
        // Halfway through the off-ramp the gain is 0.5, which shows the ramp is linear; at 48 kHz
        // that is after 1024 of 2048 samples.
        EXPECT_NEAR (processor.getWetGain(), 0.5f, 1e-5f);
        run (processor, Stereo ((size_t)length / 2), length / 2);
        EXPECT_EQ (processor.getWetGain(), 0.0f);

        processor.setParameter (ParameterTable::onBypass, 1.0f);
        setType (processor, fetType);
        run (processor, Stereo ((size_t)length - 1), length - 1);
        EXPECT_TRUE (processor.isCrossfading());
        // One sample before the cross-fade ends, the fade gain is one step, 1/length; at 48 kHz
        // that is 1/2048, about 0.00049.
        EXPECT_NEAR (processor.getFadeGain(), 1.0f / (float)length, 1e-5f);
        run (processor, Stereo (1), 1);
        EXPECT_FALSE (processor.isCrossfading());
        EXPECT_EQ (processor.getActiveType(), 1);

        auto& fet = fetOf (processor);
        processor.setParameter (ParameterTable::level, 1.0f);
        run (processor, Stereo ((size_t)length - 1), length - 1);
        EXPECT_LT (fet.getCurrentLevel(), 1.0f);
        // After length-1 samples the level is 1 - 0.5/length. That fits a linear climb from 0.5 to
        // 1 in length equal steps of 0.5/length.
        EXPECT_NEAR (fet.getCurrentLevel(), 1.0f - 0.5f / (float)length, 1e-5f);
        run (processor, Stereo (1), 1);
        EXPECT_EQ (fet.getCurrentLevel(), 1.0f);

        // A standalone model is checked here because its own engage fade must use the same length
        // as the processor's ramps.
        OS2Compressor model;
        prepareReference (model, (float)rate, 0.2f, 0.5f, 0.5f);
        model.setParameter (0, 0.0f);
        model.parameterChanged (0);
        std::vector<float> block ((size_t)length, 0.0f);
        model.processMono (block.data(), length);
        // After exactly length samples the dry gain has already reached 1, but the state changes
        // to Bypassed only on the next call.
        EXPECT_EQ (model.getEngageState(), OS2Compressor::FadingOut);
        EXPECT_EQ (model.getDryGain(), 1.0f);
        model.processMono (block.data(), 1);
        EXPECT_EQ (model.getEngageState(), OS2Compressor::Bypassed);
    }
}

TEST (BlockProcessing, SwitchingOnRampsFromDryToAFreshlyClearedModel)
{
    const double rate = 48000.0;
    const auto input = music (rate, 6000);
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, fetType);
    processor.prepareToPlay (rate, 512);
    // Running other material first gives the FET model state that switching on must clear.
    run (processor, music (rate, 3000, 99), 512);

    processor.setParameter (ParameterTable::onBypass, 0.0f);
    // 4096 silent samples are more than the 2048-sample ramp at 48 kHz, so the effect is fully off
    // before the checks.
    run (processor, Stereo (4096), 512);
    ASSERT_EQ (processor.getWetGain(), 0.0f);
    const double resistanceWhileOff = fetOf (processor).getFetResistanceOhms (0);
    const auto offOutput = run (processor, input, 512);
    EXPECT_EQ (offOutput.left, input.left);
    EXPECT_EQ (offOutput.right, input.right);
    EXPECT_EQ (fetOf (processor).getFetResistanceOhms (0), resistanceWhileOff) << "a bypassed model is idle";

    processor.setParameter (ParameterTable::onBypass, 1.0f);
    const auto output = run (processor, input, 512);
    // A freshly prepared reference model at the same settings stands for the cleared model that
    // switching on must start from.
    OS2Compressor reference;
    prepareReference (reference, (float)rate, 0.2f, 0.5f, 0.5f);
    const auto wet = runReference (reference, input);
    for (size_t i = 0; i < input.size(); ++i)
    {
        // The wet gain advances before each sample is mixed: sample 0 gets 1/2048 and sample 2047
        // reaches 1, after which the output is fully wet.
        const float gain = std::min (1.0f, (float)(i + 1) / 2048.0f);
        ASSERT_NEAR (output.left[i], (1.0f - gain) * input.left[i] + gain * wet.left[i], 2e-6f) << i;
        ASSERT_NEAR (output.right[i], (1.0f - gain) * input.right[i] + gain * wet.right[i], 2e-6f) << i;
    }
}

TEST (BlockProcessing, EffectOffFromTheStartIsBitIdenticalAndCallsNoModel)
{
    for (float type : { vcaType, fetType, optoType })
    {
        VantrelTR8140AudioProcessor processor;
        processor.setParameter (ParameterTable::onBypass, 0.0f);
        processor.setParameter (ParameterTable::compressorType, type);
        processor.prepareToPlay (44100.0, 512);
        const auto input = music (44100.0, 20000);
        const auto output = run (processor, input, 512);
        EXPECT_EQ (output.left, input.left) << type;
        EXPECT_EQ (output.right, input.right) << type;
        // The FET model's resistance never leaves its start value for any selected type, so that
        // model never ran.
        EXPECT_EQ (fetOf (processor).getFetResistanceOhms (0), OS2Compressor::startFetOhms);
    }
}

TEST (BlockProcessing, OutputDoesNotDependOnTheBlockSize)
{
    const double rate = 44100.0;
    const auto input = music (rate, 60000);
    std::vector<Stereo> outputs;
    // The block sizes include 1 and 37, which divide no ramp length, and 16384, which is longer
    // than the whole ramp.
    for (int blockSize : { 1, 37, 512, 16384 })
    {
        VantrelTR8140AudioProcessor processor;
        processor.setParameter (ParameterTable::onBypass, 0.0f);
        processor.setParameter (ParameterTable::compressorType, vcaType);
        processor.prepareToPlay (rate, blockSize);
        // Every ramp starts with the first block and runs across many blocks.
        processor.setParameter (ParameterTable::onBypass, 1.0f);
        processor.setParameter (ParameterTable::level, 0.9f);
        processor.setParameter (ParameterTable::compressor, 0.7f);
        setType (processor, fetType);
        outputs.push_back (run (processor, input, blockSize));
    }
    for (size_t k = 1; k < outputs.size(); ++k)
    {
        EXPECT_EQ (outputs[k].left, outputs[0].left) << k;
        EXPECT_EQ (outputs[k].right, outputs[0].right) << k;
    }
    // Guards against the block-size outputs matching only because none of them changed the input.
    EXPECT_NE (outputs[0].left, input.left);
}

TEST (BlockProcessing, BlocksLongerThanTheWorkArraysRunInPieces)
{
    const double rate = 48000.0;
    const auto input = music (rate, 65536);
    auto prepared = [&] (VantrelTR8140AudioProcessor& processor)
    {
        processor.setParameter (ParameterTable::onBypass, 0.0f);
        processor.setParameter (ParameterTable::compressorType, vcaType);
        processor.prepareToPlay (rate, 512);
        processor.setParameter (ParameterTable::onBypass, 1.0f);
        processor.setParameter (ParameterTable::compressor, 0.9f);
        setType (processor, fetType);
    };
    VantrelTR8140AudioProcessor small, large;
    prepared (small);
    prepared (large);
    // Both processors were prepared for 512-sample blocks, so a 65536-sample block is four times
    // the work length and must be split internally.
    ASSERT_EQ (large.getWorkLength(), 16384);
    const auto expected = run (small, input, 512);
    const auto output = run (large, input, 65536);
    EXPECT_EQ (output.left, expected.left);
    EXPECT_EQ (output.right, expected.right);
}

TEST (BlockProcessing, MonoLayoutMatchesTheLeftChannelOfAStereoRun)
{
    const double rate = 44100.0;
    const auto input = music (rate, 30000);
    VantrelTR8140AudioProcessor stereo, mono;
    for (auto* processor : { &stereo, &mono })
        processor->setParameter (ParameterTable::compressorType, fetType);
    // Only the mono processor needs a layout change; the stereo one keeps its default.
    ASSERT_TRUE (mono.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
    stereo.prepareToPlay (rate, 512);
    mono.prepareToPlay (rate, 512);
    const auto both = run (stereo, Stereo (input.left, input.left), 512);
    const auto single = runMono (mono, input.left, 512);
    EXPECT_EQ (single, both.left);
    // Feeding the same input to both channels must give identical channels, and the mono run must
    // match the left one bit for bit.
    EXPECT_EQ (both.right, both.left);
}

// A host may offer one input channel and two outputs.
struct MonoToStereoProcessor : VantrelTR8140AudioProcessor
{
    // Accepts every layout so that the test can install mono in, stereo out.
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
};

TEST (BlockProcessing, MonoInStereoOutFeedsTheLeftInputToBothOutputs)
{
    MonoToStereoProcessor processor;
    ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::stereo() } }));
    processor.setParameter (ParameterTable::compressorType, fetType);
    processor.prepareToPlay (44100.0, 512);
    const auto input = music (44100.0, 8192);
    // A reversed copy of the right channel stands in for whatever the host leaves in the unused
    // input; the output must ignore it.
    auto garbage = input.right;
    std::reverse (garbage.begin(), garbage.end());
    const auto output = run (processor, Stereo (input.left, garbage), 512);
    EXPECT_EQ (output.right, output.left);
    EXPECT_NE (output.left, input.left);

    processor.setParameter (ParameterTable::onBypass, 0.0f);
    run (processor, Stereo (4096), 512);
    const auto bypassed = run (processor, Stereo (input.left, garbage), 512);
    EXPECT_EQ (bypassed.left, input.left);
    // With the effect fully off, both outputs carry the left input unchanged.
    EXPECT_EQ (bypassed.right, input.left);
}

TEST (BlockProcessing, ParameterChangesReachEveryModelButRecomputeOnlyTheSelected)
{
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, vcaType);
    processor.prepareToPlay (44100.0, 512);
    auto& fet = fetOf (processor);
    // The FET gain stage's target is captured while the VCA is selected, so any later change can
    // be traced to selection.
    const double targetBefore = fet.getGainStage().getTarget().b0;

    processor.setParameter (ParameterTable::compressor, 0.8f);
    processor.setParameter (ParameterTable::release, 0.1f);
    processor.setParameter (ParameterTable::level, 0.9f);
    processor.setParameter (ParameterTable::linkOn, 1.0f);
    // A 64-sample run delivers the new parameter values to the models.
    run (processor, Stereo (64), 64);
    EXPECT_EQ (fet.getParameter (2), 0.8f);
    EXPECT_EQ (fet.getParameter (3), 0.1f);
    EXPECT_EQ (fet.getParameter (4), 0.9f);
    EXPECT_TRUE (fet.isLinked());
    EXPECT_EQ (fet.getGainStage().getTarget().b0, targetBefore) << "an unselected model only stores";
    // The unselected FET rectifier still uses the old release of 0.5: 1/(0.5·280000 + 20000) =
    // 1/160000 S, not the 0.1 just set.
    EXPECT_DOUBLE_EQ (fet.getRectifier().getReleaseSiemens(), 1.0 / (0.5 * 280000.0 + 20000.0));

    setType (processor, fetType);
    run (processor, Stereo (64), 64);
    EXPECT_NE (fet.getGainStage().getTarget().b0, targetBefore) << "switching in brings it up to date";
    // Once selected, the model recomputes from release 0.1: 1/(28000 + 20000) = 1/48000 S.
    EXPECT_DOUBLE_EQ (fet.getRectifier().getReleaseSiemens(), 1.0 / (0.1f * 280000.0 + 20000.0));

    processor.setParameter (ParameterTable::compressor, 0.3f);
    processor.setParameter (ParameterTable::release, 0.7f);
    run (processor, Stereo (64), 64);
    // A compressor change on the selected model moves its gain stage gradually, while the release
    // conductance takes 0.7 at once (1/216000 S).
    EXPECT_TRUE (fet.getGainStage().isGliding()) << "the selected model glides to the new setting";
    EXPECT_DOUBLE_EQ (fet.getRectifier().getReleaseSiemens(), 1.0 / (0.7f * 280000.0 + 20000.0));
}
} // namespace
