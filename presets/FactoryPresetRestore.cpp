/*
 * Rebuilds factory presets by setting a temporary processor's parameters from each table entry and
 * letting its patch writer produce the document. Only files that are absent from the folder are
 * written.
 */
#include "presets/FactoryPresetRestore.h"

#include "presets/PresetFile.h"
#include "processor/FactoryPrograms.h"
#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"

namespace FactoryPresetRestore
{
std::unique_ptr<juce::XmlElement> documentFor (const FactoryPrograms::Entry& entry)
{
    // A fresh processor for each entry; onBypass is set to 1.0 first, so every restored preset
    // carries the same bypass value whatever the entry holds.
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::onBypass, 1.0f);
    processor.setParameter (ParameterTable::compressorType, entry.type);
    processor.setParameter (ParameterTable::linkOn, entry.link ? 1.0f : 0.0f);
    processor.setParameter (ParameterTable::compressor, entry.compressor);
    processor.setParameter (ParameterTable::release, entry.release);
    processor.setParameter (ParameterTable::level, entry.level);

    auto document = std::make_unique<juce::XmlElement> (PatchDocument::rootTag);
    // The true argument is passed to writePatch unchanged for every entry.
    processor.writePatch (*document, true);
    return document;
}

int restoreMissing (const juce::File& folder)
{
    if (!folder.createDirectory().wasOk())
        return -1;
    int written = 0;
    // Stops at the first failed write; files written before it stay on disk, but their count is
    // replaced by -1.
    for (const auto& entry : FactoryPrograms::entries())
    {
        const auto file = folder.getChildFile (entry.path);
        if (file.exists())
            continue;
        if (!PresetFile::write (*documentFor (entry), file))
            return -1;
        ++written;
    }
    return written;
}

juce::String firstPresetPath()
{
    const auto& entries = FactoryPrograms::entries();
    // An empty string when the table has no entries.
    return entries.empty() ? juce::String() : FactoryPrograms::presetPathOf (entries.front());
}
} // namespace FactoryPresetRestore
