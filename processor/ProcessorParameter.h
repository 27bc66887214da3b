#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VantrelTR8140AudioProcessor;

// Host-facing parameter object; every call forwards to the processor's own index-based operations,
// so the host, the editor and the patch loaders share one store. Its range is the one the pedal
// shows (knobs 0 to 10, the type 0 to 2), which hosts that speak in plain units (LV2 ports) use.
class ProcessorParameter : public juce::RangedAudioParameter
{
public:
    ProcessorParameter (VantrelTR8140AudioProcessor& ownerToUse, int indexInTable);

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    // Switches and the type are stepped, so hosts show on/off buttons and a three-way choice
    // (the LV2 description gets toggled and enumeration scale points, VST3 step counts).
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;

private:
    VantrelTR8140AudioProcessor& owner;
    const int index;
    const juce::NormalisableRange<float> range;
};
