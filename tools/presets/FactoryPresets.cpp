/*
 * Writes every factory preset entry as an XML file under the given folder, creating subfolders as
 * needed. Each file goes through SafeOutput, so a failed write leaves any existing file untouched.
 * The first failure stops the run and is returned.
 */
#include "tools/presets/FactoryPresets.h"

#include "presets/FactoryPresetRestore.h"
#include "tools/common/SafeOutput.h"

namespace FactoryPresets
{
std::unique_ptr<juce::XmlElement> documentFor (const Entry& entry) { return FactoryPresetRestore::documentFor (entry); }

juce::String writeAll (const juce::File& folder)
{
    for (const auto& entry : entries())
    {
        const auto file = folder.getChildFile (entry.path);
        // entry.path may name subfolders, so the parent folder is created first.
        if (const auto created = file.getParentDirectory().createDirectory(); created.failed())
            return "cannot create folder '" + file.getParentDirectory().getFullPathName() + "': " + created.getErrorMessage();
        // The bytes the plug-in's own preset writer produces for the same document.
        juce::MemoryOutputStream text;
        documentFor (entry)->writeTo (text, juce::XmlElement::TextFormat());
        // No inputs are passed, so only SafeOutput's folder, device and link checks apply.
        const auto error = SafeOutput::writeFile (file.getFullPathName().toStdString(), text.getData(), text.getDataSize(), {}, "preset");
        if (!error.empty())
            return juce::String (error);
    }
    return {};
}
} // namespace FactoryPresets
