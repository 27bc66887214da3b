#include "editor/ImageStrip.h"

void ImageStrip::setKeepingGeometry (const juce::Image& newImage, int count)
{
    image = newImage;
    if (!image.isValid())
        return;
    frameCount = count;
    frameWidth = image.getWidth();
    frameHeight = image.getHeight() / count;
}

void ImageStrip::setOrClear (const juce::Image& newImage, int count)
{
    image = newImage;
    frameCount = image.isValid() ? count : 0;
    frameWidth = image.getWidth();
    frameHeight = image.isValid() ? image.getHeight() / count : 0;
}

void ImageStrip::draw (juce::Graphics& g, int index, juce::Rectangle<int> destination) const
{
    if (!image.isValid() || frameCount <= 0)
        return;
    const auto source = frame (juce::jlimit (0, frameCount - 1, index));
    g.drawImage (image, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(), source.getX(),
                 source.getY(), source.getWidth(), source.getHeight());
}
