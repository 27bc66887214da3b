#include "processor/PluginProcessor.h"
#include "tests/badinput/HostedValues.h"
#include "tests/badinput/NestedMarkup.h"
#include "tests/host/HostState.h"

// A damaged project must never take the host down: each format is handed the state it saved,
// cut at every length, with single bits flipped, behind the VST 2 bank headers the VST3 reader
// recognises, and as plain random bytes. The plug-in survives each, keeps its settings when the
// damage leaves nothing readable, and never holds a value outside 0..1.
namespace
{
juce::MemoryBlock bytesOf (const char* magic, const juce::MemoryBlock& tail)
{
    juce::MemoryBlock block (magic, 4);
    block.append (tail.getData(), tail.getSize());
    return block;
}

juce::MemoryBlock randomBytes (juce::Random& random, size_t size)
{
    juce::MemoryBlock block (size);
    random.fillBitsRandomly (block.getData(), size);
    return block;
}

// The bytes the format's own state reader is handed: the VST3 component state, or our chunk
// inside the LV2 state document.
juce::MemoryBlock savedBytes (juce::AudioPluginInstance& plugin, const std::string& format)
{
    return format == "VST3" ? HostedValues::vst3ComponentState (plugin) : HostState::unwrap (plugin, format);
}

void load (juce::AudioPluginInstance& plugin, const std::string& format, const juce::MemoryBlock& bytes)
{
    const auto state = format == "VST3" ? HostedValues::wrapVst3ComponentState (bytes) : HostState::wrap (plugin, format, bytes);
    plugin.setStateInformation (state.getData(), (int) state.getSize());
}

class DamagedState : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        plugin = HostFixture::load (GetParam());
        ASSERT_NE (plugin, nullptr);
        VantrelTR8140AudioProcessor source;
        HostedValues::setDistinctValues (source);
        juce::MemoryBlock chunk;
        source.getStateInformation (chunk);
        const auto state = HostState::wrap (*plugin, GetParam(), chunk);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        valid = savedBytes (*plugin, GetParam());
        ASSERT_GT (valid.getSize(), 16u);
        before = HostedValues::valuesOf (*plugin);
    }

    // Loads each block; expectUnchanged: the settings must stay exactly as they were.
    void loadEach (const std::vector<juce::MemoryBlock>& blocks, const char* what, bool expectUnchanged)
    {
        for (size_t n = 0; n < blocks.size(); ++n)
        {
            load (*plugin, GetParam(), blocks[n]);
            const auto after = HostedValues::valuesOf (*plugin);
            ASSERT_TRUE (HostedValues::allInRange (after)) << what << " " << n << " (" << blocks[n].getSize() << " bytes)";
            if (expectUnchanged)
                ASSERT_EQ (after, before) << what << " " << n << " (" << blocks[n].getSize() << " bytes) changed the settings";
            else if (after != before)
                load (*plugin, GetParam(), valid);
        }
        ASSERT_TRUE (HostedValues::processesFiniteAndBounded (*plugin)) << what;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::MemoryBlock valid;
    std::array<float, 6> before {};
};

TEST_P (DamagedState, CutAtEveryLength)
{
    std::vector<juce::MemoryBlock> blocks;
    for (size_t length = 0; length < valid.getSize(); ++length)
        blocks.emplace_back (valid.getData(), length);
    loadEach (blocks, "cut", true);
}

TEST_P (DamagedState, SingleBitFlips)
{
    juce::Random random (11);
    std::vector<juce::MemoryBlock> blocks;
    for (int n = 0; n < 2000; ++n)
    {
        auto block = valid;
        // The first bytes hold the headers and sizes every reader trusts most: flip those densely.
        const auto byte = n < 512 ? (size_t) (n / 8) : (size_t) random.nextInt ((int) valid.getSize());
        static_cast<juce::uint8*> (block.getData())[byte % block.getSize()] ^= (juce::uint8) (1u << (n % 8));
        blocks.push_back (block);
    }
    // A flipped digit may still read as another valid setting; it must stay in range.
    loadEach (blocks, "flip", false);
}

