#pragma once

#include "presets/MoviraFileBrowser.h"
#include "presets/MoviraOverwriteComponent.h"

// The save dialog: pick a folder below the preset folder, type a name, SAVE.
class MoviraPresetBrowser : public MoviraFileBrowser
{
public:
    MoviraPresetBrowser (const juce::String& name, const juce::File& folder, const juce::String& pattern,
                         VantrelTR8140AudioProcessor* processor, MoviraPresetMenu* presetMenu);
    ~MoviraPresetBrowser() override;

    void onOk() override;
    void onCancel() override;
    void timerCallback() override;

    MoviraOverwriteComponent2& getOverwriteDialog() { return *overwriteComponent; }

private:
    // Saves only below the preset folder, asking first when the file exists.
    void saveSteps();
    bool selectionIsInsidePresetFolder();

    VantrelTR8140AudioProcessor* processor;
    MoviraPresetMenu* presetMenu;
    std::unique_ptr<MoviraOverwriteComponent2> overwriteComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoviraPresetBrowser)
};
