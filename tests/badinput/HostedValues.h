#pragma once

#include "processor/PluginProcessor.h"
#include "tests/host/HostFixture.h"

#include <array>

// Values, states and audio of a hosted instance, addressed by parameter index (the names hosts
// show are not the parameter IDs).
namespace HostedValues
{
inline std::array<float, 6> valuesOf (juce::AudioPluginInstance& plugin)
{
    std::array<float, 6> values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = HostFixture::parameterAt (plugin, (int) i)->getValue();
    return values;
}

inline bool allInRange (const std::array<float, 6>& values)
{
    return std::all_of (values.begin(), values.end(), [] (float v) { return std::isfinite (v) && v >= 0.0f && v <= 1.0f; });
}

// Every value away from its default, FET selected.
inline void setDistinctValues (VantrelTR8140AudioProcessor& processor)
{
    const float values[] = { 1.0f, 0.5f, 1.0f, 0.7f, 0.3f, 0.6f };
    for (int i = 0; i < 6; ++i)
        processor.setParameter (i, values[i]);
}

// The VST3 component state as the plug-in wrote it, and a host document handing it back.
inline juce::MemoryBlock vst3ComponentState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state, component;
    plugin.getStateInformation (state);
    const auto document = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (auto* element = document != nullptr ? document->getChildByName ("IComponent") : nullptr)
        component.fromBase64Encoding (element->getAllSubText());
    return component;
}

inline juce::MemoryBlock wrapVst3ComponentState (const juce::MemoryBlock& component)
{
    juce::XmlElement document ("VST3PluginState");
    document.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (document, state);
    return state;
}

// A loud stereo test phrase: decaying tones and full-scale noise.
inline juce::AudioBuffer<float> testPhrase (int numSamples)
{
    juce::AudioBuffer<float> audio (2, numSamples);
    juce::Random random (3);
    for (int i = 0; i < numSamples; ++i)
        for (int c = 0; c < 2; ++c)
        {
            const auto envelope = std::exp (-0.0005f * (float) (i % 8000));
            auto x = envelope * std::sin (0.031f * (float) i * (1.0f + 0.3f * (float) c));
            if (i % 24000 > 22000)
                x = random.nextFloat() * 2.0f - 1.0f;
            audio.setSample (c, i, x);
        }
    return audio;
}

inline float peakOf (const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto x = audio.getSample (c, i);
            if (! std::isfinite (x))
                return std::numeric_limits<float>::infinity();
            peak = std::max (peak, std::abs (x));
        }
    return peak;
}

// Half a second of the phrase: every sample finite and below +24 dBFS.
inline bool processesFiniteAndBounded (juce::AudioPluginInstance& plugin)
{
    auto audio = testPhrase (24000);
    HostFixture::process (plugin, audio, 48000.0, 512);
    return peakOf (audio) < 16.0f;
}
} // namespace HostedValues
