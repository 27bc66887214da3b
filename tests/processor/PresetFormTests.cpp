/*
 * Pins down how preset documents are read and written: which documents load, which are refused,
 * which report a newer version, how each of the six values is parsed, clamped and applied, and the
 * exact layout writePatch produces. Test documents are built as text by valueElement, allSix and
 * presetDocument, then passed through PatchDocument::parse to loadPatch. Every load case starts
 * from the same values and compares the processor afterwards against per-parameter expectations, a
 * ProcessorSnapshot and a listener's record of what reached the host. Further tests cover null
 * documents, when a loaded type takes effect, the tolerance of patchDiffers and the parser's
 * refusal of deep nesting.
 */
#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"
#include "tests/processor/ProcessorSnapshot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A marker outside 0 to 1 meaning that the load must leave this value at its start value.
constexpr float unchanged = -99.0f;

// Builds one Value element with the property and type attributes in that order, since the loaders
// take the property name from the first attribute.
juce::String valueElement (const char* property, const char* type, const char* text)
{
    return juce::String ("<Value property=\"") + property + "\" type=\"" + type + "\">" + text + "</Value>";
}

// All six values in parameter index order.
juce::String allSix (const char* bypass, const char* type, const char* link, const char* compressor, const char* release, const char* level)
{
    return valueElement ("onBypass", "boolean", bypass) + valueElement ("compressorType", "number", type)
        + valueElement ("linkOn", "boolean", link) + valueElement ("compressor", "number", compressor)
        + valueElement ("release", "number", release) + valueElement ("level", "number", level);
}

// Wraps the values in the root and Properties elements; version and productId fill presetVersion
// and deviceProductID, so the cases can vary them.
juce::String presetDocument (const juce::String& values, const char* version = "1.0", const char* productId = "com.movira.VantrelTR8140")
{
    return juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<moviraPatch version=\"1.0\"><DeviceName>Vantrel TR8140</DeviceName>")
        + "<Properties deviceProductID=\"" + productId + "\" deviceVersion=\"1.0.1\" presetVersion=\"" + version + "\">" + values
        + "</Properties></moviraPatch>";
}

struct PresetCase
{
    const char* description;
    juce::String document;
    PatchLoadResult result;
    std::array<float, 6> expected; // `unchanged` keeps the value from before the load
};

// Before each load: off, FET, linked, 0.7, 0.3, 0.9.
const std::array<float, 6> startValues { 0.0f, 0.5f, 1.0f, 0.7f, 0.3f, 0.9f };

