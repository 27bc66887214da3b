#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// Changes made inside the plug-in (the editor, a program change), on their way to the host as
// CLAP output events. Read on the audio thread (process) or the main thread (flush), never both
// at once, without allocating or locking. Written on the message thread, and by the host's main
// thread where that is another one (a host program change while the editor runs on JUCE's own
// thread): writers take a spin lock among themselves, the reader none. When it is full the newest
// changes are not lost silently: the host is asked to rescan the values instead (overflowed()).
class ParameterEventQueue
{
public:
    enum class Kind : std::uint8_t { value, gestureBegin, gestureEnd };

    struct Change
    {
        Kind kind = Kind::value;
        std::uint32_t parameterId = 0;
        double plainValue = 0.0;
    };

    // Never the audio thread.
    void push (const Change& change)
    {
        const juce::SpinLock::ScopedLockType writers (writerLock);
        const auto scope = fifo.write (1);
        if (scope.blockSize1 + scope.blockSize2 == 0)
        {
            lostChanges.store (true);
            return;
        }
        slots[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = change;
    }

    // Audio or main thread. Calls emit for each change in order while emit returns true; a change
    // emit refused stays queued for the next call.
    template <typename Emit>
    void drain (Emit&& emit)
    {
        for (;;)
        {
            int start1, size1, start2, size2;
            fifo.prepareToRead (1, start1, size1, start2, size2);
            if (size1 + size2 == 0)
                return;
            if (! emit (slots[(size_t) (size1 > 0 ? start1 : start2)]))
                return;
            fifo.finishedRead (1);
        }
    }

    bool hasPending() const { return fifo.getNumReady() > 0; }

    // True once after changes were dropped because the ring was full.
    bool overflowed() { return lostChanges.exchange (false); }

private:
    static constexpr int capacity = 256;
    juce::AbstractFifo fifo { capacity };
    std::array<Change, capacity> slots {};
    std::atomic<bool> lostChanges { false };
    juce::SpinLock writerLock;
};
