/*
 * Registers VST3 and LV2 hosting and loads a bundle through it. load picks the format by extension
 * and finds the plug-in's description by folder path (VST3) or manifest URI (LV2). It then creates
 * an instance of the first type found.
 */
#include "tools/hosting/PluginHosting.h"

namespace PluginHosting
{
void addFormats (juce::AudioPluginFormatManager& formats)
{
    // The order is relied on by load, which takes index 0 for VST3 and 1 for LV2.
    formats.addFormat (new juce::VST3PluginFormat());
    formats.addFormat (new juce::LV2PluginFormat());
}

juce::String lv2UriOfBundle (const juce::File& bundle)
{
    // The manifest names the plug-in as its first IRI: <URI> a lv2:Plugin.
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    // Finds the first line starting with "<"; a line "<urn:x> a lv2:Plugin" gives "urn:x". An IRI
    // on the file's very first line has no newline before it, so it is not found and the URI is
    // empty.
    const auto start = manifest.indexOf ("\n<");
    if (start < 0)
        return {};
    return manifest.substring (start + 2).upToFirstOccurrenceOf (">", false, false);
}

std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormatManager& formats, const juce::File& bundle, double sampleRate,
                                                 int blockSize, juce::String& error)
{
    const bool isLv2 = bundle.hasFileExtension ("lv2");
    auto* format = formats.getFormat (isLv2 ? 1 : 0);
    if (format == nullptr)
    {
        error = "plug-in formats not registered";
        return nullptr;
    }

    juce::String identifier = bundle.getFullPathName();
    if (isLv2)
    {
        // The bundle's parent folder is given to the LV2 format as its search path before the URI
        // is looked up.
        format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
        identifier = lv2UriOfBundle (bundle);
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, identifier);
    if (types.isEmpty())
    {
        error = "no plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }
    // Only the first description is used; on failure error receives the message from
    // createPluginInstance.
    return formats.createPluginInstance (*types[0], sampleRate, blockSize, error);
}
} // namespace PluginHosting
