#include "processor/PluginProcessor.h"
#include "tests/realtime/AllocationHook.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
void* volatile escape = nullptr;

TEST (AllocationHook, SeesAllocationsAndLocks)
{
    AllocationHook::enterRealtime();
    auto* vector = new std::vector<int> (100);
    escape = vector;
    escape = std::malloc (10);
    std::free (escape);
    std::mutex mutex;
    mutex.lock();
    mutex.unlock();
    delete vector;
    const auto counts = AllocationHook::leaveRealtime();
    EXPECT_EQ (counts.allocations, 3);
    EXPECT_EQ (counts.locks, 1);
}

// The audio thread of a host: blocks with automation, type switches, footswitch ramps and
// parameter changes, all of which must run without allocating or locking once prepared.
TEST (Realtime, ProcessBlockNeitherAllocatesNorLocks)
{
    VantrelTR8140AudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    std::atomic<bool> done { false };
    std::atomic<long> blocks { 0 };
    AllocationHook::Counts total;

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (1);
        while (! done.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (c, i, 0.8f * std::sin (0.01f * (float) (i + 512 * blocks.load())) * (float) ((blocks.load() / 40) % 2));

            AllocationHook::enterRealtime();
            // Automation arriving on the audio thread, as many hosts deliver it.
            processor.setParameter (2 + random.nextInt (4), random.nextFloat());
            const auto n = blocks.load();
            if (n % 97 == 0)
                processor.setParameter (0, (float) ((n / 97) % 2));
            if (n % 151 == 0)
                processor.setParameter (1, 0.5f * (float) random.nextInt (3));
            processor.processBlock (buffer, midi);
            const auto counts = AllocationHook::leaveRealtime();
            total.allocations += counts.allocations;
            total.locks += counts.locks;
            ++blocks;
        }
    });

    // Meanwhile the message thread switches types and fires the switch timer.
    for (int n = 0; n < 30; ++n)
    {
        processor.setParameter (1, 0.5f * (float) (n % 3));
        processor.switchTypeWithoutWaiting();
        const auto target = blocks.load() + 50;
        while (blocks.load() < target)
            std::this_thread::yield();
    }
    while (blocks.load() < 3000)
        std::this_thread::yield();
    done = true;
    audio.join();

    EXPECT_EQ (total.allocations, 0) << "over " << blocks.load() << " blocks";
    EXPECT_EQ (total.locks, 0) << "over " << blocks.load() << " blocks";
}
} // namespace
