/*
 * Runs the checks a plug-in validator makes against each built format, chosen by EachFormat:
 * loading fifty instances one after another, eight instances on their own threads, every sample
 * rate and block size, mono and stereo buses, and parameter, program and state changes from the
 * test thread while an audio thread processes. fillTestSignal makes the input, processInBlocks
 * feeds it through processBlock in slices of chosen sizes, and finiteAndBounded judges the result.
 * Each test loads its own plug-ins through HostFixture, and where it calls processBlock itself it
 * calls prepareToPlay first and releaseResources after.
 */
#include "processor/PluginProcessor.h"
#include "tests/host/HostState.h"

#include <thread>

// The checks a plug-in validator runs, against each built format through JUCE's hosting code.
namespace
{
using HostFixture::findParameter;

// A pluck starts every 6000 samples and decays as exp(-0.001 * phase) for 4000 samples, reaching
// about 0.018, then 2000 samples stay silent. The sine of channel 1 runs 1.5 times as fast as
// channel 0's. Samples 19001 to 19999 of every 20000 are replaced by noise. The same seed always
// gives the same signal.
void fillTestSignal (juce::AudioBuffer<float>& audio, int seed)
{
    // Loud plucks with decays, silence and full-scale noise bursts: within +-1 like any host input.
    juce::Random random (seed);
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        const auto phase = i % 6000;
        const auto envelope = phase < 4000 ? std::exp (-0.001f * (float) phase) : 0.0f;
        for (int c = 0; c < audio.getNumChannels(); ++c)
        {
            auto x = envelope * std::sin (0.03f * (float) i * (1.0f + 0.5f * (float) c));
            if (i % 20000 > 19000)
                x = random.nextFloat() * 2.0f - 1.0f;
            audio.setSample (c, i, juce::jlimit (-1.0f, 1.0f, x));
        }
    }
}

::testing::AssertionResult finiteAndBounded (const juce::AudioBuffer<float>& audio)
{
    // Stops at the first NaN, infinity or sample of magnitude 32 or more and names its index and
    // channel. 32 is about 30 dB above the input's ±1 ceiling, so ordinary gain does not fail the
    // check.
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto x = audio.getSample (c, i);
            if (! std::isfinite (x) || std::abs (x) >= 32.0f)
                return ::testing::AssertionFailure() << "sample " << i << " of channel " << c << " is " << x;
        }
    return ::testing::AssertionSuccess();
}

void processInBlocks (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, const std::vector<int>& blockSizes)
{
    juce::MidiBuffer midi;
    size_t next = 0;
    for (int start = 0; start < audio.getNumSamples();)
    {
        // Block sizes repeat in turn, and the last block is cut to what remains: 1000 samples with
        // sizes { 300 } go as 300, 300, 300 and 100. The view points into audio's own channel data
        // from start, so processing happens in place and the buffer holds the output afterwards.
        // blockSizes must not be empty.
        const auto n = std::min (blockSizes[next++ % blockSizes.size()], audio.getNumSamples() - start);
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
        plugin.processBlock (view, midi);
        start += n;
    }
}

// Callers pass (n % 3) * 0.5, so the type steps through the normalised values 0, 0.5 and 1.
void setEveryType (juce::AudioPluginInstance& plugin, float type)
{
    findParameter (plugin, "compressorType")->setValueNotifyingHost (type);
}

TEST_P (EachFormat, OpensAndClosesFiftyInstancesInARow)
{
    // Each unique_ptr goes out of scope at the end of its turn, so only one instance is alive at a
    // time while the next is loaded.
    for (int n = 0; n < 50; ++n)
    {
        auto plugin = HostFixture::load (GetParam(), 44100.0, 256);
        ASSERT_NE (plugin, nullptr) << "instance " << n;
        juce::AudioBuffer<float> audio (2, 256);
        fillTestSignal (audio, n);
        HostFixture::process (*plugin, audio, 44100.0, 256);
        ASSERT_TRUE (finiteAndBounded (audio));
    }
}

