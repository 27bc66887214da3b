/*
 * Copies by value everything a patch load could change in a processor, so a test can compare
 * before and after with ==. For each program it reads the active channel, both channels' preset
 * paths and their parameter values out of the slot's atomics; it also records the current program
 * and the live values. fillDistinctPrograms gives every slot its own pattern, so a load that
 * touched any program shows up in the comparison. ParameterChangeRecorder logs each notification a
 * listener receives.
 */
#pragma once

#include "processor/PluginProcessor.h"

#include <array>

// Everything a patch load may write, for checking that a rejected load wrote nothing.
struct ProcessorSnapshot
{
    struct Program
    {
        int activeChannel;
        std::array<juce::String, 2> presetPaths;
        // values[c][i] is parameter i of channel c, loaded from its atomic when the snapshot is
        // taken.
        std::array<std::array<float, ParameterTable::numParameters>, 2> values;
        bool operator== (const Program& other) const
        {
            return activeChannel == other.activeChannel && presetPaths == other.presetPaths && values == other.values;
        }
    };

    int currentProgram;
    std::array<Program, VantrelTR8140AudioProcessor::numPrograms> programs;
    std::array<float, ParameterTable::numParameters> live;

    explicit ProcessorSnapshot (VantrelTR8140AudioProcessor& processor)
    {
        currentProgram = processor.getCurrentProgram();
        for (int p = 0; p < VantrelTR8140AudioProcessor::numPrograms; ++p)
        {
            auto& slot = processor.getProgramSlot (p);
            auto& program = programs[(size_t)p];
            program.activeChannel = slot.activeChannel.load();
            program.presetPaths = slot.presetPath;
            for (size_t c = 0; c < 2; ++c)
                for (size_t i = 0; i < (size_t)ParameterTable::numParameters; ++i)
                    program.values[c][i] = slot.channelValues[c][i].load();
        }
        // Live values are read separately because they can differ from the values stored in the
        // program.
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            live[(size_t)i] = processor.getCurrentValue (i);
    }

    bool operator== (const ProcessorSnapshot& other) const
    {
        return currentProgram == other.currentProgram && programs == other.programs && live == other.live;
    }
};

// A processor whose twelve programs all differ from each other and from the defaults.
inline void fillDistinctPrograms (VantrelTR8140AudioProcessor& processor)
{
    for (int p = 0; p < VantrelTR8140AudioProcessor::numPrograms; ++p)
    {
        auto& slot = processor.getProgramSlot (p);
        // Programs alternate between channel 0 and channel 1.
        slot.activeChannel = p % 2;
        for (int c = 0; c < 2; ++c)
        {
            // Each path is backslash-separated, relative to the preset folder and unique to its
            // program and channel.
            slot.presetPath[(size_t)c] = "Bank " + juce::String (p) + "\\Channel " + juce::String (c) + ".vtrp";
            // The loop below reads this array up to numParameters, so the count must stay six.
            // Program 3, channel 1 gives 0, 0.5, 1, 0.54, 0.19, 0.74.
            const double values[] = { (double)((p + c) % 2),    0.5 * ((p + c) % 3), (double)(p % 2),
                                      0.01 * (p + 1) + 0.5 * c, 0.03 * p + 0.1,      0.9 - 0.02 * p - 0.1 * c };
            for (int i = 0; i < ParameterTable::numParameters; ++i)
                slot.channelValues[(size_t)c][(size_t)i] = (float)values[i];
        }
    }
}

struct ParameterChangeRecorder : juce::AudioProcessorListener
{
    std::vector<std::pair<int, float>> changes;
    // Pairs are kept in the order they arrive.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changes.emplace_back (index, value); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { }
};
