#include "ui/MoviraVerticalSwitch2.h"

MoviraVerticalSwitch2::MoviraVerticalSwitch2 (const juce::String& name) : juce::Slider (name)
{
    setSliderStyle (juce::Slider::LinearVertical);
    setRange (0.0, 1.0, 0.0);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

bool MoviraVerticalSwitch2::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto up = code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey;
    const auto down = code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey;
    if (!up && !down)
        return false;
    // The top position is the lowest value.
    const auto step = getInterval() > 0.0 ? getInterval() : (getMaximum() - getMinimum()) / (framesPerStrip - 1);
    setValue (juce::jlimit (getMinimum(), getMaximum(), getValue() + (up ? -step : step)), juce::sendNotificationSync);
    return true;
}

void MoviraVerticalSwitch2::setImage (const juce::Image& newStrip, const juce::Image& sharpStrip)
{
    strip.setOrClear (newStrip, framesPerStrip, sharpStrip);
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

// The framework measures a click over the slider region, which its look and feel insets by the thumb
// radius at each end and clamps to; the switch's bands are fractions of its whole height, so the
// pointer's height in the switch is carried to the same fraction of the region first.
juce::MouseEvent MoviraVerticalSwitch2::inSliderRegion (const juce::MouseEvent& event)
{
    const auto region = getLookAndFeel().getSliderLayout (*this).sliderBounds;
    if (getHeight() <= 0 || region.getHeight() <= 0)
        return event;
    const auto y = (float)region.getY() + event.position.y / (float)getHeight() * (float)region.getHeight();
    return event.withNewPosition (juce::Point<float> (event.position.x, y));
}

void MoviraVerticalSwitch2::mouseDown (const juce::MouseEvent& event) { juce::Slider::mouseDown (inSliderRegion (event)); }

void MoviraVerticalSwitch2::mouseDrag (const juce::MouseEvent& event) { juce::Slider::mouseDrag (inSliderRegion (event)); }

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
