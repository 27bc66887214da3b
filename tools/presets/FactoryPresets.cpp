#include "tools/presets/FactoryPresets.h"

#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"
#include "tools/common/SafeOutput.h"

namespace FactoryPresets
{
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
