/*
 * Confirms an overwrite. OK writes the processor's live values to fileToWrite through the preset
 * menu, stores the menu's current item as the processor's preset path and tells the host. The
 * second variant then also closes the file browser it sits in.
 */
#include "presets/MoviraOverwriteComponent.h"

#include "presets/MoviraFileBrowser.h"
#include "presets/MoviraPresetMenu.h"
#include "processor/PluginProcessor.h"

MoviraOverwriteComponent::MoviraOverwriteComponent (const juce::String& name, VantrelTR8140AudioProcessor* processorToUse,
                                                    MoviraPresetMenu* menu) :
    MoviraAlertComponent (name),
    processor (processorToUse), presetMenu (menu)
{
    setMessage ({});
}

void MoviraOverwriteComponent::onOk()
{
    if (processor != nullptr && presetMenu != nullptr)
    {
        presetMenu->savePreset (processor, fileToWrite);
        // This is read after savePreset, which makes the written file the menu's current item
        // unless the path was refused.
        processor->setCurrentPresetPath (presetMenu->getCurrentItemPath());
        processor->updateHostDisplay();
    }
    hideDialog();
}

void MoviraOverwriteComponent::onCancel() { hideDialog(); }

void MoviraOverwriteComponent2::onOk()
{
    MoviraOverwriteComponent::onOk();
    if (auto* browser = dynamic_cast<MoviraFileBrowser*> (getParentComponent()))
        browser->hideDialog();
}

void MoviraOverwriteComponent2::onCancel() { MoviraOverwriteComponent::onCancel(); }
