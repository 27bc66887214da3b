#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own dispatch step on Linux; MessageManager only offers it through modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace MessagePump
{
// Dispatches messages on the calling (message) thread for a bounded time.
inline void run (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::yield();
}
} // namespace MessagePump
