#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The factory sounds: the presets that ship in the preset folder and the programs a fresh
// instance holds, from one table.
namespace FactoryPrograms
{
struct Entry
{
    const char* path; // below the preset folder, with forward slashes
    float type; // 0 "VCA", 0.5 "FET", 1 "Opto"
    bool link;
    float compressor, release, level;
};

const std::vector<Entry>& entries();

// The preset path a program stores for an entry: backslash-separated, as the patch format has it.
juce::String presetPathOf (const Entry& entry);
} // namespace FactoryPrograms
