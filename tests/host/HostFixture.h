#pragma once

#include "processor/ParameterTable.h"
#include "tools/hosting/PluginHosting.h"

#include <gtest/gtest.h>

#include <functional>

// The built bundles, loaded through JUCE's hosting code. Parameterised tests run once per format.
namespace HostFixture
{
inline juce::File vst3Bundle() { return juce::File (VANTREL_VST3_PATH); }
inline juce::File lv2Bundle() { return juce::File (VANTREL_LV2_PATH); }

inline juce::File bundleFor (const std::string& format) { return format == "VST3" ? vst3Bundle() : lv2Bundle(); }

inline juce::AudioPluginFormatManager& formats()
{
    static juce::AudioPluginFormatManager manager;
    if (manager.getNumFormats() == 0)
        PluginHosting::addFormats (manager);
    return manager;
}

inline std::unique_ptr<juce::AudioPluginInstance> load (const std::string& format, double rate = 48000.0, int block = 512)
{
    juce::String error;
    auto plugin = PluginHosting::load (formats(), bundleFor (format), rate, block, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

// By parameter ID ("compressor"): hosts show other names. A VST3 host knows a parameter by its
// index, an LV2 host by its property URI, which ends in the ID.
inline juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    int index = -1;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (id == ParameterTable::name (i))
            index = i;
    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
        {
            const auto hostId = hosted->getParameterID();
            if (hostId == juce::String (index) || hostId == id
                || (hostId.endsWith (id) && ! juce::CharacterFunctions::isLetterOrDigit (hostId[hostId.length() - id.length() - 1])))
                return parameter;
        }
    return nullptr;
}

inline juce::AudioProcessorParameter* parameterAt (juce::AudioPluginInstance& plugin, int index)
{
    return findParameter (plugin, ParameterTable::name (index));
}

// Prepares, runs the given stereo buffer in place in blocks, releases.
// Prepares, calls set (the host's edits), then runs the blocks. JUCE's LV2 host re-creates the
// plug-in in prepareToPlay from the ports it saves, and a parameter set since its last block
// reaches the port only with the next block, so a value meant to reach an LV2 plug-in is set
// after preparing.
inline void process (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, double rate, int block,
                     const std::function<void()>& set = {})
{
    plugin.setRateAndBufferSizeDetails (rate, block);
    plugin.prepareToPlay (rate, block);
    if (set)
        set();
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += block)
    {
        const auto n = std::min (block, audio.getNumSamples() - start);
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
        plugin.processBlock (view, midi);
    }
    plugin.releaseResources();
}
} // namespace HostFixture

class EachFormat : public ::testing::TestWithParam<std::string>
{
};
