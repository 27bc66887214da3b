#include "ui/MoviraKnob.h"

MoviraKnob::MoviraKnob (const juce::String& name) : juce::Slider (name)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
}

void MoviraKnob::setImage (const juce::Image& newStrip, const juce::Image& sharpStrip)
{
    strip.setOrClear (newStrip, framesPerStrip, sharpStrip);
    repaint();
}

int MoviraKnob::frameIndex() const
{
    const auto proportion = (getValue() - getMinimum()) / (getMaximum() - getMinimum());
    return (int)std::ceil (proportion * (strip.frameCount - 1));
}

void MoviraKnob::paint (juce::Graphics& g)
{
    if (strip.frameCount == 0)
        return;
    strip.draw (g, frameIndex(), getLocalBounds());
}
