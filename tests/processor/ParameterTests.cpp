/*
 * Checks the six parameters as a host sees them: IDs, shown names, step counts, defaults and
 * texts, how out-of-range indices and values are handled, how the type value maps to a model
 * index, and how texts parse back. Most tests use a fresh processor and drive it through both the
 * index-based setParameter and getParameter calls and the parameter objects from getParameters(),
 * expecting the two views to agree. The ParameterTable helpers text, legalValue, modelIndexForType
 * and valueForText are the reference for the processor's answers. A fresh instance's program list
 * is also checked against the table that writes the factory presets.
 */
#include "processor/FactoryPrograms.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One text check: the parameter index, the raw value given, and the text the parameter object must
// show for that raw value.
struct TextCase
{
    int index;
    float value;
    const char* text;
};

const TextCase textCases[] = {
    { 0, 1.0f, "On" },   { 0, 0.0f, "Off" },   { 0, 0.3f, "On" },     { 2, 0.0f, "Off" },   { 2, 1.0f, "On" },
    { 1, 0.0f, "VCA" },  { 1, -0.2f, "VCA" },  { 1, 0.5f, "FET" },    { 1, 0.01f, "FET" },  { 1, 0.51f, "Opto" },
    { 1, 1.0f, "Opto" }, { 3, 0.2f, "2.00" },  { 4, 0.5f, "5.00" },   { 5, 1.0f, "10.00" }, { 5, 0.0f, "0.00" },
    { 3, 0.1235f, "1.24" }, { 3, 0.0005f, "0.01" }, { 3, -0.25f, "-2.50" }, { 4, 1.5f, "15.00" },
};

TEST (Parameters, TextsFollowTheFixedPointAndTypeRules)
{
    VantrelTR8140AudioProcessor processor;
    for (const auto& c : textCases)
    {
        // Values outside 0 to 1 are only ever texts: the processor stores them legal.
        processor.setParameter (c.index, c.value);
        // The processor's own text follows the stored legal value, while getText below formats the
        // raw value, which is why out-of-range entries still expect their unclamped text.
        EXPECT_EQ (processor.getParameterText (c.index), ParameterTable::text (c.index, ParameterTable::legalValue (c.index, c.value)));
        EXPECT_EQ (processor.getParameters()[c.index]->getText (c.value, 1024), juce::String (c.text)) << c.index << " " << c.value;
    }
}

TEST (Parameters, FreshInstanceReportsNamesDefaultsAndTexts)
{
    VantrelTR8140AudioProcessor processor;
    const char* names[] = { "onBypass", "compressorType", "linkOn", "compressor", "release", "level" };
    // What hosts show; the IDs above stay what saved sessions and automation refer to.
    const char* shownNames[] = { "On", "Type", "Link", "Compressor", "Release", "Level" };
    // 2 marks a switch, 3 the type and 0 a continuous control; whether a parameter is discrete or
    // boolean is derived from this count below.
    const int steps[] = { 2, 3, 2, 0, 0, 0 };
    const float defaults[] = { 1.0f, 0.0f, 0.0f, 0.2f, 0.5f, 0.5f };
    // Continuous texts read ten times the value, so 0.2 gives 2.00 and 0.5 gives 5.00.
    const char* texts[] = { "On", "VCA", "Off", "2.00", "5.00", "5.00" };

    ASSERT_EQ (processor.getParameters().size(), 6);
    for (int i = 0; i < 6; ++i)
    {
        // The parameters come in index order, and each must carry an ID, which is compared with
        // names.
        auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->paramID, juce::String (names[i]));
        EXPECT_EQ (parameter->getName (100), juce::String (shownNames[i]));
        EXPECT_EQ (parameter->isDiscrete(), steps[i] > 0);
        EXPECT_EQ (parameter->isBoolean(), steps[i] == 2);
        if (steps[i] > 0)
        {
            EXPECT_EQ (parameter->getNumSteps(), steps[i]);
        }
        // getParameterName reports the ID, not the shown name.
        EXPECT_EQ (processor.getParameterName (i), juce::String (names[i]));
        EXPECT_FLOAT_EQ (processor.getParameter (i), defaults[i]);
        EXPECT_FLOAT_EQ (processor.getParameterDefaultValue (i), defaults[i]);
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), defaults[i]);
        EXPECT_EQ (processor.getParameterText (i), juce::String (texts[i]));
        EXPECT_TRUE (parameter->isAutomatable());
    }

    // The factory sounds from the table that writes the factory presets, then "Init".
    EXPECT_EQ (processor.getNumPrograms(), 12);
    const auto& factory = FactoryPrograms::entries();
    // The factory entries fill the front slots and any slot past them expects Init; the program
    // name is the entry's path with its folder and extension stripped, so a path ending in Funk
    // Snap.vtrp gives Funk Snap.
    for (int p = 0; p < 12; ++p)
    {
        const auto entry = (size_t) p < factory.size() ? &factory[(size_t) p] : nullptr;
        const auto expectedPath = entry != nullptr ? FactoryPrograms::presetPathOf (*entry) : juce::String ("Init.vtrp");
        const auto expectedName = juce::String (entry != nullptr ? entry->path : "Init.vtrp").fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false);
        EXPECT_EQ (processor.getProgramName (p), expectedName) << p;
        EXPECT_EQ (processor.getProgramSlot (p).presetPath[1], expectedPath) << p;
        if (entry != nullptr)
        {
            // Channel 1 of each factory slot must carry that entry's type value.
            EXPECT_EQ (processor.getProgramSlot (p).channelValues[1][ParameterTable::compressorType].load(), entry->type) << p;
        }
    }
    EXPECT_EQ (processor.getProgramName (5), "Funk Snap");
    EXPECT_EQ (processor.getProgramSlot (5).presetPath[0], "FET\\Funk Snap.vtrp");
    EXPECT_EQ (processor.getName(), "Vantrel TR8140");
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST (Parameters, OutOfRangeIndicesChangeNothing)
{
    VantrelTR8140AudioProcessor processor;
    // Cleared first, so a write caused by any bad index would show in the check after the loop.
    processor.parametersChanged = false;
    // -1 is below the range, 6 is one past the last of the six parameters and 100 is far past.
    for (int index : { -1, 6, 100 })
    {
        processor.setParameter (index, 0.7f);
        // A read at a bad index returns 0 and an empty name rather than a neighbouring parameter.
        EXPECT_EQ (processor.getParameter (index), 0.0f);
        EXPECT_EQ (processor.getParameterName (index), "");
        EXPECT_EQ (processor.getParameterDefaultValue (index), 0.0f);
    }
    EXPECT_FALSE (processor.parametersChanged.load());
    // No parameter in range moved from its default.
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (processor.getParameter (i), processor.getParameterDefaultValue (i));
}

