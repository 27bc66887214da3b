#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Hosts automate from their own threads while the message thread reads values and clears the
// editor's flags. Run under ThreadSanitizer, this shows that every shared value is accessed whole.
TEST (Concurrency, AutomationWhileTheEditorReadsAndClearsFlags)
{
    VantrelTR8140AudioProcessor processor;
    std::atomic<bool> running { true };
    constexpr int changes = 200000;

    std::thread automation ([&] {
        juce::Random random (7);
        for (int n = 0; n < changes; ++n)
            processor.setParameter (2 + n % 4, random.nextFloat());
        running = false;
    });

    int flagsSeen = 0;
    do
    {
        for (int i = 0; i < 6; ++i)
        {
            const auto stored = processor.getParameter (i);
            const auto live = processor.getCurrentValue (i);
            ASSERT_TRUE (stored >= 0.0f && stored <= 1.0f);
            ASSERT_TRUE (live >= 0.0f && live <= 1.0f);
        }
        if (processor.parametersChanged.exchange (false))
            ++flagsSeen;
    } while (running.load());
    automation.join();

    // On a loaded machine the automation thread can run to the end between two reads.
    if (processor.parametersChanged.exchange (false))
        ++flagsSeen;
    EXPECT_GT (flagsSeen, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (processor.getParameter (i), processor.getCurrentValue (i)) << i;
}
} // namespace
