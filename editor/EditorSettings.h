#pragma once

#include <juce_core/juce_core.h>

// The few choices a user makes about the editor itself, kept for that user across hosts and sessions
// in a small file in the user's config folder: $XDG_CONFIG_HOME, or ~/.config when that is unset.
namespace EditorSettings
{
// The editor sizes offered, in percent of the artwork's size.
constexpr int scalePercents[] = { 100, 150, 200 };

juce::File file(); // <config>/Movira/VantrelTR8140.settings

// 100 when the file is missing, unreadable or holds a size that is not offered.
int loadScalePercent();

// Replaces the file in one step; false (and the old file untouched) when it cannot be written.
bool saveScalePercent (int percent);
} // namespace EditorSettings