TEST_P (EachFormat, EightInstancesProcessOnSeparateThreads)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins;
    for (int n = 0; n < 8; ++n)
    {
        plugins.push_back (HostFixture::load (GetParam(), 48000.0, 128));
        ASSERT_NE (plugins.back(), nullptr);
        // Instances 0 to 7 get types 0, 0.5, 1, 0, ..., so each type runs on at least two threads
        // at once.
        setEveryType (*plugins.back(), (float) (n % 3) * 0.5f);
        plugins.back()->prepareToPlay (48000.0, 128);
    }

    // Each thread writes only its own buffer and uses only its own instance. The test thread reads
    // the outputs only after every join, and each output is one second of audio at 48 kHz.
    std::vector<juce::AudioBuffer<float>> outputs (8, juce::AudioBuffer<float> (2, 48000));
    std::vector<std::thread> threads;
    for (int n = 0; n < 8; ++n)
        threads.emplace_back ([&, n] {
            fillTestSignal (outputs[(size_t) n], n);
            processInBlocks (*plugins[(size_t) n], outputs[(size_t) n], { 128 });
        });
    for (auto& t : threads)
        t.join();

    for (int n = 0; n < 8; ++n)
    {
        plugins[(size_t) n]->releaseResources();
        EXPECT_TRUE (finiteAndBounded (outputs[(size_t) n])) << "instance " << n;
    }
}

TEST_P (EachFormat, EveryRateAndBlockSizeStaysFiniteAndBounded)
{
    auto plugin = HostFixture::load (GetParam());
    ASSERT_NE (plugin, nullptr);
    // Nine rates times six block sizes gives 54 fixed runs, plus one run per rate with varying
    // blocks.
    const double rates[] = { 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000, 384000 };
    const int blockSizes[] = { 1, 17, 64, 512, 4096, 32768 };

    int run = 0;
    for (auto rate : rates)
    {
        for (auto block : blockSizes)
        {
            setEveryType (*plugin, (float) (run % 3) * 0.5f);
            plugin->setRateAndBufferSizeDetails (rate, block);
            plugin->prepareToPlay (rate, block);
            // Each run covers at least two blocks and at least 50 ms. At 22050 Hz with blocks of 1
            // that is max(2, 1102) = 1102 samples, and with blocks of 32768 it is 65536.
            juce::AudioBuffer<float> audio (2, std::max (block * 2, (int) (rate * 0.05)));
            fillTestSignal (audio, run++);
            processInBlocks (*plugin, audio, { block });
            plugin->releaseResources();
            ASSERT_TRUE (finiteAndBounded (audio)) << rate << " Hz, blocks of " << block;
        }

        // A host may hand over any size up to the prepared one, changing from block to block.
        plugin->prepareToPlay (rate, 4096);
        // 100 ms of audio in blocks none larger than the prepared 4096. At 22050 Hz the 2205
        // samples go as 1 and then 2204, because the 4096 is cut to what remains.
        juce::AudioBuffer<float> audio (2, (int) (rate * 0.1));
        fillTestSignal (audio, run++);
        processInBlocks (*plugin, audio, { 1, 4096, 17, 300, 64, 2, 1000 });
        plugin->releaseResources();
        ASSERT_TRUE (finiteAndBounded (audio)) << rate << " Hz, varying blocks";
    }
}

