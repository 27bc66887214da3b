#pragma once

#include <juce_core/juce_core.h>

class VantrelTR8140AudioProcessor;

// Loading a preset file picked anywhere (the Standalone app's "Load a saved state..." hands one over),
// as the preset menu loads one into the active A/B slot, and what to tell the user about it.
namespace PresetFileLoad
{
struct Outcome
{
    bool loaded = false;
    // Why nothing was loaded, or a note on what was (a preset from a newer version); empty otherwise.
    juce::String message;
};

Outcome load (VantrelTR8140AudioProcessor& processor, const juce::File& file);
} // namespace PresetFileLoad
