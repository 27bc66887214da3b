#pragma once

#include "ui/ImageStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A three-position lever switch drawn unscaled from a strip of 3 frames. The value grows downwards from
// the top of the component, height / dragLength times as fast as the proportion of its height: with
// height 90 and dragLength 45 a click in the top eighth gives 0.0, down to three eighths 0.5, below 1.0.
class MoviraVerticalSwitch2 : public juce::Slider
{
public:
    static constexpr int framesPerStrip = 3;

    explicit MoviraVerticalSwitch2 (const juce::String& name);

    // With a valid strip the switch has exactly three values: 0.0, 0.5 and 1.0.
    void setImage (const juce::Image& strip, const juce::Image& sharpStrip = {});
    const ImageStrip& getStrip() const { return strip; }

    int frameIndex() const;

    void paint (juce::Graphics& g) override;
    // Up and Left move the lever one position up, Down and Right one down.
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

    double dragLength = 1.0;
    bool invertedDrag = true;

private:
    double dragScale() const { return (double)(float)getHeight() / dragLength; }
    juce::MouseEvent inSliderRegion (const juce::MouseEvent& event);

    ImageStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoviraVerticalSwitch2)
};
