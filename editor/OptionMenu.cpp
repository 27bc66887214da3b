/*
 * Builds the FILE popup menu and carries out the id the user picks, acting on a Targets bundle:
 * the processor, the save and overwrite dialogs, and the alert. build ticks the editor size in use
 * in a submenu whose ids start at firstEditorSize. act sends each id to a dialog, to one of the
 * replaceable openers, or to chooseScale. Save Preset falls back to the save-as dialog unless the
 * current path is an existing file inside the preset folder.
 */
#include "editor/OptionMenu.h"

#include "editor/EditorSettings.h"
#include "presets/DialogParts.h"
#include "presets/MoviraOverwriteComponent.h"
#include "presets/MoviraPresetBrowser.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFolder.h"

#include <iterator>

namespace OptionMenu
{
namespace
{
void openSaveDialog (Targets& targets)
{
    // The preset folder is created first, so the save dialog opens on a folder that exists.
    const auto folder = PresetFolder::presetFolder();
    if (!folder.isDirectory())
        folder.createDirectory();
    targets.saveBrowser.showDialog();
}

// Overwrites only a file inside the preset folder: a path from a host project may point anywhere.
void saveOverCurrent (Targets& targets)
{
    const auto path = targets.processor.getCurrentPresetPath();
    const auto file = PresetFolder::resolve (path);
    // An empty path, a file that is gone, or a file outside the preset folder all lead to save-as
    // instead of the overwrite question.
    if (path.isEmpty() || !file.existsAsFile() || !PresetFolder::isInside (file, PresetFolder::presetFolder()))
    {
        openSaveDialog (targets);
        return;
    }
    targets.overwrite.fileToWrite = file.getFullPathName();
    targets.overwrite.setMessage ("Are you sure you want to overwrite this preset?\n\n\"" + DialogParts::shownPath (file) + "\"");
    targets.overwrite.showDialog (2, 1);
}

void openUserManual (Targets& targets)
{
    const auto manual = userManualFile();
    // A manual that is present but has no program to open it gets its full path in the message. A
    // manual that is absent is reported as not available.
    if (manual.getFullPathName().isNotEmpty() && manual.existsAsFile())
    {
        if (!targets.openDocument (manual))
        {
            targets.alert.setMessage ("No program to open the user manual was found. Please open it by hand:\n\n\""
                                      + manual.getFullPathName() + "\"");
            targets.alert.showDialog (1, 4);
        }
        return;
    }
    targets.alert.setMessage ("User manual on: \"" + manual.getFullPathName() + "\" is not available.");
    targets.alert.showDialog (1, 4);
}
} // namespace

juce::PopupMenu build (int scalePercent)
{
    juce::PopupMenu sizes;
    for (int i = 0; i < (int)std::size (EditorSettings::scalePercents); ++i)
    {
        const auto percent = EditorSettings::scalePercents[i];
        // Item ids run firstEditorSize + i: 11, 12 and 13 for 100, 150 and 200 percent. Only the
        // size equal to scalePercent is ticked, so an unlisted value ticks none.
        sizes.addItem (firstEditorSize + i, juce::String (percent) + " %", true, percent == scalePercent);
    }

    juce::PopupMenu menu;
    menu.addItem (savePreset, "Save Preset");
    menu.addItem (savePresetAs, "Save Preset As...");
    menu.addSeparator();
    menu.addItem (userManual, "User Manual");
    menu.addSeparator();
    menu.addItem (website, "Movira Website");
    menu.addSeparator();
    menu.addSubMenu ("Editor Size", sizes);
    return menu;
}

void act (int id, Targets& targets)
{
    switch (id)
    {
        case savePreset:
            saveOverCurrent (targets);
            break;
        case savePresetAs:
            openSaveDialog (targets);
            break;
        case userManual:
            openUserManual (targets);
            break;
        case website:
            if (!targets.openWebPage (websiteAddress()))
            {
                // toString (false) leaves out the URL's parameters, so only the address is shown.
                targets.alert.setMessage ("No web browser could be started. Please visit:\n\n" + websiteAddress().toString (false));
                targets.alert.showDialog (1, 4);
            }
            break;
        default:
            // An id in the size range maps back to its percent, so 12 gives 150. A 0 from a
            // dismissed menu, or any other id, does nothing.
            if (id >= firstEditorSize && id < firstEditorSize + (int)std::size (EditorSettings::scalePercents))
                targets.chooseScale (EditorSettings::scalePercents[id - firstEditorSize]);
            break;
    }
}

juce::File userManualFile() { return PresetFolder::manualsFolder().getChildFile (VANTREL_MANUAL_FILE); }

juce::URL websiteAddress() { return juce::URL (VANTREL_WEBSITE); }
} // namespace OptionMenu
