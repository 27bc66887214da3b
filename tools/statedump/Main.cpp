// Reads the plug-in state that the Standalone app keeps in its settings file (key "filterState",
// base64 of getStateInformation), loads it into a fresh processor and prints the live values.
#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"

#include <iomanip>
#include <iostream>

namespace
{
constexpr const char* stateKey = "filterState";

int fail (const juce::String& message)
{
    std::cerr << "vantrel-statedump: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2 || juce::String (argv[1]) == "--help")
    {
        std::cout << "usage: vantrel-statedump SETTINGS_FILE\n"
                     "prints one line per parameter: index, name, value\n";
        return argc != 2 ? 2 : 0;
    }

    juce::ScopedJuceInitialiser_GUI juce;

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (!file.existsAsFile())
        return fail ("no such file: " + file.getFullPathName());

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile settings (file, options);
    if (!settings.containsKey (stateKey))
        return fail (file.getFullPathName() + " holds no \"" + stateKey + "\"");

    juce::MemoryBlock chunk;
    if (!chunk.fromBase64Encoding (settings.getValue (stateKey)) || chunk.isEmpty())
        return fail ("\"" + juce::String (stateKey) + "\" is not base64 data");

    // A host load ignores what it cannot read; check first so a damaged state fails here.
    auto document = PatchDocument::unwrapHostChunk (chunk.getData(), (int)chunk.getSize());
    if (document == nullptr || !document->hasTagName (PatchDocument::rootTag))
        return fail ("\"" + juce::String (stateKey) + "\" is not a " + PatchDocument::rootTag + " chunk");

    VantrelTR8140AudioProcessor processor;
    processor.loadPatch (std::move (document), false);

    std::cout << std::setprecision (9);
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        std::cout << i << ' ' << ParameterTable::name (i) << ' ' << processor.getParameter (i) << '\n';
    return 0;
}
