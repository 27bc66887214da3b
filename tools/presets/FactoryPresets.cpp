#include "tools/presets/FactoryPresets.h"

#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"
#include "tools/common/SafeOutput.h"

namespace FactoryPresets
{
const std::vector<Entry>& entries()
{
    // Levels keep the demo phrase's picked transients, which the FET and Opto types let through, below
    // full scale, and its loudness within a few decibels of the dry phrase.
    static const std::vector<Entry> table {
        { "Init.vtrp", 0.0f, false, 0.2f, 0.5f, 0.5f },
        { "VCA/Gentle Glue.vtrp", 0.0f, true, 0.15f, 0.6f, 0.5f },
        { "VCA/Clean Sustain.vtrp", 0.0f, false, 0.5f, 0.7f, 0.4f },
        { "VCA/Country Squash.vtrp", 0.0f, false, 0.75f, 0.3f, 0.3f },
        { "FET/Pick Attack.vtrp", 0.5f, false, 0.3f, 0.2f, 0.28f },
        { "FET/Funk Snap.vtrp", 0.5f, true, 0.55f, 0.1f, 0.18f },
        { "FET/Lead Boost.vtrp", 0.5f, false, 0.8f, 0.6f, 0.14f },
        { "Opto/Soft Leveler.vtrp", 1.0f, true, 0.25f, 0.5f, 0.36f },
        { "Opto/Smooth Sustain.vtrp", 1.0f, false, 0.6f, 0.7f, 0.2f },
        { "Opto/Endless Pad.vtrp", 1.0f, false, 0.9f, 1.0f, 0.14f },
    };
    return table;
}

std::unique_ptr<juce::XmlElement> documentFor (const Entry& entry)
{
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::onBypass, 1.0f);
    processor.setParameter (ParameterTable::compressorType, entry.type);
    processor.setParameter (ParameterTable::linkOn, entry.link ? 1.0f : 0.0f);
    processor.setParameter (ParameterTable::compressor, entry.compressor);
    processor.setParameter (ParameterTable::release, entry.release);
    processor.setParameter (ParameterTable::level, entry.level);

    auto document = std::make_unique<juce::XmlElement> (PatchDocument::rootTag);
    processor.writePatch (*document, true);
    return document;
}

juce::String writeAll (const juce::File& folder)
{
    for (const auto& entry : entries())
    {
        const auto file = folder.getChildFile (entry.path);
        if (const auto created = file.getParentDirectory().createDirectory(); created.failed())
            return "cannot create folder '" + file.getParentDirectory().getFullPathName() + "': " + created.getErrorMessage();
        // The bytes the plug-in's own preset writer produces for the same document.
        juce::MemoryOutputStream text;
        documentFor (entry)->writeTo (text, juce::XmlElement::TextFormat());
        const auto error = SafeOutput::writeFile (file.getFullPathName().toStdString(), text.getData(), text.getDataSize(), {}, "preset");
        if (!error.empty())
            return juce::String (error);
    }
    return {};
}
} // namespace FactoryPresets
