/*
 * Replaces the global operator new for the whole test program so that a flag can count every
 * allocation, then runs the processor's audio callback with the flag on. Before counting starts, a
 * compressor type change is set from another thread; while counting, several parameters change
 * mid-run. The loop therefore covers the type switch and those changes, and any allocation on
 * those paths shows up in the count.
 */
#include "tests/processor/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };
} // namespace

// Counts every allocation the test program makes while counting is on.
void* operator new (std::size_t size)
{
    // Counts on any thread while the flag is on, not only on the audio thread.
    if (counting.load())
        ++allocations;
    // A zero-size request is mapped to one byte, so a distinct non-null pointer is still returned,
    // as operator new requires.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Both the plain and the sized delete free with free, matching the malloc above, since the
// compiler may call either form.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
using namespace Harness;

TEST (AudioThread, ProcessBlockAllocatesNothing)
{
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, vcaType);
    // Starts from the VCA type with the switch applied at once, so the later change is the only
    // one pending.
    processor.switchTypeWithoutWaiting();
    processor.prepareToPlay (44100.0, 512);

    Stereo signal (sine (0.5, 440.0, 44100.0, 512), sine (0.3, 660.0, 44100.0, 512));
    float* channels[] = { signal.left.data(), signal.right.data() };
    // The buffer refers to signal's arrays rather than owning copies of them.
    juce::AudioBuffer<float> buffer (channels, 2, 512);
    juce::MidiBuffer midi;
    // The type change arrives from a thread other than the one calling processBlock. Joining
    // before counting starts keeps the thread's own allocations out of the count.
    std::thread host ([&] { processor.setParameter (ParameterTable::compressorType, fetType); });
    host.join();

    counting = true;
    // Runs until the off-thread change has been timed out and carried out, and a while after.
    int switchedAt = -1;
    // At most a million blocks; once the target type first reads 1, the loop runs 100 more blocks.
    for (int block = 0; block < 1000000 && (switchedAt < 0 || block < switchedAt + 100); ++block)
    {
        if (switchedAt < 0 && processor.getTargetType() == 1)
            switchedAt = block;
        if (block == 10)
            processor.setParameter (ParameterTable::compressor, 0.8f);
        if (block == 20)
            processor.setParameter (ParameterTable::onBypass, 0.0f);
        if (block == 40)
            processor.setParameter (ParameterTable::onBypass, 1.0f);
        if (block == 60)
            processor.setParameter (ParameterTable::linkOn, 1.0f);
        processor.processBlock (buffer, midi);
    }
    counting = false;
    EXPECT_EQ (processor.getTargetType(), 1) << "the off-thread type change was carried out within the blocks";
    EXPECT_EQ (allocations.load(), 0);
}
} // namespace
