#include "processor/FactoryPrograms.h"

namespace FactoryPrograms
{
const std::vector<Entry>& entries()
{
    // Levels keep the demo phrase's picked transients, which the FET and Opto types let through, below
    // full scale, and its loudness within a few decibels of the dry phrase.
    static const std::vector<Entry> table {
        { "Init.vtrp", 0.0f, false, 0.2f, 0.5f, 0.5f },
        { "VCA/Gentle Glue.vtrp", 0.0f, true, 0.35f, 0.75f, 0.44f },
        { "VCA/Clean Sustain.vtrp", 0.0f, false, 0.5f, 0.7f, 0.37f },
        { "VCA/Country Squash.vtrp", 0.0f, false, 0.75f, 0.3f, 0.265f },
        { "FET/Pick Attack.vtrp", 0.5f, false, 0.3f, 0.2f, 0.35f },
        { "FET/Funk Snap.vtrp", 0.5f, true, 0.55f, 0.1f, 0.28f },
        { "FET/Lead Boost.vtrp", 0.5f, false, 0.8f, 0.6f, 0.185f },
        { "Opto/Soft Leveler.vtrp", 1.0f, true, 0.25f, 0.5f, 0.41f },
        { "Opto/Smooth Sustain.vtrp", 1.0f, false, 0.6f, 0.7f, 0.29f },
        { "Opto/Endless Pad.vtrp", 1.0f, false, 0.75f, 1.0f, 0.225f },
    };
    return table;
}

juce::String presetPathOf (const Entry& entry) { return juce::String (entry.path).replaceCharacter ('/', '\\'); }
} // namespace FactoryPrograms