TEST (Parameters, ValuesAreStoredClampedInBothPlaces)
{
    VantrelTR8140AudioProcessor processor;
    // getParameter and getCurrentValue read the two stores that must agree.
    processor.setParameter (4, 0.4f);
    EXPECT_FLOAT_EQ (processor.getParameter (4), 0.4f);
    EXPECT_FLOAT_EQ (processor.getCurrentValue (4), 0.4f);
    EXPECT_TRUE (processor.parametersChanged.load());
    // 1.4 on the type is clamped to 1.0, Opto, in both stores.
    processor.setParameter (1, 1.4f);
    EXPECT_EQ (processor.getParameter (1), 1.0f);
    EXPECT_EQ (processor.getCurrentValue (1), 1.0f);

    // The parameter object writes through to the processor's store.
    processor.getParameters()[3]->setValueNotifyingHost (0.75f);
    EXPECT_FLOAT_EQ (processor.getParameter (3), 0.75f);
    EXPECT_FLOAT_EQ (processor.getCurrentValue (3), 0.75f);
}

TEST (Parameters, ModelIndexFollowsTheTypeRule)
{
    // Values at or below 0 give 0, VCA; above 0 up to 0.5 give 1, FET; above 0.5 up to 1 give 2,
    // Opto. 1.4 gives 3, so this function does not clamp by itself.
    const std::pair<float, int> cases[] = { { 0.0f, 0 }, { 0.0001f, 1 }, { 0.25f, 1 }, { 0.5f, 1 },
                                            { 0.51f, 2 }, { 1.0f, 2 },    { 1.4f, 3 },  { -0.4f, 0 } };
    for (auto [value, index] : cases)
        EXPECT_EQ (ParameterTable::modelIndexForType (value), index) << value;
}

TEST (Parameters, TextsParseBack)
{
    // Type names map to 0, 0.5 and 1, Off and On map to 0 and 1, and numbers are divided by ten,
    // so 2.50 gives 0.25.
    const TextCase cases[] = { { 1, 0.0f, "VCA" }, { 1, 0.5f, "FET" }, { 1, 1.0f, "Opto" }, { 0, 0.0f, "Off" },
                               { 2, 1.0f, "On" },  { 3, 0.25f, "2.50" }, { 5, 1.0f, "10.00" } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (ParameterTable::valueForText (c.index, c.text), c.value) << c.text;
}
} // namespace

// A switch or the type set between its steps holds the nearest step, so a host's on/off or type
// reading, the sound and the stored document agree; the stored document reads back the same.
TEST (Parameters, SteppedValuesHoldTheNearestStep)
{
    // sent is what a host writes through the parameter object, held is the step the processor
    // keeps, and text is what it reports afterwards.
    struct StepCase
    {
        int index;
        float sent, held;
        const char* text;
    };
    // Switches round at 0.5, so 0.465 holds Off and 0.5 holds On; the type snaps to the nearest of
    // 0, 0.5 and 1, so 0.3 and 0.74 hold FET and 0.2 holds VCA.
    const StepCase cases[] = {
        { ParameterTable::onBypass, 0.0485f, 0.0f, "Off" },   { ParameterTable::onBypass, 0.465f, 0.0f, "Off" },
        { ParameterTable::onBypass, 0.5f, 1.0f, "On" },       { ParameterTable::linkOn, 0.7f, 1.0f, "On" },
        { ParameterTable::linkOn, 0.2f, 0.0f, "Off" },        { ParameterTable::compressorType, 0.3f, 0.5f, "FET" },
        { ParameterTable::compressorType, 0.2f, 0.0f, "VCA" }, { ParameterTable::compressorType, 0.74f, 0.5f, "FET" },
        { ParameterTable::compressorType, 0.8f, 1.0f, "Opto" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.index) + " " + juce::String (c.sent));
        VantrelTR8140AudioProcessor processor;
        processor.getParameters()[c.index]->setValueNotifyingHost (c.sent);
        EXPECT_EQ (processor.getParameters()[c.index]->getValue(), c.held);
        EXPECT_EQ (processor.getCurrentValue (c.index), c.held);
        EXPECT_EQ (processor.getParameterText (c.index), juce::String (c.text));

        // A round trip through host state must keep the held step, not the sent value.
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        VantrelTR8140AudioProcessor restored;
        restored.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (restored.getCurrentValue (c.index), c.held);
    }
    EXPECT_EQ (ParameterTable::modelIndexForType (ParameterTable::legalValue (ParameterTable::compressorType, 0.3f)), ParameterTable::fet);
}
