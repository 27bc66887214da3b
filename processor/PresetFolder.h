#pragma once

#include <juce_core/juce_core.h>

// Where presets, tables and the manual live below the user's documents folder, and how
// preset paths (relative with backslashes, as the patch format stores them, or full) map to files.
namespace PresetFolder
{
juce::File documentsFolder();
juce::File presetFolder(); // Movira/Presets/VantrelTR8140
juce::File manualsFolder(); // Movira/User Manuals

// Backslashes become the native separator only here, where a path touches the file system.
juce::String toNativeSeparators (const juce::String& presetPath);

// Every separator as a backslash: the form in which preset paths are stored and compared.
juce::String toPresetSeparators (const juce::String& path);

// A relative preset path is taken below root; a full path is used unchanged.
juce::File resolveIn (const juce::File& root, const juce::String& presetPath);
juce::File resolve (const juce::String& presetPath);

// The path relative to root with backslashes, or the full path for a file outside it.
juce::String toPresetPathIn (const juce::File& root, const juce::File& file);
juce::String toPresetPath (const juce::File& file);

bool isInside (const juce::File& file, const juce::File& folder);

// True when presetPath names a file strictly below root without climbing through "..",
// so that a stored or typed path can never make a write land elsewhere.
bool staysInside (const juce::File& root, const juce::String& presetPath);
} // namespace PresetFolder
