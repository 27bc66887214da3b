#pragma once

#include <juce_graphics/juce_graphics.h>

// Equally tall frames stacked from top to bottom in one image; rows left over at the bottom are never shown.
struct ImageStrip
{
    juce::Image image;
    int frameCount = 0;
    int frameWidth = 0;
    int frameHeight = 0;

    // Keeps the previous geometry when given a null image.
    void setKeepingGeometry (const juce::Image& newImage, int count);
    // Clears the frame count when given a null image.
    void setOrClear (const juce::Image& newImage, int count);

    juce::Rectangle<int> frame (int index) const { return { 0, index * frameHeight, frameWidth, frameHeight }; }
    void draw (juce::Graphics& g, int index, juce::Rectangle<int> destination) const;
};
