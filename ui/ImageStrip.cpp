/*
 * Stores a strip and its twin, derives the frame geometry from the strip's height and frame count,
 * and draws one clamped frame from whichever image suits the context's pixel density.
 */
#include "ui/ImageStrip.h"

namespace
{
// A twin that does not hold exactly twice the strip's pixels is ignored rather than drawn misaligned.
juce::Image matchingTwin (const juce::Image& image, const juce::Image& twin)
{
    const auto matches
        = image.isValid() && twin.isValid() && twin.getWidth() == 2 * image.getWidth() && twin.getHeight() == 2 * image.getHeight();
    return matches ? twin : juce::Image();
}
} // namespace

void ImageStrip::setKeepingGeometry (const juce::Image& newImage, int count, const juce::Image& newSharp)
{
    image = newImage;
    sharp = matchingTwin (newImage, newSharp);
    // Both images are replaced even here, so a null image keeps the old geometry but draw shows
    // nothing.
    if (!image.isValid())
        return;
    frameCount = count;
    frameWidth = image.getWidth();
    // Integer division: a 1015 pixel strip of 101 frames gives 10 pixel frames, leaving the last 5
    // rows unused.
    frameHeight = image.getHeight() / count;
}

void ImageStrip::setOrClear (const juce::Image& newImage, int count, const juce::Image& newSharp)
{
    image = newImage;
    sharp = matchingTwin (newImage, newSharp);
    frameCount = image.isValid() ? count : 0;
    frameWidth = image.getWidth();
    frameHeight = image.isValid() ? image.getHeight() / count : 0;
}

bool ImageStrip::drawsSharp (const juce::Graphics& g) const
{
    // The margin above 1 keeps contexts at scale 1 with rounding error on the 1x strip.
    return sharp.isValid() && g.getInternalContext().getPhysicalPixelScaleFactor() > 1.01f;
}

void ImageStrip::draw (juce::Graphics& g, int index, juce::Rectangle<int> destination) const
{
    if (!image.isValid() || frameCount <= 0)
        return;
    const auto source = frame (juce::jlimit (0, frameCount - 1, index));
    if (drawsSharp (g))
    {
        // The twin is read at the same frame in doubled coordinates: frame (0, 20, 40, 20) reads
        // (0, 40, 80, 40).
        const auto twice = source * 2;
        g.drawImage (sharp, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(), twice.getX(),
                     twice.getY(), twice.getWidth(), twice.getHeight());
        return;
    }
    g.drawImage (image, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(), source.getX(),
                 source.getY(), source.getWidth(), source.getHeight());
}
