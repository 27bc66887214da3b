#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"
#include "tests/host/HostState.h"

namespace
{
// A bank whose every level reads `text`, written by the processor and edited as a file would be.
juce::MemoryBlock bankWithLevel (const juce::String& text)
{
    juce::XmlElement document (PatchDocument::rootTag);
    VantrelTR8140AudioProcessor().writePatch (document, false);
    for (auto* preset : document.getChildByName ("Properties")->getChildIterator())
        for (auto* channel : preset->getChildIterator())
            for (auto* value : channel->getChildIterator())
                if (PatchDocument::parameterIndexOf (*value) == ParameterTable::level)
                {
                    value->deleteAllTextElements();
                    value->addTextElement (text);
                }
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (document, chunk);
    return chunk;
}

float peakOfNoise (juce::AudioPluginInstance& plugin, const std::function<void()>& set = {})
{
    juce::AudioBuffer<float> audio (2, 24000);
    juce::Random random (3);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    HostFixture::process (plugin, audio, 48000.0, 512, set);
    return std::max (audio.getMagnitude (0, 0, audio.getNumSamples()), audio.getMagnitude (1, 0, audio.getNumSamples()));
}

// The host's own state (VST3 component state, LV2 state string) and a host setting the
// parameter (VST3 edit, LV2 port) end in the same clamped value.
TEST_P (EachFormat, OutOfRangeStoredAndSentValuesAreClampedThroughTheBuiltPlugIn)
{
    // A VST3 value set before preparing is where the plug-in starts; an LV2 one is set after
    // preparing (see HostFixture::process) and, set before the first block, is its start too.
    const auto peakWithLevel = [&] (juce::AudioPluginInstance& plugin, float level)
    {
        const auto set = [&] { HostFixture::findParameter (plugin, "level")->setValue (level); };
        if (GetParam() == "LV2")
            return peakOfNoise (plugin, set);
        set();
        return peakOfNoise (plugin);
    };
    auto reference = HostFixture::load (GetParam());
    ASSERT_NE (reference, nullptr);
    const auto loudest = peakWithLevel (*reference, 1.0f);

    for (const char* text : { "1000", "1e30", "-5", "nan" })
    {
        SCOPED_TRACE (text);
        auto plugin = HostFixture::load (GetParam());
        ASSERT_NE (plugin, nullptr);
        const auto state = HostState::wrap (*plugin, GetParam(), bankWithLevel (text));
        plugin->setStateInformation (state.getData(), (int)state.getSize());
        const auto peak = peakOfNoise (*plugin);
        EXPECT_LE (HostFixture::findParameter (*plugin, "level")->getValue(), 1.0f);
        EXPECT_LE (peak, loudest * 1.0001f);
    }

    for (const float sent : { 4.2f, 1.0e30f })
    {
        auto plugin = HostFixture::load (GetParam());
        ASSERT_NE (plugin, nullptr);
        EXPECT_LE (peakWithLevel (*plugin, sent), loudest * 1.0001f) << sent;
    }
}
} // namespace
