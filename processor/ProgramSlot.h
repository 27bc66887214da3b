#pragma once

#include "processor/ParameterTable.h"

#include <array>
#include <atomic>

// One host program: two channels (A and B) of six values, each with the preset it came from.
// Values and the active channel are atomics because hosts set parameters from any thread.
struct ProgramSlot
{
    std::atomic<int> activeChannel { 0 };
    std::array<juce::String, 2> presetPath { juce::String ("Init.vtrp"), juce::String ("Init.vtrp") };
    std::array<std::array<std::atomic<float>, ParameterTable::numParameters>, 2> channelValues;

    ProgramSlot()
    {
        for (auto& channel : channelValues)
            for (int i = 0; i < ParameterTable::numParameters; ++i)
                channel[(size_t) i].store (ParameterTable::defaultValue (i));
    }
};
