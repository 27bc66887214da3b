/*
 * MoviraStripButton holds the strip and the keyboard handling for all the strip buttons. Each
 * subclass only maps the toggle, hover and pressed state to a frame, which drawFrame stretches
 * over the whole button.
 */
#include "ui/MoviraButtons.h"

MoviraStripButton::MoviraStripButton (const juce::String& name, int frameCount, bool togglesOnClick) :
    juce::Button (name), framesPerStrip (frameCount)
{
    setClickingTogglesState (togglesOnClick);
    // Reached with Tab only: a click keeps the host's keys (the transport's space bar) with the host.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

bool MoviraStripButton::keyPressed (const juce::KeyPress& key)
{
    // Other keys, and every key while disabled, return false so that they pass on to the parent
    // and the host.
    if (!isEnabled() || !(key == juce::KeyPress::spaceKey || key == juce::KeyPress::returnKey))
        return false;
    triggerClick();
    return true;
}

void MoviraStripButton::setImage (const juce::Image& newStrip, const juce::Image& sharpStrip)
{
    // A null strip keeps the old geometry, but the stored image becomes null and nothing is drawn.
    strip.setKeepingGeometry (newStrip, framesPerStrip, sharpStrip);
    repaint();
}

void MoviraStripButton::drawFrame (juce::Graphics& g, bool mouseOver, bool pressed)
{
    strip.draw (g, frameIndex (mouseOver, pressed), getLocalBounds());
}

Movira2StateButton::Movira2StateButton (const juce::String& name) : MoviraStripButton (name, 2, true) { }

int Movira2StateButton::frameIndex (bool, bool pressed) const
{
    if (getClickingTogglesState())
        return getToggleState() ? 1 : 0;
    return pressed ? 1 : 0;
}

Movira2StateKickButton::Movira2StateKickButton (const juce::String& name) : MoviraStripButton (name, 2, false) { }

int Movira2StateKickButton::frameIndex (bool, bool pressed) const { return pressed ? 1 : 0; }

Movira4StateButton::Movira4StateButton (const juce::String& name) : MoviraStripButton (name, 4, true) { }

int Movira4StateButton::frameIndex (bool mouseOver, bool pressed) const
{
    // When toggling: frame 3 when on, 2 when on and hovered, 1 when off and hovered, and 0
    // otherwise. Without toggling, pressed takes precedence over hover.
    if (getClickingTogglesState())
    {
        if (getToggleState())
            return mouseOver ? 2 : 3;
        return mouseOver ? 1 : 0;
    }
    if (pressed)
        return 2;
    return mouseOver ? 1 : 0;
}

void Movira4StateButton::paintButton (juce::Graphics& g, bool mouseOver, bool pressed)
{
    // The opacity is set before drawing so that the frame is drawn with it.
    g.setOpacity (drawingOpacity());
    drawFrame (g, mouseOver, pressed);
}

Movira4StateButton3PDT::Movira4StateButton3PDT (const juce::String& name) : Movira4StateButton (name) { }

int Movira4StateButton3PDT::frameIndex (bool, bool pressed) const
{
    // Hover is ignored, and a footswitch that does not toggle always shows frame 0.
    if (!getClickingTogglesState())
        return 0;
    if (getToggleState())
        return pressed ? 3 : 2;
    return pressed ? 1 : 0;
}
