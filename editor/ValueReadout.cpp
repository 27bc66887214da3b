/*
 * A label with a countdown. showPinned holds the text until release, and showFor and release set
 * ticksLeft. Each tick() from the owner's timer counts down and hides the label at zero, while a
 * pinned label ignores ticks.
 */
#include "editor/ValueReadout.h"

ValueReadout::ValueReadout() : juce::Label ("valueReadout_", {})
{
    setJustificationType (juce::Justification::centred);
    setColour (juce::Label::textColourId, juce::Colours::black);
    setInterceptsMouseClicks (false, false);
    setVisible (false);
}

void ValueReadout::setBackdrop (const ImageStrip& background, juce::Rectangle<int> displayArea)
{
    backdrop = background;
    backdropArea = displayArea;
}

void ValueReadout::showPinned (const juce::String& text)
{
    setText (text, juce::dontSendNotification);
    pinned = true;
    setVisible (true);
}

void ValueReadout::showFor (const juce::String& text, int ticks)
{
    setText (text, juce::dontSendNotification);
    pinned = false;
    ticksLeft = ticks;
    setVisible (true);
}

void ValueReadout::release (int ticks)
{
    pinned = false;
    ticksLeft = ticks;
}

void ValueReadout::tick()
{
    if (!isVisible() || pinned)
        return;
    // A count of 1 hides the label on the next tick; 0 or less also hides it then.
    if (--ticksLeft <= 0)
        setVisible (false);
}

void ValueReadout::paint (juce::Graphics& g)
{
    {
        juce::Graphics::ScopedSaveState state (g);
        // Shifting by minus the display's origin draws the matching piece of the background under
        // the text: a display at (40, 60) shows the background's pixel (40, 60) at the label's (0,
        // 0).
        g.addTransform (juce::AffineTransform::translation ((float)-backdropArea.getX(), (float)-backdropArea.getY()));
        backdrop.draw (g, 0, backdrop.frame (0));
    }
    juce::Label::paint (g);
}
