#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"
#include "tests/badinput/NestedMarkup.h"
#include "tests/badinput/StoredLevelText.h"
#include "tests/clap/ClapFixture.h"

#include <functional>

// The CLAP state is the processor's own state bytes, read through whatever stream a host gives.
// A damaged project never takes the host down: it is refused and changes nothing, and a stored
// value out of range arrives clamped.
namespace
{
using namespace ClapFixture;

Bytes bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const unsigned char*> (block.getData());
    return Bytes (data, data + block.getSize());
}

// The state the processor itself writes with the given values.
Bytes processorState (const Values& values)
{
    VantrelTR8140AudioProcessor processor;
    for (int i = 0; i < numParameters; ++i)
        processor.setParameter (i, (float)(values[(size_t)i] / ParameterTable::displayMaximum (i)));
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return bytesOf (state);
}

TEST (ClapState, RoundTripsTheProcessorsBytes)
{
    VANTREL_NEW_INSTANCE (source);
    setByFlush (source, distinct);
    const auto saved = save (source);
    EXPECT_EQ (saved, processorState (distinct));

    VANTREL_NEW_INSTANCE (restored);
    EXPECT_TRUE (load (restored, saved));
    EXPECT_TRUE (valuesNear (valuesOf (restored), distinct));
    EXPECT_EQ (save (restored), saved);
}

// Streams that move one byte per call, as some hosts' do: the plug-in loops until done.
TEST (ClapState, OneBytePerCall)
{
    VANTREL_NEW_INSTANCE (source);
    setByFlush (source, distinct);
    const auto whole = save (source);
    EXPECT_EQ (save (source, 1), whole);

    VANTREL_NEW_INSTANCE (restored);
    EXPECT_TRUE (load (restored, whole, 1));
    EXPECT_TRUE (valuesNear (valuesOf (restored), distinct));
}

TEST (ClapState, FailingStreamsAreReported)
{
    VANTREL_NEW_INSTANCE (instance);
    setByFlush (instance, distinct);
    OutStream refusing (UINT64_MAX, true);
    EXPECT_FALSE (instance.state()->save (instance.plugin, refusing.stream()));
    InStream broken ({}, UINT64_MAX, true);
    EXPECT_FALSE (instance.state()->load (instance.plugin, broken.stream()));
    EXPECT_TRUE (valuesNear (valuesOf (instance), distinct));
}

// A host loads a project while the plug-in plays; the next blocks play the loaded values.
TEST (ClapState, LoadWhileActive)
{
    VANTREL_NEW_INSTANCE (instance);
    ASSERT_TRUE (instance.activate (48000.0, 1, 512));
    EXPECT_TRUE (load (instance, processorState (distinct)));
    EXPECT_TRUE (valuesNear (valuesOf (instance), distinct));
    instance.deactivate();
    EXPECT_TRUE (processesFiniteAndBounded (instance));
    EXPECT_TRUE (valuesNear (valuesOf (instance), distinct));
}

class ClapDamagedState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (instance.plugin, nullptr) << Module::shared().error();
        setByFlush (instance, distinct);
        valid = save (instance);
        ASSERT_GT (valid.size(), 16u);
    }

    // Each block leaves the settings exactly as they were.
    void loadEachChangesNothing (const std::vector<Bytes>& blocks, const char* what)
    {
        for (size_t n = 0; n < blocks.size(); ++n)
        {
            load (instance, blocks[n]);
            ASSERT_TRUE (valuesNear (valuesOf (instance), distinct, 0.0)) << what << " " << n << " (" << blocks[n].size() << " bytes)";
        }
        ASSERT_TRUE (processesFiniteAndBounded (instance)) << what;
    }

    Instance instance { pluginId };
    Bytes valid;
};

TEST_F (ClapDamagedState, EmptyIsRefused)
{
    EXPECT_FALSE (load (instance, {}));
    loadEachChangesNothing ({ {} }, "empty");
}

