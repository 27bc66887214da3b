#include "processor/PresetFolder.h"

namespace PresetFolder
{
juce::File documentsFolder() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }

juce::File presetFolder() { return documentsFolder().getChildFile ("Movira").getChildFile ("Presets").getChildFile ("VantrelTR8140"); }

juce::File tablesFolder() { return documentsFolder().getChildFile ("Movira").getChildFile ("Library").getChildFile ("Tables"); }

juce::File manualsFolder() { return documentsFolder().getChildFile ("Movira").getChildFile ("User Manuals"); }

juce::String toNativeSeparators (const juce::String& presetPath)
{
    return presetPath.replaceCharacter ('\\', juce::File::getSeparatorChar());
}

juce::File resolve (const juce::String& presetPath)
{
    return presetFolder().getChildFile (toNativeSeparators (presetPath));
}

juce::String toPresetPath (const juce::File& file)
{
    const auto folder = presetFolder();
    if (! isInside (file, folder))
        return file.getFullPathName();
    return file.getRelativePathFrom (folder).replaceCharacter (juce::File::getSeparatorChar(), '\\');
}

bool isInside (const juce::File& file, const juce::File& folder)
{
    return file.isAChildOf (folder);
}
} // namespace PresetFolder
