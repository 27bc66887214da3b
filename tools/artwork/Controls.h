#pragma once

#include <juce_graphics/juce_graphics.h>

// Image strips of the editor's controls: frames stacked from top to bottom at the sizes the editor expects.
namespace Art
{
juce::Image knobStrip(); // 101 frames of 64 x 65, pointer from lower left through the top to lower right
juce::Image footswitchStrip(); // 4 frames of 90 x 99: off, off pressed, on, on pressed
juce::Image typeSwitchStrip(); // 3 frames of 64 x 90: lever up, centre, down
juce::Image linkButtonStrip(); // 2 frames of 54 x 22: lamp dark, lamp lit
juce::Image fileButtonStrip(); // 2 frames of 58 x 26
juce::Image arrowStrip (bool next); // 2 frames of 29 x 26
juce::Image abSwitchStrip(); // 2 frames of 62 x 23: A selected, B selected
juce::Image copyStrip (bool aToB); // 2 frames of 75 x 25
} // namespace Art
