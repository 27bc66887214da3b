/*
 * Checks the parameters a host sees: six pedal parameters, whose ids equal their indices, and one
 * program parameter, with their ranges, defaults and flags. It also checks that value_to_text and
 * text_to_value agree both ways, and how values sent as events through process and flush are held,
 * clamped or ignored. Three constant tables drive the tests: expected info, texts and sent values.
 * The last test chooses a program through its parameter and checks the choice waits for a
 * main-thread callback. The next flush then reports the six pedal values and not the choice.
 */
#include "tests/clap/ClapFixture.h"

#include <cstring>

// The six parameters in the pedal's units, their texts as the VST3 shows them, and values set by a
// host through events, in process() and in flush().
namespace
{
using namespace ClapFixture;

// One row of expected info per pedal parameter, in id order.
struct ExpectedInfo
{
    const char* name;
    double minimum, maximum, defaultValue;
    bool stepped;
};

// Indexed by id: the three stepped switches come first, then the three knobs that run from 0 to
// 10.
constexpr ExpectedInfo expectedInfo[numParameters] = {
    { "On", 0.0, 1.0, 1.0, true },           { "Type", 0.0, 2.0, 0.0, true },      { "Link", 0.0, 1.0, 0.0, true },
    { "Compressor", 0.0, 10.0, 2.0, false }, { "Release", 0.0, 10.0, 5.0, false }, { "Level", 0.0, 10.0, 5.0, false },
};

TEST (ClapParameters, InfoMatchesThePedal)
{
    VANTREL_NEW_INSTANCE (instance);
    const auto* params = instance.params();
    // One more than the pedal's parameters, for the program parameter.
    ASSERT_EQ (params->count (instance.plugin), (uint32_t)numParameters + 1);
    for (uint32_t index = 0; index < numParameters; ++index)
    {
        SCOPED_TRACE (expectedInfo[index].name);
        clap_param_info_t info {};
        ASSERT_TRUE (params->get_info (instance.plugin, index, &info));
        EXPECT_EQ (info.id, index);
        EXPECT_STREQ (info.name, expectedInfo[index].name);
        EXPECT_EQ (info.min_value, expectedInfo[index].minimum);
        EXPECT_EQ (info.max_value, expectedInfo[index].maximum);
        // Defaults are compared with a tolerance, while ranges must match exactly.
        EXPECT_NEAR (info.default_value, expectedInfo[index].defaultValue, 1e-6);
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, expectedInfo[index].stepped);
        EXPECT_NE (info.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u);
        // "On" is 1 when the pedal works: a host's bypass switch (1 = bypassed) would invert it.
        EXPECT_EQ (info.flags & (CLAP_PARAM_IS_BYPASS | CLAP_PARAM_IS_READONLY | CLAP_PARAM_IS_HIDDEN), 0u);
    }
    clap_param_info_t info {};
    ASSERT_TRUE (params->get_info (instance.plugin, programParameter, &info));
    EXPECT_EQ (info.id, programParameter);
    EXPECT_STREQ (info.name, "Program");
    EXPECT_EQ (info.min_value, 0.0);
    // The range spans every program index, from 0 to numPrograms - 1.
    EXPECT_EQ (info.max_value, numPrograms - 1.0);
    EXPECT_NE (info.flags & CLAP_PARAM_IS_STEPPED, 0u);
    // numParameters + 1 is one past the last index the count allows, so the lookup fails.
    EXPECT_FALSE (params->get_info (instance.plugin, numParameters + 1, &info));
    double value = 0.0;
    EXPECT_TRUE (params->get_value (instance.plugin, programParameter, &value));
    EXPECT_EQ (value, 0.0);
    EXPECT_FALSE (params->get_value (instance.plugin, numParameters + 1, &value));
    EXPECT_TRUE (valuesNear (valuesOf (instance), defaults));
}

// A value and the exact text expected for it; text_to_value reads the same rows the other way.
struct TextCase
{
    clap_id id;
    double value;
    const char* text;
};

// The texts ParameterTable::text gives the VST3 for the same setting.
constexpr TextCase textCases[] = {
    { Param::on, 1.0, "On" },           { Param::on, 0.0, "Off" },          { Param::type, 0.0, "VCA" },
    { Param::type, 1.0, "FET" },        { Param::type, 2.0, "Opto" },       { Param::link, 0.0, "Off" },
    { Param::link, 1.0, "On" },         { Param::compressor, 0.0, "0.00" }, { Param::compressor, 2.0, "2.00" },
    { Param::compressor, 7.5, "7.50" }, { Param::release, 3.14, "3.14" },   { Param::release, 10.0, "10.00" },
    { Param::level, 5.0, "5.00" },      { Param::level, 0.25, "0.25" },
    { programParameter, 0.0, "Init" },  { programParameter, 1.0, "Gentle Glue" }, { programParameter, 9.0, "Endless Pad" },
};

