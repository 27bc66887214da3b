// Loads a built VST3 or LV2 bundle through JUCE's hosting code and prints what a host sees.
#include "tools/hosting/PluginHosting.h"
#include "tools/inspect/BundleFiles.h"

#include <iostream>

namespace
{
// Prints the description JUCE builds for the loaded instance, then its channels, latency, editor,
// parameters and programs.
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

    // One line per parameter: its index, its name cut to 64 characters and padded to 16 columns,
    // its default value to two decimals, and its current value as text.
    for (auto* parameter : plugin.getParameters())
        std::cout << "  " << parameter->getParameterIndex() << "  " << parameter->getName (64).paddedRight (' ', 16)
                  << " default " << juce::String (parameter->getDefaultValue(), 2) << "  now \"" << parameter->getCurrentValueAsText() << "\"\n";

    std::cout << "Programs (" << plugin.getNumPrograms() << "):";
    // Program names follow on one line, separated by commas.
    for (int p = 0; p < plugin.getNumPrograms(); ++p)
        std::cout << (p == 0 ? " " : ", ") << plugin.getProgramName (p);
    std::cout << std::endl;
}
} // namespace

int main (int argc, char** argv)
{
    const char* usage = "usage: vantrel-inspect [options] [--] BUNDLE.vst3|BUNDLE.lv2 [...]\n"
                        "Loads each bundle through JUCE's hosting code and prints what a host sees.\n"
                        "  -h, --help      show this text\n"
                        "  -V, --version   show the version\n";
    juce::StringArray bundles;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i)
    {
        const auto argument = juce::String::fromUTF8 (argv[i]);
        // After "--" every argument is a bundle; before it, any argument not starting with "-",
        // and a lone "-", is a bundle too. For example "a.lv2 -- -x.vst3" gives two bundles.
        if (optionsEnded || !argument.startsWith ("-") || argument == "-")
            bundles.add (argument);
        else if (argument == "--")
            optionsEnded = true;
        else if (argument == "-h" || argument == "--help")
        {
            std::cout << usage;
            return 0;
        }
        else if (argument == "-V" || argument == "--version")
        {
            std::cout << "vantrel-inspect " << JucePlugin_VersionString << "\n";
            return 0;
        }
        else
        {
            std::cerr << "vantrel-inspect: unknown option '" << argument << "' (see --help)\n";
            return 2;
        }
    }
    // Missing bundles exit with 2, the same code as an unknown option.
    if (bundles.isEmpty())
    {
        std::cerr << usage;
        return 2;
    }

    // JUCE and the format manager are set up only after the arguments pass, so --help and
    // --version need neither.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;
    PluginHosting::addFormats (formats);

    int failures = 0;
    for (const auto& path : bundles)
    {
        // Relative paths resolve against the working directory.
        const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (path));
        auto error = BundleFiles::problemWith (bundle);
        // The bundle's file kinds are checked before loading, so a FIFO cannot block the load.
        // Both kinds of failure end in the same message.
        auto plugin = error.isEmpty() ? PluginHosting::load (formats, bundle, 48000.0, 512, error) : nullptr;
        if (plugin == nullptr)
        {
            std::cerr << "vantrel-inspect: cannot load " << bundle.getFullPathName() << ": " << error << std::endl;
            ++failures;
            continue;
        }
        print (*plugin, bundle);
        std::cout << std::endl;
    }
    // Every bundle is tried; the exit code is 1 if any of them failed.
    return failures == 0 ? 0 : 1;
}