std::vector<PresetCase> presetCases()
{
    const auto u = unchanged;
    // Type 2 is Opto, stored as 1.0; true gives 1 and false gives 0, and numbers are taken as
    // written.
    const auto valid = allSix ("true", "2", "false", "0.10000", "0.20000", "0.30000");
    // A presetVersion above 1.0, even one with trailing text, gives NewerVersion but still loads;
    // an empty version loads as current. A different product id, even one differing only in case,
    // or a Properties without attributes, gives WrongDevice. No Properties, another root, non-XML,
    // empty, truncated or entity-laden text gives NotAPatch. Names match exactly; missing values
    // stay; booleans are true only for trimmed "true"; numbers read their leading part, clamp to 0
    // to 1, and read as 0 when not finite; the last repeat wins; any child counts, with its
    // property taken from the first attribute; only the first Properties is read.
    return {
        { "valid", presetDocument (valid), PatchLoadResult::PresetLoaded, { 1.0f, 1.0f, 0.0f, 0.1f, 0.2f, 0.3f } },
        { "newer version", presetDocument (valid, "1.1"), PatchLoadResult::NewerVersion, { 1.0f, 1.0f, 0.0f, 0.1f, 0.2f, 0.3f } },
        { "version with trailing text",
          presetDocument (valid, "2beta"),
          PatchLoadResult::NewerVersion,
          { 1.0f, 1.0f, 0.0f, 0.1f, 0.2f, 0.3f } },
        { "empty version", presetDocument (valid, ""), PatchLoadResult::PresetLoaded, { 1.0f, 1.0f, 0.0f, 0.1f, 0.2f, 0.3f } },
        { "other product", presetDocument (valid, "1.0", "com.movira.Other"), PatchLoadResult::WrongDevice, { u, u, u, u, u, u } },
        { "product id differs in case",
          presetDocument (valid, "1.0", "com.movira.vantreltr8140"),
          PatchLoadResult::WrongDevice,
          { u, u, u, u, u, u } },
        { "no level",
          presetDocument (valueElement ("onBypass", "boolean", "true") + valueElement ("compressorType", "number", "0")
                          + valueElement ("linkOn", "boolean", "true") + valueElement ("compressor", "number", "0.4")
                          + valueElement ("release", "number", "0.6")),
          PatchLoadResult::PresetLoaded,
          { 1.0f, 0.0f, 1.0f, 0.4f, 0.6f, u } },
        { "unknown property",
          presetDocument (valueElement ("drive", "number", "0.8") + valueElement ("level", "number", "0.25")),
          PatchLoadResult::PresetLoaded,
          { u, u, u, u, u, 0.25f } },
        { "property names match exactly",
          presetDocument (valueElement ("Level", "number", "0.25")),
          PatchLoadResult::PresetLoaded,
          { u, u, u, u, u, u } },
        { "type 1 is FET",
          presetDocument (valueElement ("compressorType", "number", "1")),
          PatchLoadResult::PresetLoaded,
          { u, 0.5f, u, u, u, u } },
        { "type 2 is Opto",
          presetDocument (valueElement ("compressorType", "number", "2")),
          PatchLoadResult::PresetLoaded,
          { u, 1.0f, u, u, u, u } },
        { "type above Opto is clamped to Opto",
          presetDocument (valueElement ("compressorType", "number", "3")),
          PatchLoadResult::PresetLoaded,
          { u, 1.0f, u, u, u, u } },
        { "true with spaces",
          presetDocument (valueElement ("onBypass", "boolean", " true ")),
          PatchLoadResult::PresetLoaded,
          { 1.0f, u, u, u, u, u } },
        { "TRUE is false",
          presetDocument (valueElement ("linkOn", "boolean", "TRUE")),
          PatchLoadResult::PresetLoaded,
          { u, u, 0.0f, u, u, u } },
        { "1 is false", presetDocument (valueElement ("linkOn", "boolean", "1")), PatchLoadResult::PresetLoaded, { u, u, 0.0f, u, u, u } },
        { "numbers read their leading part",
          presetDocument (valueElement ("compressor", "number", "0.45dB") + valueElement ("release", "number", "x1")),
          PatchLoadResult::PresetLoaded,
          { u, u, u, 0.45f, 0.0f, u } },
        { "values are clamped to 0 to 1",
          presetDocument (valueElement ("level", "number", "1000") + valueElement ("release", "number", "-0.25")
                          + valueElement ("compressor", "number", "1e30")),
          PatchLoadResult::PresetLoaded,
          { u, u, u, 1.0f, 0.0f, 1.0f } },
        { "numbers that are not finite read as 0",
          presetDocument (valueElement ("compressor", "number", "nan") + valueElement ("release", "number", "inf")
                          + valueElement ("level", "number", "1e999")),
          PatchLoadResult::PresetLoaded,
          { u, u, u, 0.0f, 0.0f, 0.0f } },
        { "repeated value: last wins",
          presetDocument (valueElement ("level", "number", "0.1") + valueElement ("level", "number", "0.2")),
          PatchLoadResult::PresetLoaded,
          { u, u, u, u, u, 0.2f } },
        { "any order",
          presetDocument (valueElement ("level", "number", "0.11") + valueElement ("onBypass", "boolean", "true")),
          PatchLoadResult::PresetLoaded,
          { 1.0f, u, u, u, u, 0.11f } },
        { "children taken whatever their names",
          presetDocument ("<Setting property=\"level\">0.33</Setting>"),
          PatchLoadResult::PresetLoaded,
          { u, u, u, u, u, 0.33f } },
        { "property name is the first attribute",
          presetDocument ("<Value type=\"number\" property=\"level\">0.33</Value>"),
          PatchLoadResult::PresetLoaded,
          { u, u, u, u, u, u } },
        { "attributes of Properties by position",
          "<moviraPatch><Properties id=\"com.movira.VantrelTR8140\" a=\"\" v=\"1.2\">" + valueElement ("level", "number", "0.4")
              + "</Properties></moviraPatch>",
          PatchLoadResult::NewerVersion,
          { u, u, u, u, u, 0.4f } },
        { "names of root and Properties ignore case",
          "<MOVIRAPATCH><properties deviceProductID=\"com.movira.VantrelTR8140\">" + valueElement ("level", "number", "0.4")
              + "</properties></MOVIRAPATCH>",
          PatchLoadResult::PresetLoaded,
          { u, u, u, u, u, 0.4f } },
        { "first Properties only",
          "<moviraPatch><Properties deviceProductID=\"com.movira.VantrelTR8140\">" + valueElement ("level", "number", "0.4")
              + "</Properties><Properties deviceProductID=\"com.movira.VantrelTR8140\">" + valueElement ("release", "number", "0.4")
              + "</Properties></moviraPatch>",
          PatchLoadResult::PresetLoaded,
          { u, u, u, u, u, 0.4f } },
        { "Properties without attributes",
          "<moviraPatch><Properties>" + valueElement ("level", "number", "0.4") + "</Properties></moviraPatch>",
          PatchLoadResult::WrongDevice,
          { u, u, u, u, u, u } },
        { "no Properties",
          "<moviraPatch><DeviceName>Vantrel TR8140</DeviceName></moviraPatch>",
          PatchLoadResult::NotAPatch,
          { u, u, u, u, u, u } },
        { "other root",
          "<patch><Properties deviceProductID=\"com.movira.VantrelTR8140\"/></patch>",
          PatchLoadResult::NotAPatch,
          { u, u, u, u, u, u } },
        { "not XML", "level=0.4", PatchLoadResult::NotAPatch, { u, u, u, u, u, u } },
        { "empty", "", PatchLoadResult::NotAPatch, { u, u, u, u, u, u } },
        { "cut short", presetDocument (valid).dropLastCharacters (30), PatchLoadResult::NotAPatch, { u, u, u, u, u, u } },
        { "document type with entities",
          "<!DOCTYPE moviraPatch [<!ENTITY a \"&a;&a;\">]>" + presetDocument (valueElement ("level", "number", "&a;")),
          PatchLoadResult::NotAPatch,
          { u, u, u, u, u, u } },
    };
}

