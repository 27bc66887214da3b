/*
 * Adds a modified mark and preset file handling to the menu tree. Loads read a file through
 * PresetFile into the processor. Saves write the processor's values only to a path inside the root
 * folder that matches the wildcard, then make it current. checkModified compares the live patch
 * with a cached parse of the current file. During a pick, a listener may call showName, and that
 * text and mark replace what the pick would show.
 */
#include "presets/MoviraPresetMenu.h"

#include "presets/PresetFile.h"
#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFolder.h"

namespace
{
bool matchesAnyPattern (const juce::String& fileName, const juce::String& wildcard)
{
    // The wildcard may list several patterns split by ';' or ','. Case is ignored wherever the
    // file system ignores it, so "*.vtrp" also matches "A.VTRP" there.
    for (const auto& pattern : juce::StringArray::fromTokens (wildcard, ";,", "\"'"))
        if (fileName.matchesWildcard (pattern.trim(), !juce::File::areFileNamesCaseSensitive()))
            return true;
    return false;
}
} // namespace

MoviraPresetMenu::MoviraPresetMenu (const juce::String& name) : MoviraOptionMenuTree (name) { }

void MoviraPresetMenu::setCurrentItem (const juce::String& relativePath)
{
    // A file rewritten within the file system's time resolution must still be read again.
    cachedSize = -1;
    // A missing item is shown with "*" appended, and the flag follows that.
    modified = !showCurrentItem (relativePath, "*");
}

void MoviraPresetMenu::selectItem (int id)
{
    if (!isItemId (id))
        return;
    MoviraOptionMenuTree::selectItem (id);
    modified = false;
}

void MoviraPresetMenu::itemChosen (int result)
{
    if (!isItemId (result))
        return;
    // A listener told of the pick may delete this component, so nothing is touched once it is
    // gone.
    const juce::Component::SafePointer<MoviraPresetMenu> safeThis (this);
    picking = true;
    nameKept = false;
    MoviraOptionMenuTree::itemChosen (result);
    if (safeThis == nullptr)
        return;
    picking = false;
    if (nameKept)
        setText (keptName, juce::dontSendNotification);
    // Without a showName call, the pick shows the chosen preset unmarked.
    modified = nameKept && keptMark;
}

void MoviraPresetMenu::showName (const juce::String& text, bool markedModified)
{
    setText (text, juce::dontSendNotification);
    modified = markedModified;
    // Asked for by a listener during a pick: the pick must not show its own name afterwards.
    if (picking)
    {
        nameKept = true;
        keptName = text;
        keptMark = markedModified;
    }
}

void MoviraPresetMenu::markModified()
{
    if (modified)
        return;
    setText (getText() + "*", juce::dontSendNotification);
    modified = true;
}

void MoviraPresetMenu::clearMark()
{
    if (!modified)
        return;
    // The "*" is dropped only if the text still ends with it; text set meanwhile without the mark
    // stays as it is.
    setText (getText().dropLastCharacters (getText().endsWithChar ('*') ? 1 : 0), juce::dontSendNotification);
    modified = false;
}

const juce::XmlElement* MoviraPresetMenu::currentDocument()
{
    const auto file = fileFor (getCurrentItemPath());
    if (getCurrentItemPath().isEmpty() || !file.existsAsFile())
        return nullptr;
    const auto time = file.getLastModificationTime();
    const auto size = file.getSize();
    // Time and size together decide a re-read. setCurrentItem and loadPreset set cachedSize to -1,
    // which no file has, to force one.
    if (file != cachedFile || time != cachedTime || size != cachedSize)
    {
        cachedFile = file;
        cachedTime = time;
        cachedSize = size;
        cachedDocument = PresetFile::read (file);
    }
    return cachedDocument.get();
}

void MoviraPresetMenu::checkModified (VantrelTR8140AudioProcessor* processor)
{
    const auto* document = processor != nullptr ? currentDocument() : nullptr;
    // A parsed document without the patch root tag is treated like an unreadable file.
    if (document == nullptr || !PatchDocument::hasTag (*document, PatchDocument::rootTag))
        return;
    if (processor->patchDiffers (document))
        markModified();
    else
        clearMark();
}

PatchLoadResult MoviraPresetMenu::loadPreset (VantrelTR8140AudioProcessor* processor, const juce::String& path)
{
    const auto file = fileFor (path);
    cachedSize = -1;
    if (processor == nullptr || file == juce::File() || !file.existsAsFile())
        return PatchLoadResult::NotAPatch;
    return processor->loadPatch (PresetFile::read (file), true);
}

bool MoviraPresetMenu::savePreset (VantrelTR8140AudioProcessor* processor, const juce::String& path)
{
    if (processor == nullptr)
        return false;

    // The path may come from a host project: never let it point a write outside the preset tree.
    const auto file = fileFor (path);
    if (!PresetFolder::staysInside (getRootFolder(), relativePathFor (path)) || !matchesAnyPattern (file.getFileName(), getWildcard()))
        return false;

    juce::XmlElement document (PatchDocument::rootTag);
    processor->writePatch (document, true);
    const auto written = PresetFile::write (document, file);

    // The item is made current even when the write failed, so the label names the file that was
    // asked for.
    setCurrentItem (relativePathFor (path));
    return written;
}
