#include "processor/PluginProcessor.h"
#include "tests/host/HostState.h"

#include <thread>

// A type change lands at the same audio position whether the host plays in real time or renders
// as fast as it can (an offline bounce): a restored state's type with the next block, an
// automated change 50 ms of audio after it.
namespace
{
juce::AudioBuffer<float> renderWithTypeChanges (const std::string& format, bool paced)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256, numBlocks = 190;
    auto plugin = HostFixture::load (format, rate, block);
    juce::AudioBuffer<float> audio (2, block * numBlocks);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, 0.5f * std::sin (0.02f * (float) i * (1.0f + 0.2f * (float) c)) * (float) ((i / 3000) % 2));
    if (plugin == nullptr)
        return audio;

    plugin->setNonRealtime (! paced);
    plugin->setRateAndBufferSizeDetails (rate, block);
    plugin->prepareToPlay (rate, block);

    VantrelTR8140AudioProcessor source;
    source.setParameter (ParameterTable::compressorType, 0.5f);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    const auto state = HostState::wrap (*plugin, format, chunk);
    plugin->setStateInformation (state.getData(), (int) state.getSize());

    juce::MidiBuffer midi;
    for (int b = 0; b < numBlocks; ++b)
    {
        if (b == 100)
            HostFixture::findParameter (*plugin, "compressorType")->setValueNotifyingHost (1.0f);
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, b * block, block);
        plugin->processBlock (view, midi);
        if (paced)
            std::this_thread::sleep_for (std::chrono::microseconds (block * 1000000 / (int) rate));
    }
    plugin->releaseResources();
    return audio;
}

TEST_P (EachFormat, TypeChangesLandAtTheSameAudioPositionOfflineAndInRealTime)
{
    const auto offline = renderWithTypeChanges (GetParam(), false);
    const auto paced = renderWithTypeChanges (GetParam(), true);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < offline.getNumSamples(); ++i)
            ASSERT_EQ (offline.getSample (c, i), paced.getSample (c, i)) << "channel " << c << " sample " << i;
}
} // namespace
