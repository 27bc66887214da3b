#pragma once

#include "ui/ImageStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary knob drawn from a strip of 101 frames, stretched over the whole component.
class MoviraKnob : public juce::Slider
{
public:
    static constexpr int framesPerStrip = 101;

    explicit MoviraKnob (const juce::String& name);

    // sharpStrip: the same frames at twice the pixels, or none.
    void setImage (const juce::Image& strip, const juce::Image& sharpStrip = {});
    const ImageStrip& getStrip() const { return strip; }

    // The ceiling is taken, so every value above the minimum shows at least frame 1.
    int frameIndex() const;

    void paint (juce::Graphics& g) override;
    // Arrows move by a coarse step (a fine one with Shift, Ctrl or Alt), Page Up/Down by a tenth of
    // the range, Home and End to its ends.
    bool keyPressed (const juce::KeyPress& key) override;

    static constexpr double arrowStep = 0.01;
    static constexpr double fineStep = 0.001;
    static constexpr double pageStep = 0.1;

private:
    ImageStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoviraKnob)
};
