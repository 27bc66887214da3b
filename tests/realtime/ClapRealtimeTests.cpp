#include "tests/clap/host/ClapRender.h"
#include "tests/realtime/AllocationHook.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
// A host's output list that keeps nothing, so only the plug-in's own work is counted.
const clap_output_events_t discardingOutput {
    nullptr, [] (const clap_output_events_t*, const clap_event_header_t*) { return true; }
};

// The CLAP's audio thread: parameter events inside blocks of changing length (which cut the
// block), type switches and the footswitch, all without allocating or locking once active.
TEST (Realtime, ClapProcessNeitherAllocatesNorLocks)
{
    ClapTest::Instance instance;
    ASSERT_NE (instance.plugin, nullptr);
    ASSERT_TRUE (instance.activate (48000.0, 1, 512));

    // Every block's input and events are made before the audio thread's measured part.
    constexpr int numBlocks = 600;
    std::vector<ClapTest::InputEvents> events (numBlocks);
    std::vector<uint32_t> lengths (numBlocks);
    juce::Random random (7);
    for (int n = 0; n < numBlocks; ++n)
    {
        lengths[(size_t) n] = 1 + (uint32_t) random.nextInt (512);
        events[(size_t) n].add (ClapTest::parameterValue (3 + (clap_id) random.nextInt (3), 10.0 * random.nextDouble(),
                                                         (uint32_t) random.nextInt ((int) lengths[(size_t) n])));
        if (n % 97 == 0)
            events[(size_t) n].add (ClapTest::parameterValue (0, (double) ((n / 97) % 2)));
        if (n % 61 == 0)
            events[(size_t) n].add (ClapTest::parameterValue (1, (double) random.nextInt (3)));
    }
    ClapTest::Stereo buffer (512);

    AllocationHook::Counts total;
    instance.onAudioThread ([&] {
        ASSERT_TRUE (instance.plugin->start_processing (instance.plugin));
        for (int n = 0; n < numBlocks; ++n)
        {
            for (size_t i = 0; i < 512; ++i)
                buffer.left[i] = buffer.right[i] = 0.5f * std::sin (0.01f * (float) (i + 512 * (size_t) n));
            float* channels[] = { buffer.left.data(), buffer.right.data() };

            clap_audio_buffer_t in {}, out {};
            in.data32 = out.data32 = channels;
            in.channel_count = out.channel_count = 2;
            clap_process_t context {};
            context.steady_time = -1;
            context.frames_count = lengths[(size_t) n];
            context.audio_inputs = &in;
            context.audio_outputs = &out;
            context.audio_inputs_count = context.audio_outputs_count = 1;
            context.in_events = events[(size_t) n].list();
            context.out_events = &discardingOutput;

            AllocationHook::enterRealtime();
            const auto status = instance.plugin->process (instance.plugin, &context);
            const auto counts = AllocationHook::leaveRealtime();
            total.allocations += counts.allocations;
            total.locks += counts.locks;
            ASSERT_NE (status, CLAP_PROCESS_ERROR) << "block " << n;
        }
        instance.plugin->stop_processing (instance.plugin);
    });

    EXPECT_EQ (total.allocations, 0);
    EXPECT_EQ (total.locks, 0);
}
} // namespace