TEST (ClapParameters, ValueToTextAsTheVst3ShowsIt)
{
    VANTREL_NEW_INSTANCE (instance);
    for (const auto& c : textCases)
    {
        char text[CLAP_NAME_SIZE] = {};
        ASSERT_TRUE (instance.params()->value_to_text (instance.plugin, c.id, c.value, text, sizeof (text))) << c.text;
        EXPECT_STREQ (text, c.text) << "parameter " << c.id << " at " << c.value;
    }
    // A short buffer gets a terminated prefix, never an overrun.
    char shortText[4];
    // Filled with x, so any write beyond the 3 bytes passed shows in the fourth.
    std::memset (shortText, 'x', sizeof (shortText));
    // "10.00" needs six bytes, so the call may fail; if it succeeds, the text must still end
    // within the 3 bytes.
    if (instance.params()->value_to_text (instance.plugin, Param::release, 10.0, shortText, 3))
    {
        EXPECT_LT (std::strlen (shortText), 3u);
    }
    EXPECT_EQ (shortText[3], 'x');
    char text[16];
    // An index past the program parameter has no text.
    EXPECT_FALSE (instance.params()->value_to_text (instance.plugin, numParameters + 1, 0.0, text, sizeof (text)));
}

TEST (ClapParameters, TextToValueInvertsValueToText)
{
    VANTREL_NEW_INSTANCE (instance);
    for (const auto& c : textCases)
    {
        double value = -1.0;
        ASSERT_TRUE (instance.params()->text_to_value (instance.plugin, c.id, c.text, &value)) << c.text;
        EXPECT_NEAR (value, c.value, 1e-5) << "parameter " << c.id << " from '" << c.text << "'";
    }
    // What a musician types, in any case and with spaces.
    const std::pair<clap_id, const char*> typed[] = { { Param::type, " opto " }, { Param::on, "off" }, { Param::level, "7" } };
    // Whitespace and case are ignored, and a plain integer parses as a knob value.
    const double expected[] = { 2.0, 0.0, 7.0 };
    for (size_t i = 0; i < std::size (typed); ++i)
    {
        double value = -1.0;
        ASSERT_TRUE (instance.params()->text_to_value (instance.plugin, typed[i].first, typed[i].second, &value));
        EXPECT_NEAR (value, expected[i], 1e-5) << typed[i].second;
    }
}

// Values sent as events: in range they are held exactly as sent (stepped ones at their step);
// beyond the range at the nearer end; not a number, ignored.
struct SentCase
{
    clap_id id;
    double sent;
    double held;
};

// Rows are parameter, value sent and value held; out-of-range values land on the nearer end, so
// level 42 holds 10, release -3 holds 0, and type 7 holds its top step 2.
constexpr SentCase sentCases[] = {
    { Param::level, 7.25, 7.25 }, { Param::compressor, 0.0, 0.0 }, { Param::type, 2.0, 2.0 },          { Param::type, 1.0, 1.0 },
    { Param::on, 0.0, 0.0 },      { Param::link, 1.0, 1.0 },       { Param::level, 42.0, 10.0 },       { Param::release, -3.0, 0.0 },
    { Param::type, 7.0, 2.0 },    { Param::on, -1.0, 0.0 },        { Param::compressor, 1e300, 10.0 },
};

TEST (ClapParameters, ValuesSetInProcessAndInFlushAreHeld)
{
    // Every case runs twice, through flush without processing and through a render, each time on a
    // fresh instance so earlier cases leave nothing.
    for (const bool throughFlush : { false, true })
        for (const auto& c : sentCases)
        {
            SCOPED_TRACE (std::string (throughFlush ? "flush" : "process") + ": parameter " + std::to_string (c.id) + " sent "
                          + std::to_string (c.sent));
            VANTREL_NEW_INSTANCE (instance);
            auto expected = defaults;
            // Only the sent parameter leaves its default, and every parameter is compared below.
            expected[c.id] = c.held;
            if (throughFlush)
            {
                InputEvents events { parameterValue (c.id, c.sent) };
                OutputEvents out;
                instance.params()->flush (instance.plugin, events.list(), out.list());
            }
            else
            {
                std::string error;
                render (instance, testPhrase (1024), { { 100, c.id, c.sent } }, {}, error);
                ASSERT_EQ (error, "");
            }
            const auto held = valuesOf (instance);
            for (clap_id id = 0; id < numParameters; ++id)
                EXPECT_NEAR (held[id], expected[id], 1e-6) << "parameter " << id;
        }
}