TEST_P (EachFormat, MonoAndStereoLayouts)
{
    auto plugin = HostFixture::load (GetParam());
    ASSERT_NE (plugin, nullptr);

    // LV2 ports are fixed by the bundle's description, so only the VST3 can switch to mono.
    using Set = juce::AudioChannelSet;
    for (auto set : { Set::mono(), Set::stereo() })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        const bool accepted = plugin->setBusesLayout (layout);
        // For LV2 the mono request is expected to be refused, and nothing is processed with it.
        if (GetParam() == "LV2" && set == Set::mono())
        {
            EXPECT_FALSE (accepted);
            continue;
        }
        ASSERT_TRUE (accepted) << set.getDescription();
        plugin->prepareToPlay (48000.0, 512);
        // The buffer has as many channels as the layout, and that count, 1 or 2, is also the seed.
        juce::AudioBuffer<float> audio (set.size(), 24000);
        fillTestSignal (audio, set.size());
        processInBlocks (*plugin, audio, { 512 });
        plugin->releaseResources();
        EXPECT_TRUE (finiteAndBounded (audio)) << set.getDescription();
    }

    // A mono bus into the stereo plug-in: the layout is declined and the plug-in stays usable.
    juce::AudioProcessor::BusesLayout mixed;
    mixed.inputBuses.add (Set::mono());
    mixed.outputBuses.add (Set::stereo());
    if (plugin->setBusesLayout (mixed))
    {
        EXPECT_EQ (plugin->getTotalNumInputChannels(), 1);
    }
    else
    {
        EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    }
    plugin->prepareToPlay (48000.0, 512);
    // processBlock works in place on one buffer, so the buffer takes the larger of the input and
    // output channel counts.
    juce::AudioBuffer<float> audio (std::max (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels()), 24000);
    fillTestSignal (audio, 9);
    processInBlocks (*plugin, audio, { 512 });
    plugin->releaseResources();
    EXPECT_TRUE (finiteAndBounded (audio));
}

TEST_P (EachFormat, ParameterFuzzingProgramChangesAndStateLoadsWhileAudioRuns)
{
    auto plugin = HostFixture::load (GetParam(), 48000.0, 256);
    ASSERT_NE (plugin, nullptr);

    // States to load: banks the processor itself wrote, each with other values.
    std::vector<juce::MemoryBlock> states;
    {
        // Seed 3 gives four banks, each with random values for parameters 0 to 5. They are wrapped
        // for the format before audio starts, so the loop below only loads finished states.
        juce::Random random (3);
        for (int n = 0; n < 4; ++n)
        {
            VantrelTR8140AudioProcessor source;
            for (int i = 0; i < 6; ++i)
                source.setParameter (i, random.nextFloat());
            juce::MemoryBlock chunk;
            source.getStateInformation (chunk);
            states.push_back (HostState::wrap (*plugin, GetParam(), chunk));
        }
    }

    plugin->prepareToPlay (48000.0, 256);
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> bad { false };
    std::thread audioThread ([&] {
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        int n = 0;
        // The thread stops only once running is cleared and at least 50 blocks are done, so the
        // count is met even if every change finishes first.
        while (running.load() || blocks.load() < 50)
        {
            fillTestSignal (audio, n++);
            plugin->processBlock (audio, midi);
            // bad is only ever set, so one faulty block anywhere fails the test.
            if (! finiteAndBounded (audio))
                bad = true;
            ++blocks;
        }
    });

    juce::Random random (11);
    const auto& parameters = plugin->getParameters();
    constexpr int changes = 3000;
    for (int n = 0; n < changes; ++n)
    {
        // Only the first six parameters, or fewer if the plug-in has fewer, are changed. One pick
        // in ten sets 0 and another sets 1, so the ends of the range come up often.
        auto* parameter = parameters[random.nextInt (std::min (6, parameters.size()))];
        const auto pick = random.nextInt (10);
        parameter->setValue (pick == 0 ? 0.0f : pick == 1 ? 1.0f : random.nextFloat());
        // Of the 3000 changes, ten also switch program (n = 0, 300, ..., 2700) and six load a
        // state (n = 250, 750, ..., 2750). Yielding every 50 changes gives the audio thread room
        // between them.
        if (n % 300 == 0)
            plugin->setCurrentProgram (random.nextInt (plugin->getNumPrograms()));
        if (n % 500 == 250)
        {
            const auto& state = states[(size_t) random.nextInt ((int) states.size())];
            plugin->setStateInformation (state.getData(), (int) state.getSize());
        }
        if (n % 50 == 0)
            std::this_thread::yield();
    }
    running = false;
    // join waits for the thread's last block, so releaseResources never overlaps processBlock.
    audioThread.join();
    plugin->releaseResources();
    EXPECT_FALSE (bad.load());
    EXPECT_GE (blocks.load(), 50);
}

} // namespace