// Goes through setParameter, so each value is stored in its legal, stepped form.
void setValues (VantrelTR8140AudioProcessor& processor, const std::array<float, 6>& values)
{
    for (int i = 0; i < 6; ++i)
        processor.setParameter (i, values[(size_t)i]);
}

TEST (PresetForm, LoadsFollowTheDocumentRules)
{
    for (const auto& c : presetCases())
    {
        SCOPED_TRACE (c.description);
        VantrelTR8140AudioProcessor processor;
        // Every case starts from the same values, so unchanged has one meaning across the table.
        setValues (processor, startValues);
        // Marks a slot value outside the live channel, so the check after the load can tell
        // whether the load wrote beyond it.
        processor.getCurrentProgramSlot().channelValues[1][5] = 0.123f;
        // The snapshot is taken before the listener is added and before the load.
        const ProcessorSnapshot before (processor);
        ParameterChangeRecorder recorder;
        processor.addListener (&recorder);

        EXPECT_EQ (processor.loadPatch (PatchDocument::parse (c.document), true), c.result);

        // Counts the values the case expects to be applied, a lower bound on the notifications the
        // host must get.
        size_t applied = 0;
        for (int i = 0; i < 6; ++i)
        {
            // Entries marked unchanged are compared against the start value.
            const auto expected = c.expected[(size_t)i] == unchanged ? startValues[(size_t)i] : c.expected[(size_t)i];
            EXPECT_FLOAT_EQ (processor.getParameter (i), expected) << i;
            EXPECT_FLOAT_EQ (processor.getCurrentValue (i), expected) << i;
            applied += c.expected[(size_t)i] != unchanged ? 1 : 0;
        }
        // Only the live channel is written, and every applied value reaches the host.
        EXPECT_FLOAT_EQ (processor.getCurrentProgramSlot().channelValues[1][5].load(), 0.123f);
        EXPECT_GE (recorder.changes.size(), applied);
        std::array<float, 6> lastSent = startValues;
        // Replays the notifications in order, so the last value sent for each index must equal the
        // stored one; extra intermediate notifications are allowed.
        for (const auto& [index, value] : recorder.changes)
            lastSent[(size_t)index] = value;
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ (lastSent[(size_t)i], processor.getParameter (i)) << i;

        // A refusal leaves both the snapshot and the listener record untouched.
        if (c.result == PatchLoadResult::NotAPatch || c.result == PatchLoadResult::WrongDevice)
        {
            EXPECT_TRUE (ProcessorSnapshot (processor) == before);
            EXPECT_TRUE (recorder.changes.empty());
        }
        processor.removeListener (&recorder);
    }
}

