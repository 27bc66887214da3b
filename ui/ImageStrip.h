#pragma once

#include <juce_graphics/juce_graphics.h>

// Equally tall frames stacked from top to bottom in one image; rows left over at the bottom are never shown.
// The frame geometry is always that of the 1x strip; an optional sharp twin of twice the pixels is drawn
// instead wherever one unit covers more than one physical pixel (scaled editors, high-density screens).
struct ImageStrip
{
    juce::Image image;
    juce::Image sharp;
    int frameCount = 0;
    int frameWidth = 0;
    int frameHeight = 0;

    // Keeps the previous geometry when given a null image.
    void setKeepingGeometry (const juce::Image& newImage, int count, const juce::Image& newSharp = {});
    // Clears the frame count when given a null image.
    void setOrClear (const juce::Image& newImage, int count, const juce::Image& newSharp = {});

    juce::Rectangle<int> frame (int index) const { return { 0, index * frameHeight, frameWidth, frameHeight }; }
    void draw (juce::Graphics& g, int index, juce::Rectangle<int> destination) const;

    // True when draw() would take its pixels from the sharp twin in this context.
    bool drawsSharp (const juce::Graphics& g) const;
};
