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

private:
    ImageStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoviraKnob)
};