TEST_P (DamagedState, BankHeadersFollowedByGarbage)
{
    juce::Random random (12);
    std::vector<juce::MemoryBlock> blocks;
    for (auto* magic : { "VstW", "CcnK", "FBCh", "VST3" })
        for (size_t size : { 0, 1, 4, 8, 11, 12, 20, 60, 159, 160, 161, 200, 1000, 4096, 70000 })
            for (int n = 0; n < 6; ++n)
                blocks.push_back (bytesOf (magic, randomBytes (random, size)));

    // Headers whose size fields claim far more than there is, or run negative.
    for (juce::uint32 claimed : { 0u, 1u, 159u, 0x7fffffffu, 0x80000000u, 0xffffffffu })
    {
        auto vstW = bytesOf ("VstW", randomBytes (random, 200));
        const auto bigEndian = juce::ByteOrder::swapIfLittleEndian (claimed);
        std::memcpy (vstW.begin() + 4, &bigEndian, 4);
        blocks.push_back (vstW);

        auto bank = valid;
        if (bank.getSize() > 200 && std::memcmp (bank.begin(), "VstW", 4) == 0)
        {
            // The chunk size field of the bank behind the 16-byte VstW header.
            std::memcpy (bank.begin() + 16 + 156, &bigEndian, 4);
            blocks.push_back (bank);
        }
    }
    loadEach (blocks, "header", true);
}

TEST_P (DamagedState, RandomBytesUpToOneMegabyte)
{
    juce::Random random (13);
    std::vector<juce::MemoryBlock> blocks;
    for (size_t size : { 1, 3, 4, 7, 8, 31, 64, 1000, 65536, 1 << 20 })
        blocks.push_back (randomBytes (random, size));
    loadEach (blocks, "random", true);
}

// JUCE's XML parser recurses once per element, so a document nested deep enough overflows the
// host's stack however it opens its elements; the plug-in must refuse it before parsing. The
// program-state call reaches the LV2's state reader too (JUCE's VST3 host ignores it).
TEST_P (DamagedState, MarkupNestedPastTheStackIsRefused)
{
    // Program 0, channel 0 of a bank, as a host state holds it.
    const std::string level = "<Preset preset=\"0\" activeChannel=\"0\"><Channel channel=\"0\" presetPath=\"\">"
                              "<Value property=\"level\" type=\"number\">0.25000</Value></Channel></Preset>";
    // What the plug-in saves after the state call, and after the program-state call.
    const auto loadBoth = [this] (const std::string& document)
    {
        const auto chunk = NestedMarkup::hostChunk (document);
        load (*plugin, GetParam(), chunk);
        const auto afterState = savedBytes (*plugin, GetParam());
        load (*plugin, GetParam(), valid);
        const auto state
            = GetParam() == "VST3" ? HostedValues::wrapVst3ComponentState (chunk) : HostState::wrap (*plugin, GetParam(), chunk);
        plugin->setCurrentProgramStateInformation (state.getData(), (int)state.getSize());
        const auto afterProgram = savedBytes (*plugin, GetParam());
        load (*plugin, GetParam(), valid);
        return std::pair { afterState, afterProgram };
    };

    for (const auto& opening : NestedMarkup::openings)
    {
        SCOPED_TRACE (opening.description);
        // Nested as deep as the plug-in reads, the same document loads and changes what it saves.
        const auto [shallowState, shallowProgram] = loadBoth (NestedMarkup::nestedPatch (opening, 30, level));
        EXPECT_NE (shallowState, valid);
        EXPECT_EQ (shallowProgram != valid, GetParam() == "LV2");

        const auto [deepState, deepProgram] = loadBoth (NestedMarkup::nestedPatch (opening, NestedMarkup::deepCount, level));
        EXPECT_EQ (deepState, valid);
        EXPECT_EQ (deepProgram, valid);
        EXPECT_EQ (HostedValues::valuesOf (*plugin), before);
    }
    EXPECT_TRUE (HostedValues::processesFiniteAndBounded (*plugin));
}

INSTANTIATE_TEST_SUITE_P (Built, DamagedState, ::testing::Values ("VST3", "LV2"));
} // namespace
