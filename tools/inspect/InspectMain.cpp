// Loads a built VST3 or LV2 bundle through JUCE's hosting code and prints what a host sees.
#include "tools/hosting/PluginHosting.h"

#include <iostream>

namespace
{
void print (juce::AudioPluginInstance& plugin, const juce::File& bundle)
{
    const auto description = plugin.getPluginDescription();
    std::cout << "Bundle:        " << bundle.getFullPathName() << "\n"
              << "Format:        " << description.pluginFormatName << "\n"
              << "Name:          " << description.name << "\n"
              << "Manufacturer:  " << description.manufacturerName << "\n"
              << "Version:       " << description.version << "\n"
              << "Category:      " << description.category << "\n"
              << "Channels:      " << plugin.getTotalNumInputChannels() << " in / " << plugin.getTotalNumOutputChannels() << " out\n"
              << "Latency:       " << plugin.getLatencySamples() << " samples\n"
              << "Editor:        " << (plugin.hasEditor() ? "yes" : "no") << "\n"
              << "Parameters:\n";

    for (auto* parameter : plugin.getParameters())
        std::cout << "  " << parameter->getParameterIndex() << "  " << parameter->getName (64).paddedRight (' ', 16)
                  << " default " << juce::String (parameter->getDefaultValue(), 2) << "  now \"" << parameter->getCurrentValueAsText() << "\"\n";

    std::cout << "Programs (" << plugin.getNumPrograms() << "):";
    for (int p = 0; p < plugin.getNumPrograms(); ++p)
        std::cout << (p == 0 ? " " : ", ") << plugin.getProgramName (p);
    std::cout << std::endl;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2 || juce::String (argv[1]) == "--help")
    {
        std::cout << "usage: vantrel-inspect BUNDLE.vst3|BUNDLE.lv2 [...]\n";
        return argc < 2 ? 2 : 0;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;
    PluginHosting::addFormats (formats);

    int failures = 0;
    for (int i = 1; i < argc; ++i)
    {
        const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]));
        juce::String error;
        auto plugin = PluginHosting::load (formats, bundle, 48000.0, 512, error);
        if (plugin == nullptr)
        {
            std::cerr << "vantrel-inspect: cannot load " << bundle.getFullPathName() << ": " << error << std::endl;
            ++failures;
            continue;
        }
        print (*plugin, bundle);
        std::cout << std::endl;
    }
    return failures == 0 ? 0 : 1;
}
