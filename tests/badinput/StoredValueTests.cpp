#include "processor/PatchDocument.h"
#include "tests/badinput/HostedValues.h"
#include "tests/badinput/StoredLevelText.h"
#include "tests/host/HostState.h"

// A stored value outside 0..1, from a damaged or hostile project, must reach the audio clamped:
// level 1000 plays as level 1, never a thousand times louder.
namespace
{
struct StoredLevel
{
    const char* text;
    float expected;
};

class StoredValue : public ::testing::TestWithParam<std::tuple<std::string, StoredLevel>>
{
};

// The processor's own bank with every channel's level replaced by the given text.
juce::MemoryBlock bankWithLevel (const juce::String& levelText)
{
    VantrelTR8140AudioProcessor source;
    HostedValues::setDistinctValues (source);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    auto bank = withStoredLevelText (chunk.getData(), chunk.getSize(), levelText);
    EXPECT_GT (bank.getSize(), 0u);
    return bank;
}

// What the plug-in itself holds. An LV2 host's parameter is its own input port, which a restored
// state does not write (the plug-in's UI tells the host when it is open).
float heldLevel (juce::AudioPluginInstance& plugin, const std::string& format)
{
    const auto saved = HostState::unwrap (plugin, format);
    VantrelTR8140AudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    return restored.getCurrentValue (ParameterTable::level);
}

juce::AudioBuffer<float> playAfterLoading (const std::string& format, const juce::MemoryBlock& bank, float& level)
{
    auto plugin = HostFixture::load (format);
    auto audio = HostedValues::testPhrase (24000);
    if (plugin == nullptr)
        return audio;
    const auto state = HostState::wrap (*plugin, format, bank);
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    HostFixture::process (*plugin, audio, 48000.0, 512);
    level = format == "VST3" ? HostFixture::parameterAt (*plugin, 5)->getValue() : heldLevel (*plugin, format);
    return audio;
}

TEST_P (StoredValue, LevelIsClampedWhereItIsLoaded)
{
    const auto& [format, stored] = GetParam();
    float level = -1.0f, referenceLevel = -1.0f;
    const auto actual = playAfterLoading (format, bankWithLevel (stored.text), level);
    const auto expected = playAfterLoading (format, bankWithLevel (juce::String (stored.expected)), referenceLevel);

    EXPECT_EQ (level, stored.expected);
    EXPECT_EQ (referenceLevel, stored.expected);
    EXPECT_LT (HostedValues::peakOf (actual), 16.0f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_NEAR (actual.getSample (c, i), expected.getSample (c, i), 1e-6f) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P (Built, StoredValue,
                          ::testing::Combine (::testing::Values ("VST3", "LV2"),
                                              ::testing::Values (StoredLevel { "1000", 1.0f }, StoredLevel { "1e30", 1.0f },
                                                                 StoredLevel { "4.2", 1.0f }, StoredLevel { "-5", 0.0f },
                                                                 StoredLevel { "nan", 0.0f }, StoredLevel { "inf", 0.0f })));

// A host that sends a value outside 0..1 through the parameter. (An LV2 host's parameter is a port
// in the pedal's units, which JUCE's host clamps before it sends; raw port values out of range are
// sent directly in Lv2PortTests.)
TEST (HostSetsValue, OutsideTheRangeIsClamped)
{
    for (const std::string format : { "VST3" })
        for (const float sent : { 4.2f, 1000.0f, -3.0f })
        {
            auto plugin = HostFixture::load (format);
            ASSERT_NE (plugin, nullptr);
            HostFixture::parameterAt (*plugin, 5)->setValue (sent);
            auto audio = HostedValues::testPhrase (4800);
            HostFixture::process (*plugin, audio, 48000.0, 512);
            // What the plug-in itself holds (a host's own parameter object may echo what it sent).
            const auto level = heldLevel (*plugin, format);
            EXPECT_EQ (level, sent > 1.0f ? 1.0f : 0.0f) << format << " holds " << level << " after " << sent;
            EXPECT_LT (HostedValues::peakOf (audio), 16.0f) << format;
        }
}
} // namespace