TEST (PresetForm, MissingDocumentIsNotAPatch)
{
    VantrelTR8140AudioProcessor processor;
    // A null document is refused whichever flag is passed; loadProgramPatch reports false and
    // patchDiffers treats null as no difference.
    EXPECT_EQ (processor.loadPatch (nullptr, true), PatchLoadResult::NotAPatch);
    EXPECT_EQ (processor.loadPatch (nullptr, false), PatchLoadResult::NotAPatch);
    EXPECT_FALSE (processor.loadProgramPatch (nullptr));
    EXPECT_FALSE (processor.patchDiffers (nullptr));
}

TEST (PresetForm, LoadingTheTypeRestartsTheTypeSwitch)
{
    VantrelTR8140AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // Loads type 2, Opto, into a prepared processor; the text follows at once.
    processor.loadPatch (PatchDocument::parse (presetDocument (valueElement ("compressorType", "number", "2"))), true);
    EXPECT_EQ (processor.getParameterText (1), "Opto");
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    block.clear();
    processor.processBlock (block, midi);
    // One block later the target is still 0, the starting VCA.
    EXPECT_EQ (processor.getTargetType(), 0) << "a preset's type waits like any other change";
}

// A host restoring its project (or rendering offline right after) plays the restored type at once.
TEST (PresetForm, AHostStateAppliesItsTypeWithTheNextBlock)
{
    VantrelTR8140AudioProcessor source;
    // 1.0 is Opto, model index 2 as checked below.
    source.setParameter (ParameterTable::compressorType, 1.0f);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    VantrelTR8140AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // Restored into a prepared processor; unlike the preset load above, the first block already
    // targets the restored type.
    processor.setStateInformation (state.getData(), (int) state.getSize());
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    block.clear();
    processor.processBlock (block, midi);
    EXPECT_EQ (processor.getTargetType(), 2);
}

