#include "ui/MoviraButtons.h"

MoviraStripButton::MoviraStripButton (const juce::String& componentName, int frameCount, bool togglesOnClick) :
    juce::Button (componentName), framesPerStrip (frameCount)
{
    setClickingTogglesState (togglesOnClick);
}

void MoviraStripButton::setImage (const juce::Image& newStrip, const juce::Image& sharpStrip)
{
    strip.setKeepingGeometry (newStrip, framesPerStrip, sharpStrip);
    repaint();
}

void MoviraStripButton::drawFrame (juce::Graphics& g, bool mouseOver, bool buttonDown)
{
    strip.draw (g, frameIndex (mouseOver, buttonDown), getLocalBounds());
}

Movira2StateButton::Movira2StateButton (const juce::String& componentName) : MoviraStripButton (componentName, 2, true) { }

int Movira2StateButton::frameIndex (bool, bool buttonDown) const
{
    if (getClickingTogglesState())
        return getToggleState() ? 1 : 0;
    return buttonDown ? 1 : 0;
}

Movira2StateKickButton::Movira2StateKickButton (const juce::String& componentName) : MoviraStripButton (componentName, 2, false) { }

int Movira2StateKickButton::frameIndex (bool, bool buttonDown) const { return buttonDown ? 1 : 0; }

Movira4StateButton::Movira4StateButton (const juce::String& componentName) : MoviraStripButton (componentName, 4, true) { }

int Movira4StateButton::frameIndex (bool mouseOver, bool buttonDown) const
{
    if (getClickingTogglesState())
    {
        if (getToggleState())
            return mouseOver ? 2 : 3;
        return mouseOver ? 1 : 0;
    }
    if (buttonDown)
        return 2;
    return mouseOver ? 1 : 0;
}

void Movira4StateButton::paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown)
{
    g.setOpacity (drawingOpacity());
    drawFrame (g, mouseOver, buttonDown);
}

Movira4StateButton3PDT::Movira4StateButton3PDT (const juce::String& componentName) : Movira4StateButton (componentName) { }

int Movira4StateButton3PDT::frameIndex (bool, bool buttonDown) const
{
    if (!getClickingTogglesState())
        return 0;
    if (getToggleState())
        return buttonDown ? 3 : 2;
    return buttonDown ? 1 : 0;
}