TEST_F (ClapDamagedState, CutAtEveryLength)
{
    std::vector<Bytes> blocks;
    for (size_t length = 1; length < valid.size(); ++length)
        blocks.emplace_back (valid.begin(), valid.begin() + (ptrdiff_t)length);
    loadEachChangesNothing (blocks, "cut");
}

TEST_F (ClapDamagedState, RandomBytesUpToOneMegabyte)
{
    juce::Random random (13);
    std::vector<Bytes> blocks;
    for (size_t size : { 1, 3, 4, 7, 8, 31, 64, 1000, 65536, 1 << 20 })
    {
        Bytes block (size);
        random.fillBitsRandomly (block.data(), block.size());
        blocks.push_back (block);
    }
    loadEachChangesNothing (blocks, "random");
}

// JUCE's XML parser recurses once per element: nesting deep enough would overflow the host's stack,
// so the plug-in refuses such a document before parsing. Nested shallowly, the same document loads.
TEST_F (ClapDamagedState, MarkupNestedPastTheStackIsRefused)
{
    const std::string level = "<Preset preset=\"0\" activeChannel=\"0\"><Channel channel=\"0\" presetPath=\"\">"
                              "<Value property=\"level\" type=\"number\">0.25000</Value></Channel></Preset>";
    for (const auto& opening : NestedMarkup::openings)
    {
        SCOPED_TRACE (opening.description);
        const auto deep = NestedMarkup::hostChunk (NestedMarkup::nestedPatch (opening, NestedMarkup::deepCount, level));
        loadEachChangesNothing ({ bytesOf (deep) }, "deep");

        const auto shallow = NestedMarkup::hostChunk (NestedMarkup::nestedPatch (opening, 30, level));
        EXPECT_TRUE (load (instance, bytesOf (shallow)));
        double value = 0.0;
        EXPECT_TRUE (valueOf (instance, Param::level, value));
        EXPECT_NEAR (value, 2.5, 1e-6);
        ASSERT_TRUE (load (instance, valid));
    }
}

// The processor's own bank with every stored level replaced by the given text.
Bytes bankWithLevel (const juce::String& levelText)
{
    const auto state = processorState (distinct);
    const auto bank = withStoredLevelText (state.data(), state.size(), levelText);
    EXPECT_GT (bank.getSize(), 0u);
    return bytesOf (bank);
}

struct StoredLevel
{
    const char* text;
    double expected; // in the pedal's units
};

class ClapStoredValue : public ::testing::TestWithParam<StoredLevel>
{
};

// A stored level of 1000 plays as the knob's end, never a thousand times louder; the audio equals a
// state that stores the clamped value.
TEST_P (ClapStoredValue, IsClampedWhereItIsLoaded)
{
    const auto& stored = GetParam();
    const auto playAfterLoading = [] (const Bytes& state, double& held)
    {
        Instance instance (pluginId);
        EXPECT_NE (instance.plugin, nullptr);
        EXPECT_TRUE (load (instance, state));
        EXPECT_TRUE (valueOf (instance, Param::level, held));
        std::string error;
        auto audio = render (instance, testPhrase (24000), {}, {}, error);
        EXPECT_EQ (error, "");
        return audio;
    };
    double held = -1.0, referenceHeld = -1.0;
    const auto actual = playAfterLoading (bankWithLevel (stored.text), held);
    const auto expected = playAfterLoading (bankWithLevel (juce::String (stored.expected / 10.0)), referenceHeld);
    EXPECT_NEAR (held, stored.expected, 1e-6);
    EXPECT_NEAR (referenceHeld, stored.expected, 1e-6);
    EXPECT_LT (peakOf (actual), 16.0f);
    EXPECT_EQ (actual.left, expected.left);
    EXPECT_EQ (actual.right, expected.right);
}

INSTANTIATE_TEST_SUITE_P (Stored, ClapStoredValue,
                          ::testing::Values (StoredLevel { "1000", 10.0 }, StoredLevel { "1e30", 10.0 }, StoredLevel { "4.2", 10.0 },
                                             StoredLevel { "-5", 0.0 }, StoredLevel { "nan", 0.0 }, StoredLevel { "inf", 0.0 }));
} // namespace
