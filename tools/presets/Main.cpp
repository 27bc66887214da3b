/*
 * Writes every factory preset into the one folder given as the only argument, resolving a relative
 * folder against the working directory. It exits 2 on wrong usage, exits 1 with the writer's
 * message on failure, and exits 0 after printing how many presets it wrote.
 */
#include "tools/presets/FactoryPresets.h"

#include <juce_events/juce_events.h>

#include <cstdio>

// vantrel-presets FOLDER: writes the factory presets into FOLDER (factory-presets/ in the checkout).
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs ("usage: vantrel-presets FOLDER\nWrites the factory presets below FOLDER.\n", stderr);
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto error = FactoryPresets::writeAll (folder);
    if (error.isNotEmpty())
    {
        std::fprintf (stderr, "vantrel-presets: %s\n", error.toRawUTF8());
        return 1;
    }
    std::printf ("vantrel-presets: %d presets in %s\n", (int)FactoryPresets::entries().size(), folder.getFullPathName().toRawUTF8());
    return 0;
}
