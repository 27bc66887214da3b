#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Finds the preset a user names on the command line: a file path, or a preset as the preset menu
// shows it ("Funk Snap", or "FET/Funk Snap" to tell apart two of one name) in the preset folder,
// or one of the factory sounds by name when the folder does not hold it.
namespace PresetLookup
{
struct Found
{
    juce::String path;              // a preset file, when one was found: as given, or in the folder
    std::optional<int> factoryIndex; // else the factory sound's index in FactoryPrograms::entries()
    juce::String error;             // else why not, with the nearest name when there is one
};

Found find (const juce::String& named, const juce::File& presetFolder);
} // namespace PresetLookup
