#pragma once

#include <juce_graphics/juce_graphics.h>

namespace WindowPlacement
{
// bounds moved the least distance that brings it inside workArea; a window larger than the area
// keeps its top left corner (and so its title bar and the pedal's top) on screen.
inline juce::Rectangle<int> keepInside (juce::Rectangle<int> bounds, juce::Rectangle<int> workArea)
{
    if (workArea.isEmpty())
        return bounds;
    const auto x = juce::jmax (workArea.getX(), juce::jmin (bounds.getX(), workArea.getRight() - bounds.getWidth()));
    const auto y = juce::jmax (workArea.getY(), juce::jmin (bounds.getY(), workArea.getBottom() - bounds.getHeight()));
    return bounds.withPosition (x, y);
}
} // namespace WindowPlacement
