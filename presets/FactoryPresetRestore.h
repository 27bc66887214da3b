#pragma once

#include "processor/FactoryPrograms.h"

#include <juce_core/juce_core.h>

#include <memory>

// Puts the factory presets back into a preset folder that lost them, written the way "Save Preset"
// writes a preset, so they come out byte for byte as the ones that ship.
namespace FactoryPresetRestore
{
// A factory sound as a preset document: its values through the processor's own patch writer.
std::unique_ptr<juce::XmlElement> documentFor (const FactoryPrograms::Entry& entry);

// Writes every factory preset that is missing below folder (creating it); files that exist are left
// alone, since they may hold the user's edits. The number written, or -1 when a write failed.
int restoreMissing (const juce::File& folder);

// The factory preset that a fresh instance's first program names ("Init").
juce::String firstPresetPath();
} // namespace FactoryPresetRestore
