#pragma once

#include <juce_graphics/juce_graphics.h>

// Full-window pictures: the pedal itself, the about panel and the dialogs' pictures.
namespace Art
{
juce::Image pedalBackground(); // 325 x 454 with alpha
juce::Image aboutPanel(); // 325 x 454 with alpha; version caption area at 150, 112, 100, 16

juce::Image browserPanel(); // dark panel with a line under the title area
juce::Image saveAsCaption(); // SAVE AS at the top, transparent elsewhere
juce::Image dialogPanel(); // dark square panel
juce::Image warningPicture(); // yellow triangle near the top
juce::Image errorPicture(); // red circle with a cross near the top
juce::Image dialogButtonStrip (const juce::String& caption); // 2 frames of 132 x 51
} // namespace Art
