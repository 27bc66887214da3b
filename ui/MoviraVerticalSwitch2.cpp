#include "editor/MoviraVerticalSwitch2.h"

MoviraVerticalSwitch2::MoviraVerticalSwitch2 (const juce::String& componentName) : juce::Slider (componentName)
{
    setSliderStyle (juce::Slider::LinearVertical);
    setRange (0.0, 1.0, 0.0);
}

void MoviraVerticalSwitch2::setImage (const juce::Image& newStrip)
{
    strip.setOrClear (newStrip, framesPerStrip);
    if (strip.image.isValid())
        setRange (0.0, 1.0, 0.5);
    repaint();
}

int MoviraVerticalSwitch2::frameIndex() const
{
    const auto proportion = (getValue() - getMinimum()) / (getMaximum() - getMinimum());
    return (int)std::ceil ((strip.frameCount - 1) * proportion);
}

void MoviraVerticalSwitch2::paint (juce::Graphics& g)
{
    if (strip.frameCount == 0)
        return;
    strip.draw (g, frameIndex(), { 0, 0, strip.frameWidth, strip.frameHeight });
}

double MoviraVerticalSwitch2::proportionOfLengthToValue (double proportion)
{
    const auto a = dragScale();
    return juce::Slider::proportionOfLengthToValue (invertedDrag ? a * (1.0 - proportion) : a * proportion);
}

double MoviraVerticalSwitch2::valueToProportionOfLength (double value)
{
    const auto a = dragScale();
    auto proportion = (value - getMinimum()) / (getMaximum() - getMinimum());
    if (getSkewFactor() != 1.0)
        proportion = std::pow (proportion, getSkewFactor());
    return invertedDrag ? 1.0 - proportion / a : proportion / a;
}
