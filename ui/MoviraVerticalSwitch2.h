#pragma once

#include "editor/ImageStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A three-position lever switch drawn unscaled from a strip of 3 frames. The value grows downwards from
// the top of the slider region, height / dragLength times as fast as the framework's own proportion.
class MoviraVerticalSwitch2 : public juce::Slider
{
public:
    static constexpr int framesPerStrip = 3;

    explicit MoviraVerticalSwitch2 (const juce::String& componentName);

    // With a valid strip the switch has exactly three values: 0.0, 0.5 and 1.0.
    void setImage (const juce::Image& strip);
    const ImageStrip& getStrip() const { return strip; }

    int frameIndex() const;

    void paint (juce::Graphics& g) override;
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

    double dragLength = 1.0;
    bool invertedDrag = true;

private:
    double dragScale() const { return (double)(float)getHeight() / dragLength; }

    ImageStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoviraVerticalSwitch2)
};
