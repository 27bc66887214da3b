#include "tests/badinput/HostedValues.h"

// Hosts hand over blocks longer than the size they prepared for (offline bounces do). Each
// format must process any block up to 65536 samples after any preparation, and sound exactly
// as it does in blocks of the prepared size.
namespace
{
struct LongBlocks
{
    int prepared;
    std::vector<int> blocks;
};

class LongBlock : public ::testing::TestWithParam<std::tuple<std::string, LongBlocks>>
{
};

juce::AudioBuffer<float> render (const std::string& format, int prepared, const std::vector<int>& blocks, const juce::AudioBuffer<float>& input)
{
    auto plugin = HostFixture::load (format, 48000.0, prepared);
    juce::AudioBuffer<float> audio (input);
    if (plugin == nullptr)
        return audio;
    // Heavy compression on the default type: every sample depends on the state before it.
    HostFixture::parameterAt (*plugin, 3)->setValue (0.9f);
    HostFixture::parameterAt (*plugin, 4)->setValue (0.2f);
    plugin->setRateAndBufferSizeDetails (48000.0, prepared);
    plugin->prepareToPlay (48000.0, prepared);
    juce::MidiBuffer midi;
    size_t next = 0;
    for (int start = 0; start < audio.getNumSamples();)
    {
        const auto n = std::min (blocks[next++ % blocks.size()], audio.getNumSamples() - start);
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, start, n);
        plugin->processBlock (view, midi);
        start += n;
    }
    plugin->releaseResources();
    return audio;
}

TEST_P (LongBlock, SoundsAsInPreparedBlocks)
{
    const auto& [format, sizes] = GetParam();
    const auto input = HostedValues::testPhrase (1 + 333 + 1024 + 4096 + 16384 + 65536 + 700);
    const auto expected = render (format, sizes.prepared, { sizes.prepared }, input);
    const auto actual = render (format, sizes.prepared, sizes.blocks, input);

    ASSERT_LT (HostedValues::peakOf (actual), 16.0f);
    float worst = 0.0f;
    int worstAt = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            if (const auto d = std::abs (actual.getSample (c, i) - expected.getSample (c, i)); d > worst)
            {
                worst = d;
                worstAt = i;
            }
    EXPECT_LT (worst, 1e-5f) << "at sample " << worstAt;
}

INSTANTIATE_TEST_SUITE_P (Built, LongBlock,
                          ::testing::Combine (::testing::Values ("VST3", "LV2"),
                                              ::testing::Values (LongBlocks { 512, { 1, 333, 1024, 4096, 16384, 65536 } },
                                                                 LongBlocks { 64, { 65536, 1, 16384, 4096 } })));
} // namespace
