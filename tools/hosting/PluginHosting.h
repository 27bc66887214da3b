#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Loads the built plug-in through JUCE's own hosting code, as a DAW would.
namespace PluginHosting
{
// bundle: the ".vst3" folder, or the ".lv2" folder (its URI is read from the bundle's manifest).
std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormatManager& formats, const juce::File& bundle, double sampleRate,
                                                 int blockSize, juce::String& error);

void addFormats (juce::AudioPluginFormatManager& formats);
juce::String lv2UriOfBundle (const juce::File& bundle);
} // namespace PluginHosting
