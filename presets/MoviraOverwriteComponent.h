#pragma once

#include "presets/MoviraAlertComponent.h"

class MoviraPresetMenu;
class VantrelTR8140AudioProcessor;

// Confirms overwriting fileToWrite; OK writes the preset there and makes it the current one.
class MoviraOverwriteComponent : public MoviraAlertComponent
{
public:
    MoviraOverwriteComponent (const juce::String& name, VantrelTR8140AudioProcessor* processor, MoviraPresetMenu* presetMenu);

    void onOk() override;
    void onCancel() override;

    juce::String fileToWrite;

private:
    VantrelTR8140AudioProcessor* processor;
    MoviraPresetMenu* presetMenu;
};

// The confirmation inside the save dialog: after writing, the save dialog closes with it.
class MoviraOverwriteComponent2 : public MoviraOverwriteComponent
{
public:
    using MoviraOverwriteComponent::MoviraOverwriteComponent;

    void onOk() override;
    void onCancel() override;
};
