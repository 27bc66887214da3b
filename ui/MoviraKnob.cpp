/*
 * A rotary slider over 0 to 1 that is dragged vertically and stepped from the keyboard. It is
 * painted as the strip frame that matches the value's position in the range.
 */
#include "ui/MoviraKnob.h"

MoviraKnob::MoviraKnob (const juce::String& name) : juce::Slider (name)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

bool MoviraKnob::keyPressed (const juce::KeyPress& key)
{
    const auto span = getMaximum() - getMinimum();
    const auto mods = key.getModifiers();
    // Steps are fractions of the range: over 0 to 1 an arrow moves 0.01, or 0.001 with a modifier.
    const auto arrow = (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() ? fineStep : arrowStep) * span;
    const auto code = key.getKeyCode();
    auto value = getValue();
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        value += arrow;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        value -= arrow;
    else if (code == juce::KeyPress::pageUpKey)
        value += pageStep * span;
    else if (code == juce::KeyPress::pageDownKey)
        value -= pageStep * span;
    else if (code == juce::KeyPress::homeKey)
        value = getMinimum();
    else if (code == juce::KeyPress::endKey)
        value = getMaximum();
    else
        return false;
    // The value is clamped to the range and sent synchronously, so listeners see it before
    // keyPressed returns.
    setValue (juce::jlimit (getMinimum(), getMaximum(), value), juce::sendNotificationSync);
    return true;
}

void MoviraKnob::setImage (const juce::Image& newStrip, const juce::Image& sharpStrip)
{
    // A null strip clears the frame count, and paint then draws nothing.
    strip.setOrClear (newStrip, framesPerStrip, sharpStrip);
    repaint();
}

int MoviraKnob::frameIndex() const
{
    const auto proportion = (getValue() - getMinimum()) / (getMaximum() - getMinimum());
    // Over 0 to 1, a value of 0.005 gives ceil(0.5), which is frame 1, and a value of 1 gives
    // frame 100.
    return (int)std::ceil (proportion * (strip.frameCount - 1));
}

void MoviraKnob::paint (juce::Graphics& g)
{
    if (strip.frameCount == 0)
        return;
    strip.draw (g, frameIndex(), getLocalBounds());
}
