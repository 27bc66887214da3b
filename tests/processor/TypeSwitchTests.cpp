#include "testsupport/MusicLikeSignal.h"
#include "dsp/models/BossCompressor.h"
#include "tests/processor/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{
using namespace Harness;

Stereo music (double rate, int n)
{
    MusicLikeSignal signal (rate, n);
    return { signal.left, signal.right };
}

Stereo slice (const Stereo& s, size_t from, size_t to)
{
    return { { s.left.begin() + (long)from, s.left.begin() + (long)to }, { s.right.begin() + (long)from, s.right.begin() + (long)to } };
}

TEST (TypeSwitch, CrossFadesFromTheVcaToTheFetModelWhenTheDelayRunsOut)
{
    const double rate = 48000.0;
    const auto input = music (rate, 12000);
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, vcaType);
    processor.switchTypeWithoutWaiting();
    processor.prepareToPlay (rate, 512);

    BossCompressor vca;
    prepareAsProcessor (vca, 0, (float)rate, 0.2f, 0.5f, 0.5f);
    const auto outgoing = runReference (vca, input);

    processor.setParameter (ParameterTable::compressorType, 1.0f);
    processor.setParameter (ParameterTable::compressorType, fetType);
    const auto beforeTimer = run (processor, slice (input, 0, 2048), 512);
    EXPECT_EQ (beforeTimer.left, slice (outgoing, 0, 2048).left) << "nothing switches within 50 ms of audio";

    processor.switchTypeWithoutWaiting();
    EXPECT_FALSE (processor.isCrossfading()) << "the switch comes with the next block";

    const auto rest = slice (input, 2048, input.size());
    const auto output = run (processor, rest, 512);
    OS2Compressor fet;
    prepareAsProcessor (fet, 1, (float)rate, 0.2f, 0.5f, 0.5f);
    const auto incoming = runReference (fet, rest);
    const auto fadingOut = slice (outgoing, 2048, input.size());
    for (size_t i = 0; i < rest.size(); ++i)
    {
        const float oldShare = std::max (0.0f, 1.0f - (float)(i + 1) / 2048.0f);
        ASSERT_NEAR (output.left[i], (1.0f - oldShare) * incoming.left[i] + oldShare * fadingOut.left[i], 2e-6f) << i;
        ASSERT_NEAR (output.right[i], (1.0f - oldShare) * incoming.right[i] + oldShare * fadingOut.right[i], 2e-6f) << i;
        if (i >= 2047)
        {
            ASSERT_EQ (output.left[i], incoming.left[i]) << i;
            ASSERT_EQ (output.right[i], incoming.right[i]) << i;
        }
    }
    EXPECT_EQ (processor.getActiveType(), 1);
}

// Values a host or an old document may send beyond the control's range.
TEST (TypeSwitch, TypeValuesBeyondTheRangeSelectTheNearestModel)
{
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, fetType);
    processor.prepareToPlay (44100.0, 512);
    for (auto [type, model] : { std::pair { 1.5f, 2 }, std::pair { -0.4f, 0 }, std::pair { 7.0f, 2 } })
    {
        setType (processor, type);
        // The delay, the VCA's warm-up and the cross-fade.
        run (processor, music (44100.0, 8192), 512);
        EXPECT_EQ (processor.getActiveType(), model) << type;
        EXPECT_FALSE (processor.isCrossfading()) << type;
    }
}

TEST (TypeSwitch, ANewChangeDuringAFadeRestartsItFromThePlayingModel)
{
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, vcaType);
    processor.prepareToPlay (44100.0, 512);
    setType (processor, fetType);
    run (processor, Stereo (1000), 500);
    EXPECT_TRUE (processor.isCrossfading());
    EXPECT_EQ (processor.getActiveType(), 0);

    setType (processor, optoType);
    run (processor, Stereo (1), 1);
    EXPECT_EQ (processor.getTargetType(), 2);
    EXPECT_EQ (processor.getActiveType(), 0);
    EXPECT_NEAR (processor.getFadeGain(), 1.0f - 1.0f / 2048.0f, 1e-6f) << "the fade starts over";
}

