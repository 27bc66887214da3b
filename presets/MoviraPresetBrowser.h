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

    // name, or name with the first free number (" 2", " 3" ...) when folder already holds a preset of that name.
    static juce::String freeName (const juce::File& folder, const juce::String& name);

protected:
    // The current preset's name, made free in the folder the dialog opens in.
    juce::String suggestedFileName (const juce::File& folder) override;

private:
    // Saves only below the preset folder, asking first when the file exists.
    void saveSteps();
    bool selectionIsInsidePresetFolder();

    VantrelTR8140AudioProcessor* processor;
    MoviraPresetMenu* presetMenu;
    std::unique_ptr<MoviraOverwriteComponent2> overwriteComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoviraPresetBrowser)
};
