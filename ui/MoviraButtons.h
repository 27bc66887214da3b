#pragma once

#include "ui/ImageStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Buttons drawn from image strips, each frame stretched over the whole button. A button without a
// strip draws nothing but still takes clicks, which the editor uses for click areas over its artwork.
class MoviraStripButton : public juce::Button
{
public:
    // sharpStrip: the same frames at twice the pixels, or none.
    void setImage (const juce::Image& strip, const juce::Image& sharpStrip = {});
    const ImageStrip& getStrip() const { return strip; }

    // The frame for the framework's two paint flags.
    virtual int frameIndex (bool mouseOver, bool pressed) const = 0;

    // Space and Return press the button when it has the keyboard focus.
    bool keyPressed (const juce::KeyPress& key) override;

protected:
    MoviraStripButton (const juce::String& name, int frameCount, bool togglesOnClick);

    void drawFrame (juce::Graphics& g, bool mouseOver, bool pressed);
    void paintButton (juce::Graphics& g, bool mouseOver, bool pressed) override { drawFrame (g, mouseOver, pressed); }

private:
    ImageStrip strip;
    const int framesPerStrip;
};

// Two frames: off and on, or (when clicks do not toggle) up and held down.
class Movira2StateButton : public MoviraStripButton
{
public:
    explicit Movira2StateButton (const juce::String& name);
    int frameIndex (bool mouseOver, bool pressed) const override;
};

// A momentary button: frame 1 only while it is held down.
class Movira2StateKickButton : public MoviraStripButton
{
public:
    explicit Movira2StateKickButton (const juce::String& name);
    int frameIndex (bool mouseOver, bool pressed) const override;
};

// Four frames by toggle and hover state, drawn at 40 % opacity when it or a parent is disabled.
class Movira4StateButton : public MoviraStripButton
{
public:
    explicit Movira4StateButton (const juce::String& name);
    int frameIndex (bool mouseOver, bool pressed) const override;
    void paintButton (juce::Graphics& g, bool mouseOver, bool pressed) override;

    float drawingOpacity() const { return isEnabled() ? 1.0f : 0.4f; }
};

// The footswitch: off released, off pressed, on released, on pressed.
class Movira4StateButton3PDT : public Movira4StateButton
{
public:
    explicit Movira4StateButton3PDT (const juce::String& name);
    int frameIndex (bool mouseOver, bool pressed) const override;
};
