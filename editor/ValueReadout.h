#pragma once

#include "ui/ImageStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A short text shown over the preset display ("COMP 4.20", "Not a preset: X"): it covers the
// display with the display's own artwork, so the preset name reappears untouched when it hides.
// Clicks pass through to the preset menu below.
class ValueReadout : public juce::Label
{
public:
    ValueReadout();

    // The display's artwork: the window background and the display's area within it.
    void setBackdrop (const ImageStrip& background, juce::Rectangle<int> displayArea);

    // Shown until release().
    void showPinned (const juce::String& text);
    // Shown for the given number of ticks.
    void showFor (const juce::String& text, int ticks);
    // Keeps the text for the given number of ticks, then hides.
    void release (int ticks);
    void setTextKeepingTime (const juce::String& text) { setText (text, juce::dontSendNotification); }
    bool isPinned() const { return pinned; }

    // One step of the owner's timer.
    void tick();

    void paint (juce::Graphics& g) override;

private:
    ImageStrip backdrop;
    juce::Rectangle<int> backdropArea;
    bool pinned = false;
    int ticksLeft = 0;
};
