#include "presets/PresetFile.h"

#include "processor/PatchDocument.h"

#include <filesystem>

namespace PresetFile
{
std::unique_ptr<juce::XmlElement> read (const juce::File& file)
{
    // Devices and pipes would block or never end; only plain files are presets.
    std::error_code error;
    if (file == juce::File() || !std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
        return nullptr;

    juce::FileInputStream in (file);
    if (!in.openedOk())
        return nullptr;

    juce::MemoryBlock content;
    if (in.readIntoMemoryBlock (content, (ssize_t)maxFileBytes + 1) > (size_t)maxFileBytes)
        return nullptr;

    juce::MemoryInputStream memory (content, false);
    return PatchDocument::parse (memory.readEntireStreamAsString());
}

bool write (const juce::XmlElement& document, const juce::File& file)
{
    if (file == juce::File() || !file.getParentDirectory().createDirectory().wasOk())
        return false;

    // Hidden and without the preset extension, so a leftover never shows up as a preset.
    const juce::TemporaryFile temporary (
        file, file.getParentDirectory().getNonexistentChildFile ("." + file.getFileName() + "-writing", "", false));
    {
        juce::FileOutputStream out (temporary.getFile());
        if (!out.openedOk())
            return false;
        document.writeTo (out, juce::XmlElement::TextFormat());
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // rename() alone: File::replaceFileIn falls back to deleting the target and copying.
    std::error_code error;
    std::filesystem::rename (temporary.getFile().getFullPathName().toStdString(), file.getFullPathName().toStdString(), error);
    return !error;
}
} // namespace PresetFile
