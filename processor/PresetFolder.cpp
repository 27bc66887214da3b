/*
 * Maps between preset paths stored with backslashes and files below the user's documents folder,
 * changing separators only where a path meets the file system. resolve and toPresetPath work in
 * opposite directions over presetFolder. staysInside combines a check for ".." segments with a
 * containment check.
 */
#include "processor/PresetFolder.h"

namespace PresetFolder
{
juce::File documentsFolder() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }

juce::File presetFolder() { return documentsFolder().getChildFile ("Movira").getChildFile ("Presets").getChildFile ("VantrelTR8140"); }

juce::File manualsFolder() { return documentsFolder().getChildFile ("Movira").getChildFile ("User Manuals"); }

juce::String toNativeSeparators (const juce::String& presetPath)
{
    // On Windows the separator is already a backslash, so nothing changes; elsewhere "Sub\A.vtrp"
    // becomes "Sub/A.vtrp".
    return presetPath.replaceCharacter ('\\', juce::File::getSeparatorChar());
}

juce::String toPresetSeparators (const juce::String& path) { return path.replaceCharacter ('/', '\\'); }

juce::File resolveIn (const juce::File& root, const juce::String& presetPath)
{
    return root.getChildFile (toNativeSeparators (presetPath));
}

juce::File resolve (const juce::String& presetPath) { return resolveIn (presetFolder(), presetPath); }

juce::String toPresetPathIn (const juce::File& root, const juce::File& file)
{
    // A file outside root keeps its full path, which resolveIn later takes unchanged.
    if (!isInside (file, root))
        return file.getFullPathName();
    return toPresetSeparators (file.getRelativePathFrom (root));
}

juce::String toPresetPath (const juce::File& file) { return toPresetPathIn (presetFolder(), file); }

bool isInside (const juce::File& file, const juce::File& folder) { return file.isAChildOf (folder); }

bool staysInside (const juce::File& root, const juce::String& presetPath)
{
    // An empty path would resolve to root itself.
    if (root == juce::File() || presetPath.isEmpty())
        return false;

    // Slashes are turned into backslashes before splitting, so "a/../b" and "a\..\b" are both
    // refused.
    auto segments = juce::StringArray::fromTokens (toPresetSeparators (presetPath), "\\", "");
    if (segments.contains (".."))
        return false;

    // isAChildOf requires a file strictly below root, so a full path elsewhere, or root itself,
    // fails here.
    return isInside (resolveIn (root, presetPath), root);
}
} // namespace PresetFolder
