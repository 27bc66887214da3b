#include "dsp/TableFolder.h"

#include "dsp/TableBlobFormat.h"

juce::File tableFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Movira")
        .getChildFile ("Library")
        .getChildFile ("Tables");
}

juce::File tableFileFor (const juce::String& tableName)
{
    // A plain file name only: no separators, no parent or hidden names, no links out of the folder.
    if (tableName.isEmpty() || tableName.containsAnyOf ("/\\:") || tableName.startsWithChar ('.') || tableName.containsChar (0))
        return {};

    const auto folder = tableFolder();
    const auto file = folder.getChildFile (tableName + TableBlobFormat::fileNameSuffix);
    if (file.getParentDirectory() != folder || file.isSymbolicLink() || folder.isSymbolicLink())
        return {};
    return file;
}