// Not a number is no value at all and is ignored; an infinity ends in range.
TEST (ClapParameters, NonFiniteValuesAreIgnoredOrClamped)
{
    VANTREL_NEW_INSTANCE (instance);
    setByFlush (instance, distinct);
    // After each value the instance is set back to distinct, so every case starts from the same
    // values.
    for (const double sent : { (double)NAN, (double)INFINITY, (double)-INFINITY })
    {
        InputEvents events;
        for (clap_id id = 0; id < numParameters; ++id)
            events.add (parameterValue (id, sent));
        OutputEvents out;
        instance.params()->flush (instance.plugin, events.list(), out.list());
        // NaN must leave every value where it was; infinities may move values, but only to within
        // range.
        if (std::isnan (sent))
        {
            EXPECT_TRUE (valuesNear (valuesOf (instance), distinct));
        }
        EXPECT_TRUE (allInRange (valuesOf (instance))) << sent;
        setByFlush (instance, distinct);
    }

    std::string error;
    // NaN sent during a render, for two parameters, must leave the held values untouched and the
    // output bounded.
    const auto audio = render (instance, testPhrase (4800), { { 0, Param::level, NAN }, { 2000, Param::compressor, NAN } }, {}, error);
    EXPECT_EQ (error, "");
    EXPECT_TRUE (valuesNear (valuesOf (instance), distinct));
    EXPECT_LT (peakOf (audio), 16.0f);
}

// Events a host sends while the plug-in is active but not processing go through flush on the audio
// thread; the last of several for one parameter wins.
TEST (ClapParameters, FlushWhileActiveAppliesInOrder)
{
    VANTREL_NEW_INSTANCE (instance);
    ASSERT_TRUE (instance.activate (48000.0, 1, 512));
    // Two values for level in one list: 9 must win, because events apply in order.
    InputEvents events { parameterValue (Param::level, 1.0), parameterValue (Param::level, 9.0), parameterValue (Param::type, 2.0) };
    OutputEvents out;
    // flush runs on the audio thread, as a host calls it while active but not processing.
    instance.onAudioThread ([&] { instance.params()->flush (instance.plugin, events.list(), out.list()); });
    double value = 0.0;
    ASSERT_TRUE (valueOf (instance, Param::level, value));
    EXPECT_NEAR (value, 9.0, 1e-6);
    ASSERT_TRUE (valueOf (instance, Param::type, value));
    EXPECT_NEAR (value, 2.0, 1e-6);
    instance.deactivate();
}
} // namespace

namespace
{
// A host choosing a program through the program parameter: the change is made on the main thread
// (a callback the host services), and the host then hears the program's values but not its own
// choice back.
TEST (ClapParameters, ProgramChosenByTheHostBringsItsValues)
{
    VANTREL_NEW_INSTANCE (instance);
    ASSERT_TRUE (instance.activate (48000.0, 1, 512));
    InputEvents choose { parameterValue (programParameter, 3.0) };
    OutputEvents none;
    instance.onAudioThread ([&] { instance.params()->flush (instance.plugin, choose.list(), none.list()); });
    // The flush only requests a callback; the program is applied when the host services it on the
    // main thread.
    EXPECT_GT (instance.record().callbackRequests, 0);
    instance.serviceCallbacks();

    double program = -1.0;
    ASSERT_TRUE (valueOf (instance, programParameter, program));
    EXPECT_EQ (program, 3.0);
    char text[CLAP_NAME_SIZE] = {};
    ASSERT_TRUE (instance.params()->value_to_text (instance.plugin, programParameter, program, text, sizeof (text)));
    EXPECT_STREQ (text, "Country Squash");

    InputEvents nothing;
    OutputEvents out;
    // The next flush carries the program's values as output events.
    instance.onAudioThread ([&] { instance.params()->flush (instance.plugin, nothing.list(), out.list()); });
    const auto values = out.parameterValues();
    // Exactly one event per pedal parameter; none may be the program parameter itself.
    ASSERT_EQ (values.size(), (size_t) numParameters);
    for (const auto& value : values)
    {
        double held = -1.0;
        ASSERT_NE (value.param_id, programParameter);
        ASSERT_TRUE (valueOf (instance, value.param_id, held));
        // Each value sent matches what the host now reads back.
        EXPECT_NEAR (value.value, held, 1e-6) << "parameter " << value.param_id;
    }
    // Program 3 differs from the defaults, so the values really moved.
    EXPECT_FALSE (valuesNear (valuesOf (instance), defaults));
    instance.deactivate();
}
} // namespace
