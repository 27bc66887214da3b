#pragma once

#include "presets/MoviraOptionMenuTree.h"
#include "processor/PatchLoadResult.h"

class VantrelTR8140AudioProcessor;

// The preset name field: the menu tree of the preset folder, plus the "*" mark for live values
// that no longer match the file, and loading and saving of preset files.
//
// Set-up by the editor: setRootFolder (preset folder), setWildcard ("*.vtrp"),
// setCurrentItem (processor.getCurrentPresetPath()), addListener (editor).
// Picks from the menu reach the editor as labelTextChanged; selectNext/selectPrevious only move the
// selection. In both cases the editor then stores getCurrentItemPath() as the processor's preset
// path and calls loadPreset. The mark is cleared by a pick, by selectItem and by setCurrentItem of
// a preset that exists; setCurrentItem of a missing one shows its name with the mark.
class MoviraPresetMenu : public MoviraOptionMenuTree
{
public:
    explicit MoviraPresetMenu (const juce::String& name);

    void setCurrentItem (const juce::String& relativePath) override;
    void selectItem (int id) override;
    void itemChosen (int result) override;

    // Appends "*" to the shown name once.
    virtual void markModified();
    // Marks the name when the processor's live values differ from the current preset file and
    // clears the mark when they match it again; a missing or unreadable file leaves the mark alone.
    virtual void checkModified (VantrelTR8140AudioProcessor* processor);
    // Loads the preset at path (relative or full) into the processor; NotAPatch when the file
    // cannot be read. The caller sets the preset path and reports NewerVersion.
    virtual PatchLoadResult loadPreset (VantrelTR8140AudioProcessor* processor, const juce::String& path);
    // Writes the processor's live values as a preset file and makes it the current item.
    // Only files below the root folder that match the wildcard are written; false when the
    // path is refused (nothing changes) or the write failed (the item is still made current).
    virtual bool savePreset (VantrelTR8140AudioProcessor* processor, const juce::String& path);

    bool isModified() const { return modified; }
    // Shows a name and mark as they were before a failed load, without touching the menu's place;
    // called while a pick is told to the listeners, it is what the label shows after the pick.
    void showName (const juce::String& text, bool markedModified);

private:
    // The current preset's document, read again only when the file changes on disk.
    const juce::XmlElement* currentDocument();
    void clearMark();

    bool modified = false;
    juce::File cachedFile;
    juce::Time cachedTime;
    juce::int64 cachedSize = -1;
    std::unique_ptr<juce::XmlElement> cachedDocument;
    bool picking = false;
    bool nameKept = false;
    juce::String keptName;
    bool keptMark = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoviraPresetMenu)
};
