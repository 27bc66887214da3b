#pragma once

#include <juce_core/juce_core.h>

// Where presets, tables and the manual live below the user's documents folder, and how
// preset paths (relative with backslashes, as the patch format stores them, or full) map to files.
namespace PresetFolder
{
juce::File documentsFolder();
juce::File presetFolder();   // Movira/Presets/VantrelTR8140
juce::File tablesFolder();   // Movira/Library/Tables
juce::File manualsFolder();  // Movira/User Manuals

// Backslashes become the native separator only here, where a path touches the file system.
juce::String toNativeSeparators (const juce::String& presetPath);

// A relative preset path is taken below the preset folder; a full path is used unchanged.
juce::File resolve (const juce::String& presetPath);

// The path relative to the preset folder with backslashes, or the full path for a file outside it.
juce::String toPresetPath (const juce::File& file);

bool isInside (const juce::File& file, const juce::File& folder);
} // namespace PresetFolder
