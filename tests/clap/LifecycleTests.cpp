#include "tests/clap/ClapFixture.h"

// Hosts activate, process and stop in many orders and sizes, and some break the rules: the plug-in
// stays sound through all of it and refuses what it cannot do.
namespace
{
using namespace ClapFixture;

struct Activation
{
    double rate;
    uint32_t maxFrames;
};

// Each activation at a new rate and largest block, three times over, plays finite and bounded.
TEST (ClapLifecycle, ReactivatesAtOtherRatesAndSizes)
{
    VANTREL_NEW_INSTANCE (instance);
    setByFlush (instance, distinct);
    const Activation activations[] = { { 44100.0, 64 }, { 48000.0, 4096 }, { 96000.0, 1 }, { 48000.0, 32768 }, { 22050.0, 333 } };
    for (int round = 0; round < 3; ++round)
        for (const auto& a : activations)
        {
            SCOPED_TRACE (std::to_string (a.rate) + " Hz, up to " + std::to_string (a.maxFrames) + " frames");
            RenderOptions options;
            options.sampleRate = a.rate;
            options.blocks = { a.maxFrames, a.maxFrames / 2 + 1 };
            std::string error;
            const auto out = render (instance, testPhrase (std::max<size_t> (4800, 2 * a.maxFrames)), {}, options, error);
            ASSERT_EQ (error, "");
            ASSERT_LT (peakOf (out), 16.0f);
        }
    EXPECT_TRUE (valuesNear (valuesOf (instance), distinct));
}

// Stopping and starting again inside one activation, with a reset between, as transport stops do.
TEST (ClapLifecycle, StartsAndStopsWithinOneActivation)
{
    VANTREL_NEW_INSTANCE (instance);
    ASSERT_TRUE (instance.activate (48000.0, 1, 512));
    instance.onAudioThread (
        [&]
        {
            auto audio = testPhrase (512);
            float* io[] = { audio.left.data(), audio.right.data() };
            for (int n = 0; n < 4; ++n)
            {
                ASSERT_TRUE (instance.plugin->start_processing (instance.plugin));
                ASSERT_NE (processBlock (instance.plugin, io, io, 512, {}), CLAP_PROCESS_ERROR);
                instance.plugin->stop_processing (instance.plugin);
                instance.plugin->reset (instance.plugin);
            }
            EXPECT_LT (peakOf (audio), 16.0f);
        });
    instance.deactivate();
}

TEST (ClapLifecycle, EmptyBlocks)
{
    VANTREL_NEW_INSTANCE (instance);
    whileProcessing (instance, 512, [&] {
        Stereo audio (16, 0.5f);
        float* io[] = { audio.left.data(), audio.right.data() };
        EXPECT_NE (processBlock (instance.plugin, io, io, 0, {}), CLAP_PROCESS_ERROR);
        // An empty block may come with no channel pointers at all.
        processBlock (instance.plugin, nullptr, nullptr, 0, {});
        // Events with no audio to go with them.
        InputEvents events { parameterValue (Param::level, 7.0) };
        processBlock (instance.plugin, nullptr, nullptr, 0, events);
        EXPECT_EQ (audio.left, std::vector<float> (16, 0.5f));
        EXPECT_NE (processBlock (instance.plugin, io, io, 16, {}), CLAP_PROCESS_ERROR);
        EXPECT_LT (peakOf (audio), 16.0f);
    });
}

TEST (ClapLifecycle, ProcessBeforeStartProcessingIsRefused)
{
    VANTREL_NEW_INSTANCE (instance);
    ASSERT_TRUE (instance.activate (48000.0, 1, 512));
    instance.onAudioThread (
        [&]
        {
            auto audio = testPhrase (512);
            float* io[] = { audio.left.data(), audio.right.data() };
            EXPECT_EQ (processBlock (instance.plugin, io, io, 512, {}), CLAP_PROCESS_ERROR);
            ASSERT_TRUE (instance.plugin->start_processing (instance.plugin));
            EXPECT_NE (processBlock (instance.plugin, io, io, 512, {}), CLAP_PROCESS_ERROR);
            instance.plugin->stop_processing (instance.plugin);
            EXPECT_EQ (processBlock (instance.plugin, io, io, 512, {}), CLAP_PROCESS_ERROR);
        });
    instance.deactivate();
}

// A block longer than the activation promised is refused or cut to what was prepared; either way
// nothing is written past the buffers and what is written is sound.
TEST (ClapLifecycle, BlockLongerThanPromisedDoesNotOverrun)
{
    VANTREL_NEW_INSTANCE (instance);
    whileProcessing (instance, 256, [&] {
        for (const uint32_t frames : { 257u, 4096u, 100000u })
        {
            const auto input = testPhrase (frames);
            Stereo output (frames);
            float* in[] = { const_cast<float*> (input.left.data()), const_cast<float*> (input.right.data()) };
            float* out[] = { output.left.data(), output.right.data() };
            processBlock (instance.plugin, in, out, frames, {});
            EXPECT_LT (peakOf (output), 16.0f) << frames;
        }
        auto audio = testPhrase (256);
        float* io[] = { audio.left.data(), audio.right.data() };
        EXPECT_NE (processBlock (instance.plugin, io, io, 256, {}), CLAP_PROCESS_ERROR);
        EXPECT_LT (peakOf (audio), 16.0f);
    });
}

// Events past the end of the block come from faulty hosts: none may crash,
// and a value still arrives in range.
TEST (ClapLifecycle, FaultyEventTimesAreSurvived)
{
    VANTREL_NEW_INSTANCE (instance);
    whileProcessing (instance, 256, [&] {
        auto audio = testPhrase (256);
        float* io[] = { audio.left.data(), audio.right.data() };
        InputEvents late { parameterValue (Param::level, 2.0, 100000), parameterValue (Param::type, 1.0, 256) };
        processBlock (instance.plugin, io, io, 256, late);
        EXPECT_LT (peakOf (audio), 16.0f);
    });
    EXPECT_TRUE (allInRange (valuesOf (instance)));
    EXPECT_TRUE (processesFiniteAndBounded (instance));
}
} // namespace
