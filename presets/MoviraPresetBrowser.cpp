/*
 * Save dialog over the preset folder. A timer keeps SAVE and New Folder usable only while the
 * selection is the preset folder or lies below it. SAVE adds the .vtrp extension, then either
 * writes at once through the preset menu or, when the file exists, hands the path to the overwrite
 * confirmation child, whose OK saves and closes this dialog. freeName proposes a name not yet
 * taken by adding or raising a trailing number.
 */
#include "presets/MoviraPresetBrowser.h"

#include "presets/DialogParts.h"
#include "presets/MoviraPresetMenu.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFolder.h"

MoviraPresetBrowser::MoviraPresetBrowser (const juce::String& name, const juce::File& folder, const juce::String& pattern,
                                          VantrelTR8140AudioProcessor* processorToUse, MoviraPresetMenu* menu) :
    MoviraFileBrowser (name, folder, pattern, saveModeLayout, 1, 5),
    processor (processorToUse), presetMenu (menu)
{
    // It is added hidden, and shown over this dialog only when a save would overwrite an existing
    // file.
    overwriteComponent = std::make_unique<MoviraOverwriteComponent2> ("overwriteComponent_", processor, presetMenu);
    addChildComponent (*overwriteComponent);
    overwriteComponent->setModalHandOver (true);
}

MoviraPresetBrowser::~MoviraPresetBrowser() = default;

bool MoviraPresetBrowser::selectionIsInsidePresetFolder()
{
    // The folder itself or below it: a typed "..", or a sibling folder whose name merely starts like it, is outside.
    const auto selected = getBrowser().getSelectedFile (0);
    const auto root = PresetFolder::presetFolder();
    return selected == root || PresetFolder::isInside (selected, root);
}

void MoviraPresetBrowser::onOk()
{
    saveSteps();
    if (processor != nullptr)
        processor->updateHostDisplay();
}

void MoviraPresetBrowser::saveSteps()
{
    if (processor == nullptr || presetMenu == nullptr)
        return;
    if (!selectionIsInsidePresetFolder())
        return;

    auto path = getBrowser().getSelectedFile (0).getFullPathName();
    // An empty selection, or the browser's root itself, names no file to write.
    if (path.isEmpty() || path == getBrowser().getRoot().getFullPathName())
        return;
    if (!path.endsWith (".vtrp"))
        path << ".vtrp";

    const juce::File file (path);
    // For an existing file the write waits for the confirmation, whose OK saves and closes this
    // dialog; nothing below runs.
    if (file.existsAsFile())
    {
        overwriteComponent->setBounds (0, 0, DialogParts::dialogWidth, DialogParts::dialogHeight);
        overwriteComponent->fileToWrite = path;
        overwriteComponent->setMessage ("Are you sure you want to overwrite this preset?\n\n\"" + DialogParts::shownPath (file) + "\"");
        overwriteComponent->showDialog (2, 1);
        return;
    }

    presetMenu->savePreset (processor, path);
    processor->setCurrentPresetPath (presetMenu->getCurrentItemPath());
    getBrowser().refresh();
    hideDialog();
}

juce::String MoviraPresetBrowser::freeName (const juce::File& folder, const juce::String& name)
{
    const auto taken = [&folder] (const juce::String& candidate) { return folder.getChildFile (candidate + ".vtrp").exists(); };
    if (name.isEmpty() || !taken (name))
        return name;

    // "Funk Snap 2" taken goes on to "Funk Snap 3", not "Funk Snap 2 2".
    auto stem = name;
    int number = 2;
    const auto lastWord = name.fromLastOccurrenceOf (" ", false, false);
    // A trailing word of digits, at most eight of them so the number plus one stays well inside
    // int, is replaced rather than appended to. For example, "Take 0" taken goes on to "Take 2",
    // because numbering starts at 2.
    if (name.containsChar (' ') && lastWord.containsOnly ("0123456789") && lastWord.length() < 9)
    {
        stem = name.upToLastOccurrenceOf (" ", false, false);
        number = juce::jmax (2, lastWord.getIntValue() + 1);
    }
    while (taken (stem + " " + juce::String (number)))
        ++number;
    return stem + " " + juce::String (number);
}

juce::String MoviraPresetBrowser::suggestedFileName (const juce::File& folder)
{
    if (processor == nullptr || presetMenu == nullptr)
        return {};
    // The suggestion starts from the current preset's file name, so saving again offers the same
    // name with a free number.
    const auto name = presetMenu->fileFor (processor->getCurrentPresetPath()).getFileNameWithoutExtension();
    return freeName (folder, name);
}

void MoviraPresetBrowser::onCancel() { hideDialog(); }

void MoviraPresetBrowser::timerCallback()
{
    if (!selectionIsInsidePresetFolder())
    {
        DialogParts::setUsable (getOkButton(), false);
        DialogParts::setUsable (getNewFolderButton(), false);
        return;
    }
    // Inside the preset folder, SAVE follows the browser's own check of the typed name, and New
    // Folder is always usable.
    DialogParts::setUsable (getOkButton(), getBrowser().currentFileIsValid());
    DialogParts::setUsable (getNewFolderButton(), true);
}