TEST (TypeSwitch, FadeThatStartsWhileBypassedWaitsForTheEffectToComeOn)
{
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, vcaType);
    processor.setParameter (ParameterTable::onBypass, 0.0f);
    processor.prepareToPlay (44100.0, 512);
    setType (processor, fetType);
    run (processor, Stereo (8192), 512);
    EXPECT_TRUE (processor.isCrossfading());
    EXPECT_EQ (processor.getFadeGain(), 1.0f);

    processor.setParameter (ParameterTable::onBypass, 1.0f);
    run (processor, Stereo (4096), 512);
    EXPECT_FALSE (processor.isCrossfading());
    EXPECT_EQ (processor.getActiveType(), 1);
}

// The delay is counted in samples on the audio thread: a change from any thread switches after
// 50 ms of audio, however fast the blocks come, and each new change starts the count again.
TEST (TypeSwitch, SwitchesAfterFiftyMillisecondsOfAudioFromAnyThread)
{
    VantrelTR8140AudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    std::thread host ([&] { processor.setParameter (ParameterTable::compressorType, fetType); });
    host.join();

    // 2400 samples: the change is seen with block 1, the count runs out with block 38 (2432
    // samples), and block 39 starts with the switch.
    int blocks = 0;
    while (processor.getTargetType() != 1 && blocks < 1000)
    {
        run (processor, Stereo (64), 64);
        ++blocks;
    }
    EXPECT_EQ (blocks, 39);
    EXPECT_TRUE (processor.isCrossfading());
}

TEST (TypeSwitch, EachChangeStartsTheDelayAgain)
{
    VantrelTR8140AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setParameter (ParameterTable::compressorType, fetType);
    run (processor, Stereo (3 * 512), 512);
    processor.setParameter (ParameterTable::compressorType, optoType);
    run (processor, Stereo (5 * 512), 512);
    EXPECT_EQ (processor.getTargetType(), 0) << "2560 samples since the last change, but the switch waits for the next block";
    run (processor, Stereo (512), 512);
    EXPECT_EQ (processor.getTargetType(), 2);
}
// Back to the playing type while its fade out is under way (a loaded state, then another, 1024
// samples apart): the fade turns round from where it stands. The model being heard is never reset,
// so once the fade is back the output is that of a processor that never switched.
TEST (TypeSwitch, ReturningToThePlayingTypeMidFadeTurnsTheFadeRoundAndRejoinsTheSteadySignal)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    const auto input = music (rate, 48000);
    auto makeProcessor = [&] (float type)
    {
        auto processor = std::make_unique<VantrelTR8140AudioProcessor>();
        processor->setParameter (ParameterTable::compressor, 0.8f);
        setType (*processor, type);
        processor->prepareToPlay (rate, block);
        return processor;
    };
    auto steady = makeProcessor (vcaType);
    auto switching = makeProcessor (vcaType);

    const size_t switchAt = 8192, backAt = switchAt + 1024;
    const auto expected = run (*steady, input, block);
    // The FET as it enters, fresh at the first switch.
    OS2Compressor fet;
    prepareAsProcessor (fet, 1, (float)rate, 0.8f, ParameterTable::defaultValue (ParameterTable::release),
                        ParameterTable::defaultValue (ParameterTable::level));
    const auto fetOutput = runReference (fet, slice (input, switchAt, input.size()));
    Stereo output;
    for (auto [from, to] : { std::pair { (size_t)0, switchAt }, std::pair { switchAt, backAt }, std::pair { backAt, input.size() } })
    {
        if (from == switchAt)
            setType (*switching, fetType);
        if (from == backAt)
            setType (*switching, vcaType);
        const auto part = run (*switching, slice (input, from, to), block);
        output.left.insert (output.left.end(), part.left.begin(), part.left.end());
        output.right.insert (output.right.end(), part.right.begin(), part.right.end());
    }

    // Back as far as it had gone (1024 samples) and no further: the fade has ended by then.
    EXPECT_FALSE (switching->isCrossfading());
    EXPECT_EQ (switching->getActiveType(), 0);
    const size_t rejoined = backAt + 1024;
    for (size_t i = 0; i < input.size(); ++i)
    {
        if (i >= rejoined)
        {
            ASSERT_EQ (output.left[i], expected.left[i]) << i;
            ASSERT_EQ (output.right[i], expected.right[i]) << i;
        }
        // A mix of the two types' outputs is never louder than the louder of them.
        const bool fetHeard = i >= switchAt && i < rejoined;
        const float leftBound = std::max (std::abs (expected.left[i]), fetHeard ? std::abs (fetOutput.left[i - switchAt]) : 0.0f);
        const float rightBound = std::max (std::abs (expected.right[i]), fetHeard ? std::abs (fetOutput.right[i - switchAt]) : 0.0f);
        ASSERT_LE (std::abs (output.left[i]), leftBound + 1e-4f) << i;
        ASSERT_LE (std::abs (output.right[i]), rightBound + 1e-4f) << i;
    }
}