TEST (PresetForm, WrittenDocumentHasTheFixedLayout)
{
    VantrelTR8140AudioProcessor processor;
    setValues (processor, { 0.0f, 0.3f, 0.7f, 0.123456f, 1.0f, 0.5f });

    // A root with another tag, a stray attribute and a stray child shows that writePatch replaces
    // the tag and everything under it.
    juce::XmlElement root ("anything");
    root.setAttribute ("stale", "1");
    root.createNewChildElement ("Stale");
    processor.writePatch (root, true);

    EXPECT_EQ (root.getTagName(), "moviraPatch");
    ASSERT_EQ (root.getNumAttributes(), 1);
    EXPECT_EQ (root.getAttributeName (0), "version");
    EXPECT_EQ (root.getAttributeValue (0), "1.0");
    // Exactly two children in order: DeviceName, holding only text, then Properties.
    ASSERT_EQ (root.getNumChildElements(), 2);
    EXPECT_EQ (root.getChildElement (0)->getTagName(), "DeviceName");
    EXPECT_EQ (root.getChildElement (0)->getAllSubText(), "Vantrel TR8140");
    EXPECT_EQ (root.getChildElement (0)->getNumAttributes(), 0);

    const auto* properties = root.getChildElement (1);
    EXPECT_EQ (properties->getTagName(), "Properties");
    // Properties attributes in this order, which the loaders read by position.
    const juce::StringArray names { "deviceProductID", "deviceVersion", "presetVersion" };
    const juce::StringArray values { "com.movira.VantrelTR8140", "1.0.1", "1.0" };
    ASSERT_EQ (properties->getNumAttributes(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (properties->getAttributeName (i), names[i]);
        EXPECT_EQ (properties->getAttributeValue (i), values[i]);
    }

    const char* types[] = { "boolean", "number", "boolean", "number", "number", "number" };
    // Booleans as false or true, the type as its index, and numbers with five decimals. The values
    // come from the setValues call above: type 0.3 is stored as 0.5, FET, and written as 1, and
    // 0.123456 is written as 0.12346.
    const char* texts[] = { "false", "1", "true", "0.12346", "1.00000", "0.50000" };
    ASSERT_EQ (properties->getNumChildElements(), 6);
    for (int i = 0; i < 6; ++i)
    {
        const auto* value = properties->getChildElement (i);
        EXPECT_EQ (value->getTagName(), "Value");
        // Each Value has exactly property then type, in that order.
        ASSERT_EQ (value->getNumAttributes(), 2);
        EXPECT_EQ (value->getAttributeName (0), "property");
        EXPECT_EQ (value->getAttributeValue (0), ParameterTable::name (i));
        EXPECT_EQ (value->getAttributeName (1), "type");
        EXPECT_EQ (value->getAttributeValue (1), types[i]);
        EXPECT_EQ (value->getAllSubText(), texts[i]) << i;
    }
}

TEST (PresetForm, PatchDiffersAtTheTolerance)
{
    VantrelTR8140AudioProcessor processor;
    // The reference document is written from these values, and they are restored before each case
    // so that only one value differs.
    setValues (processor, { 1.0f, 0.5f, 0.0f, 0.25f, 0.5f, 0.75f });
    juce::XmlElement written ("moviraPatch");
    processor.writePatch (written, true);

    struct DiffCase
    {
        int index;
        float live;
        bool differs;
    };
    // Numbers compare with a tolerance between 0.000005 and 0.00002: 0.250005 matches, while
    // 0.75002 and 0.251 differ. Live values are compared after stepping: on bypass 0.7 is still On
    // and 0.3 is Off, link 0.0001 is still Off and 0.6 is On, and type 0.3 snaps to FET and
    // matches, while 1.0 and 0.8 are Opto.
    const DiffCase cases[] = {
        { 3, 0.25f, false }, { 3, 0.251f, true }, { 3, 0.249f, true },  { 3, 0.250005f, false }, { 5, 0.75002f, true },
        { 0, 0.7f, false },  { 0, 0.0f, true },   { 0, 0.3f, true },    { 2, 0.0001f, false },   { 2, 0.6f, true },
        { 1, 1.0f, true },   { 1, 0.3f, false },  { 1, 0.8f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.index) + " " + juce::String (c.live, 6));
        setValues (processor, { 1.0f, 0.5f, 0.0f, 0.25f, 0.5f, 0.75f });
        // The restored values must match the written document exactly before the one change is
        // made.
        EXPECT_FALSE (processor.patchDiffers (&written));
        processor.setParameter (c.index, c.live);
        EXPECT_EQ (processor.patchDiffers (&written), c.differs);
    }

    // Only "Value" children of "Properties" count; names outside the six are skipped.
    setValues (processor, { 1.0f, 0.5f, 0.0f, 0.25f, 0.5f, 0.75f });
    const auto other
        = PatchDocument::parse (presetDocument (valueElement ("drive", "number", "9") + valueElement ("level", "number", "0.75")));
    // The unknown name is skipped and level matches, so there is no difference.
    EXPECT_FALSE (processor.patchDiffers (other.get()));
    const auto wrongRoot = PatchDocument::parse ("<patch><Properties>" + valueElement ("level", "number", "0.1") + "</Properties></patch>");
    // Under a wrong root nothing is compared.
    EXPECT_FALSE (processor.patchDiffers (wrongRoot.get()));
    const auto secondProperties = PatchDocument::parse ("<moviraPatch><Properties/><PROPERTIES>" + valueElement ("level", "number", "0.1")
                                                        + "</PROPERTIES></moviraPatch>");
    // An empty first Properties does not end the search: the later one, named in capitals, is
    // read, and its level of 0.1 differs from 0.75.
    EXPECT_TRUE (processor.patchDiffers (secondProperties.get()));
}

TEST (PresetForm, DeepNestingIsRefusedBeforeParsing)
{
    // 200000 nested opening tags must make parse return null.
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    EXPECT_EQ (PatchDocument::parse (deep), nullptr);

    // Angle brackets inside attribute values, comments and CDATA must not count as nesting, so
    // 20000 such groups at one depth still parse.
    std::string shallow ("<moviraPatch>");
    for (int i = 0; i < 20000; ++i)
        shallow += "<a x='<b>' y=\"/>\"/><!-- <c> --><![CDATA[<d>]]>";
    shallow += "</moviraPatch>";
    EXPECT_NE (PatchDocument::parse (shallow), nullptr);
}
} // namespace
