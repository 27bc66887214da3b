#include "tests/host/HostState.h"
#include "tests/processor/ProcessorSnapshot.h"

namespace
{
using HostFixture::findParameter;

const char* const parameterNames[] = { "onBypass", "compressorType", "linkOn", "compressor", "release", "level" };

// Hosts learn a restored plug-in's values from its next run (LV2 sends them as patch messages).
void runOneBlock (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> silence (2, 256);
    silence.clear();
    HostFixture::process (plugin, silence, 48000.0, 256);
}

// A bank whose twelve programs, both channels and preset paths all differ, program 7 current on
// channel B, written by the processor itself.
struct DistinctBank
{
    VantrelTR8140AudioProcessor source;
    juce::MemoryBlock chunk;

    DistinctBank()
    {
        fillDistinctPrograms (source);
        source.getProgramSlot (7).activeChannel = 1;
        source.getProgramSlot (2).presetPath[1] = "/elsewhere/Full Path.vtrp";
        source.setCurrentProgram (7);
        source.getStateInformation (chunk);
    }
};

TEST_P (EachFormat, BankStateRoundTripsThroughTheBuiltPlugIn)
{
    DistinctBank bank;
    const ProcessorSnapshot expected (bank.source);

    auto plugin = HostFixture::load (GetParam());
    ASSERT_NE (plugin, nullptr);
    const auto state = HostState::wrap (*plugin, GetParam(), bank.chunk);
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    runOneBlock (*plugin);

    // A VST3 host reads the values back from the plug-in; an LV2 host's values are its own ports,
    // which the plug-in's UI updates when it is open (Lv2PortTests).
    if (GetParam() == "VST3")
    {
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR (findParameter (*plugin, parameterNames[i])->getValue(), expected.live[(size_t) i], 1e-6f) << parameterNames[i];
        EXPECT_EQ (plugin->getCurrentProgram(), 7);
    }

    // What the plug-in saves again restores every program, channel and preset path.
    const auto saved = HostState::unwrap (*plugin, GetParam());
    ASSERT_GT (saved.getSize(), 0u);
    VantrelTR8140AudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (ProcessorSnapshot (restored) == expected);
    EXPECT_EQ (restored.getCurrentPresetPath(), "Bank 7\\Channel 1.vtrp");
}

TEST_P (EachFormat, DamagedChunksChangeNothing)
{
    DistinctBank bank;
    auto plugin = HostFixture::load (GetParam());
    ASSERT_NE (plugin, nullptr);
    const auto state = HostState::wrap (*plugin, GetParam(), bank.chunk);
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    const auto before = HostState::unwrap (*plugin, GetParam());
    ASSERT_GT (before.getSize(), 0u);

    juce::Random random (5);
    for (int n = 0; n < 40; ++n)
    {
        juce::MemoryBlock bad;
        if (n % 2 == 0)
        {
            bad.setSize ((size_t) random.nextInt (400) + 1);
            random.fillBitsRandomly (bad.getData(), bad.getSize());
        }
        else
        {
            bad.append (bank.chunk.getData(), (size_t) random.nextInt ((int) bank.chunk.getSize() - 1));
        }
        const auto damaged = HostState::wrap (*plugin, GetParam(), bad);
        plugin->setStateInformation (damaged.getData(), (int) damaged.getSize());
        ASSERT_EQ (HostState::unwrap (*plugin, GetParam()), before) << "chunk " << n << " of " << bad.getSize() << " bytes changed the state";
    }
}
} // namespace