// The warm-up of an incoming model (the VCA's runs 3266 detector steps at 48 kHz) is spread: over
// the 50 ms delay of a change from the knob, or over the blocks after a loaded state, which then
// switches as soon as it has run. No block solves the VCA's detector more than twice as often as its
// own audio needs (before, the switching block ran the whole warm-up: 6788 solves).
TEST (TypeSwitch, TheIncomingModelWarmsUpInSlicesAndNoBlockRunsItWhole)
{
    constexpr double rate = 48000.0;
    constexpr int block = 64;
    constexpr int blocks = 120;
    constexpr long long solvesOfABlock = 2 * block * 2; // oversampled steps, one solve per channel each
    const auto input = music (rate, block * blocks);

    VantrelTR8140AudioProcessor vcaSource;
    vcaSource.setParameter (ParameterTable::compressorType, vcaType);
    juce::MemoryBlock vcaState;
    vcaSource.getStateInformation (vcaState);

    struct Case
    {
        const char* name;
        bool loadedState;
        int switchBlock;
    };
    // 2400 samples of delay: the switch with block 38. A loaded state: 128 steps a block, so the
    // 52nd block (index 51) finishes the warm-up of 6531 steps at 96 kHz and switches.
    for (const auto& c : { Case { "type knob", false, 38 }, Case { "loaded state", true, 51 } })
    {
        SCOPED_TRACE (c.name);
        VantrelTR8140AudioProcessor processor;
        setType (processor, fetType);
        processor.prepareToPlay (rate, block);
        auto& vca = dynamic_cast<BossCompressor&> (*processor.getModel (ParameterTable::vca));
        const int warmupsBefore = vca.getWarmupsRun();
        if (c.loadedState)
            processor.setStateInformation (vcaState.getData(), (int)vcaState.getSize());
        else
            processor.setParameter (ParameterTable::compressorType, vcaType);

        int switchBlock = -1;
        long long mostSolves = 0;
        for (int b = 0; b < blocks; ++b)
        {
            const auto solvesBefore = vca.getDetector().getSolverStats().solves;
            run (processor, slice (input, (size_t)(b * block), (size_t)((b + 1) * block)), block);
            mostSolves = std::max (mostSolves, vca.getDetector().getSolverStats().solves - solvesBefore);
            if (switchBlock < 0 && processor.getTargetType() == 0)
                switchBlock = b;
        }
        EXPECT_EQ (switchBlock, c.switchBlock);
        EXPECT_LE (mostSolves, 2 * solvesOfABlock);
        EXPECT_EQ (vca.getWarmupsRun(), warmupsBefore + 1) << "one whole warm-up";
        EXPECT_EQ (processor.getActiveType(), 0);
    }
}

// A loaded state switches with the next block; the flag that asks for it must be used up then, so
// a type change made afterwards waits its 50 ms like any other.
TEST (TypeSwitch, AChangeAfterALoadedStateStillWaitsFiftyMilliseconds)
{
    VantrelTR8140AudioProcessor source;
    source.setParameter (ParameterTable::compressorType, fetType);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    VantrelTR8140AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setStateInformation (state.getData(), (int)state.getSize());
    run (processor, Stereo (512), 512);
    ASSERT_EQ (processor.getTargetType(), 1) << "the loaded type comes with the next block";

    processor.setParameter (ParameterTable::compressorType, optoType);
    int blocks = 0;
    while (processor.getTargetType() != 2 && blocks < 100)
    {
        run (processor, Stereo (512), 512);
        ++blocks;
    }
    EXPECT_EQ (blocks, 6) << "2400 samples run out with block 5; block 6 switches";
}
} // namespace
