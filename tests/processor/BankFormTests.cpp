/*
 * Tests the two XML forms the processor saves and restores. The bank form holds all twelve
 * programs and their two channels under one Properties element and travels in host chunks through
 * getStateInformation; the program form holds only the current program. The tests check the exact
 * layout a fresh instance writes and round trips into new instances compared through
 * ProcessorSnapshot. They also check how loading treats extra, missing or altered parts, and that
 * chunks which are not wrapped patches leave the processor unchanged.
 */
#include "processor/FactoryPrograms.h"
#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"
#include "tests/processor/ProcessorSnapshot.h"

#include <gtest/gtest.h>

namespace
{
// Host chunk bytes for the whole bank.
juce::MemoryBlock bankChunk (VantrelTR8140AudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

// The bank form as a plain XML tree, without the host's binary wrapping, for tests that edit it
// before loading.
std::unique_ptr<juce::XmlElement> bankDocument (VantrelTR8140AudioProcessor& processor)
{
    auto root = std::make_unique<juce::XmlElement> ("moviraPatch");
    processor.writePatch (*root, false);
    return root;
}

// Compares, per program, the active channel and both channels' preset paths and six values. The
// current program and live values are left to the callers.
void expectSameStore (const ProcessorSnapshot& actual, const ProcessorSnapshot& expected)
{
    for (size_t p = 0; p < expected.programs.size(); ++p)
    {
        SCOPED_TRACE ("program " + juce::String ((int)p));
        EXPECT_EQ (actual.programs[p].activeChannel, expected.programs[p].activeChannel);
        for (size_t c = 0; c < 2; ++c)
        {
            EXPECT_EQ (actual.programs[p].presetPaths[c], expected.programs[p].presetPaths[c]);
            for (size_t i = 0; i < 6; ++i)
                EXPECT_FLOAT_EQ (actual.programs[p].values[c][i], expected.programs[p].values[c][i]) << c << " " << i;
        }
    }
}

TEST (BankForm, FreshInstanceWritesTheFactoryPrograms)
{
    VantrelTR8140AudioProcessor processor;
    const auto chunk = bankChunk (processor);
    // getXmlFromBinary strips the binary header that JUCE wraps around the XML text.
    const auto bank = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int)chunk.getSize());
    ASSERT_NE (bank, nullptr);
    EXPECT_EQ (bank->getTagName(), "moviraPatch");
    // DeviceName is the first child; Properties, read next, is the second.
    EXPECT_EQ (bank->getChildElement (0)->getTagName(), "DeviceName");

    const auto* properties = bank->getChildElement (1);
    ASSERT_NE (properties, nullptr);
    ASSERT_EQ (properties->getNumAttributes(), 4);
    EXPECT_EQ (properties->getAttributeName (3), "activePreset");
    EXPECT_EQ (properties->getAttributeValue (3), "0");

    // Programs 0, 10 and 11 hold "Init"; the others the factory sounds, written by the same rules.
    const auto& factory = FactoryPrograms::entries();
    ASSERT_EQ (properties->getNumChildElements(), 12);
    for (int p = 0; p < 12; ++p)
    {
        // The Init values, spelled as the document writes them.
        juce::StringArray texts { "true", "0", "false", "0.20000", "0.50000", "0.50000" };
        juce::String presetPath ("Init.vtrp");
        // Program 0 stays Init, as do programs past the end of the factory list.
        if (p > 0 && (size_t) p < factory.size())
        {
            const auto& entry = factory[(size_t) p];
            // Same order as the six values in each Channel element, with the first always written
            // as 1.
            const float values[] = { 1.0f, entry.type, entry.link ? 1.0f : 0.0f, entry.compressor, entry.release, entry.level };
            for (int i = 0; i < 6; ++i)
                texts.set (i, PatchDocument::valueText (i, values[i]));
            presetPath = FactoryPrograms::presetPathOf (entry);
        }
        const auto* preset = properties->getChildElement (p);
        EXPECT_EQ (preset->getTagName(), "Preset");
        ASSERT_EQ (preset->getNumAttributes(), 2);
        EXPECT_EQ (preset->getAttributeName (0), "preset");
        EXPECT_EQ (preset->getAttributeValue (0), juce::String (p));
        EXPECT_EQ (preset->getAttributeName (1), "activeChannel");
        EXPECT_EQ (preset->getAttributeValue (1), "0");
        ASSERT_EQ (preset->getNumChildElements(), 2);
        for (int c = 0; c < 2; ++c)
        {
            const auto* channel = preset->getChildElement (c);
            EXPECT_EQ (channel->getTagName(), "Channel");
            ASSERT_EQ (channel->getNumAttributes(), 2);
            EXPECT_EQ (channel->getAttributeName (0), "channel");
            EXPECT_EQ (channel->getAttributeValue (0), juce::String (c));
            EXPECT_EQ (channel->getAttributeName (1), "presetPath");
            EXPECT_EQ (channel->getAttributeValue (1), presetPath);
            ASSERT_EQ (channel->getNumChildElements(), 6);
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ (channel->getChildElement (i)->getAllSubText(), texts[i]) << p << " " << c << " " << i;
        }
    }
}

TEST (BankForm, RoundTripRestoresEveryProgramIntoAFreshInstance)
{
    VantrelTR8140AudioProcessor source;
    fillDistinctPrograms (source);
    // A non-default active channel and an absolute preset path, to check that both survive the
    // round trip.
    source.getProgramSlot (7).activeChannel = 1;
    source.getProgramSlot (2).presetPath[1] = "/elsewhere/Full Path.vtrp";
    source.setCurrentProgram (7);
    const ProcessorSnapshot expected (source);
    const auto chunk = bankChunk (source);

    VantrelTR8140AudioProcessor restored;
    // Records the parameter changes the restore announces to the host.
    ParameterChangeRecorder recorder;
    restored.addListener (&recorder);
    restored.setStateInformation (chunk.getData(), (int)chunk.getSize());
    restored.removeListener (&recorder);

    const ProcessorSnapshot actual (restored);
    expectSameStore (actual, expected);
    EXPECT_EQ (restored.getCurrentProgram(), 7);
    EXPECT_EQ (restored.getCurrentProgramSlot().activeChannel.load(), 1);
    // The current path is the active channel's path of program 7.
    EXPECT_EQ (restored.getCurrentPresetPath(), "Bank 7\\Channel 1.vtrp");
    EXPECT_EQ (restored.getProgramName (7), "Channel 1");
    // At least one change per live parameter must have been announced.
    ASSERT_GE (recorder.changes.size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ (restored.getCurrentValue (i), expected.live[(size_t)i]) << i;
        // The host's last word on each parameter is the restored live value.
        EXPECT_FLOAT_EQ (recorder.changes[recorder.changes.size() - 6 + (size_t)i].second, expected.live[(size_t)i]) << i;
    }
    // The restore raises programChanged.
    EXPECT_TRUE (restored.programChanged.load());
}

TEST (BankForm, ReadsTwelvePresetsAndTwoChannelsAtMost)
{
    VantrelTR8140AudioProcessor source;
    fillDistinctPrograms (source);
    auto document = bankDocument (source);
    auto* properties = document->getChildElement (1);

    // A thirteenth Preset, copied from the first and renumbered 12; the XML tree takes ownership
    // of it.
    auto* thirteenth = new juce::XmlElement (*properties->getChildElement (0));
    thirteenth->setAttribute ("preset", 12);
    thirteenth->getChildElement (0)->setAttribute ("presetPath", "Thirteenth.vtrp");
    properties->addChildElement (thirteenth);
    // A third Channel in program 3, with its own path and a distinct level text.
    auto* thirdChannel = new juce::XmlElement (*properties->getChildElement (3)->getChildElement (0));
    thirdChannel->setAttribute ("presetPath", "Third.vtrp");
    thirdChannel->getChildElement (5)->deleteAllTextElements();
    thirdChannel->getChildElement (5)->addTextElement ("0.01234");
    properties->getChildElement (3)->addChildElement (thirdChannel);

    VantrelTR8140AudioProcessor restored;
    EXPECT_EQ (restored.loadPatch (std::move (document), false), PatchLoadResult::BankLoaded);
    // The extra preset and channel are ignored; the store equals the source's.
    expectSameStore (ProcessorSnapshot (restored), ProcessorSnapshot (source));
}

TEST (BankForm, PropertiesWithoutPresetsMakeProgramZeroCurrentWithChannelA)
{
    VantrelTR8140AudioProcessor processor;
    fillDistinctPrograms (processor);
    processor.getProgramSlot (0).activeChannel = 1;
    processor.setCurrentProgram (5);
    auto expected = ProcessorSnapshot (processor);

    // A Properties element with no Preset children.
    const auto result
        = processor.loadPatch (PatchDocument::parse ("<moviraPatch version=\"1.0\"><DeviceName>Vantrel TR8140</DeviceName>"
                                                     "<Properties deviceProductID=\"com.movira.VantrelTR8140\" deviceVersion=\"1.0.1\" "
                                                     "presetVersion=\"1.0\" activePreset=\"5\"/></moviraPatch>"),
                               false);
    EXPECT_EQ (result, PatchLoadResult::BankLoaded);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Channel A is active, and the live values come from program 0's channel 0.
    EXPECT_EQ (processor.getCurrentProgramSlot().activeChannel.load(), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (processor.getCurrentValue (i), processor.getProgramSlot (0).channelValues[0][(size_t)i].load());

    // Values and paths of programs the document does not mention stay as they were.
    expected.programs[0].activeChannel = 0;
    expectSameStore (ProcessorSnapshot (processor), expected);
}

// A document's text together with the current program and active channel expected after loading
// it.
struct BankCase
{
    const char* description;
    juce::String document;
    int currentProgram;
    int activeChannel;
};

// Documents edited from the one a fresh instance writes, loaded into a processor on program 3.
TEST (BankForm, EditedDocumentsLoadAsOtherBuildsLoadThem)
{
    VantrelTR8140AudioProcessor writer;
    writer.getProgramSlot (4).activeChannel = 1;
    writer.setCurrentProgram (4);
    // The writer is left on program 4 with channel 1, so the unedited case expects 4 and 1.
    const auto written = bankDocument (writer)->toString();
    // The exact opening tag of program 4, used to edit that tag alone.
    const auto preset4 = juce::String ("<Preset preset=\"4\" activeChannel=\"1\">");

    // An out-of-range active preset, a bad channel or a trailing element fall back to program 0
    // with channel A. A missing DeviceName or renamed attributes still load as written, and a
    // different root keeps program 3, yet every case still reports BankLoaded.
    const BankCase cases[] = {
        { "as written", written, 4, 1 },
        { "active preset out of range", written.replace ("activePreset=\"4\"", "activePreset=\"12\""), 0, 0 },
        { "active channel other than A or B keeps its channel", written.replace (preset4, "<Preset preset=\"4\" activeChannel=\"7\">"), 0,
          0 },
        { "element after Properties makes program 0 current", written.replace ("</moviraPatch>", "<Extra/></moviraPatch>"), 0, 0 },
        { "DeviceName missing", written.replace ("<DeviceName>Vantrel TR8140</DeviceName>", ""), 4, 1 },
        { "attribute names do not matter", written.replace ("activePreset=", "current=").replace (preset4, "<Preset p=\"4\" c=\"1\">"), 4,
          1 },
        { "other root changes nothing", written.replace ("moviraPatch", "otherPatch"), 3, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        VantrelTR8140AudioProcessor processor;
        processor.setCurrentProgram (3);
        // Parameter 5 holds a mark that should survive when the load leaves program 3 current.
        processor.setParameter (5, 0.77f);
        EXPECT_EQ (processor.loadPatch (PatchDocument::parse (c.document), false), PatchLoadResult::BankLoaded);
        EXPECT_EQ (processor.getCurrentProgram(), c.currentProgram);
        EXPECT_EQ (processor.getCurrentProgramSlot().activeChannel.load(), c.activeChannel);
        if (c.currentProgram == 3)
        {
            EXPECT_FLOAT_EQ (processor.getCurrentValue (5), 0.77f);
        }
    }
}

TEST (ProgramForm, RoundTripRestoresTheCurrentProgram)
{
    VantrelTR8140AudioProcessor source;
    fillDistinctPrograms (source);
    source.setCurrentProgram (6);
    source.getCurrentProgramSlot().activeChannel = 1;

    // The root's tag name is left as given; writeProgramPatch adds DeviceName and Properties
    // beneath it.
    juce::XmlElement root ("x");
    source.writeProgramPatch (root);
    const auto* properties = root.getChildElement (1);
    ASSERT_NE (properties, nullptr);
    ASSERT_EQ (properties->getNumAttributes(), 4);
    EXPECT_EQ (properties->getAttributeName (3), "activeChannel");
    EXPECT_EQ (properties->getAttributeValue (3), "1");
    ASSERT_EQ (properties->getNumChildElements(), 2);
    EXPECT_EQ (properties->getChildElement (1)->getTagName(), "Channel");
    // The Channel element for channel 1 carries that channel's preset path.
    EXPECT_EQ (properties->getChildElement (1)->getAttributeValue (1), "Bank 6\\Channel 1.vtrp");

    juce::MemoryBlock chunk;
    source.getCurrentProgramStateInformation (chunk);

    VantrelTR8140AudioProcessor restored;
    fillDistinctPrograms (restored);
    restored.setCurrentProgram (2);
    // The expected store is restored's own, with only program 2 replaced by the source's program
    // 6.
    auto expected = ProcessorSnapshot (restored);
    expected.programs[2] = ProcessorSnapshot (source).programs[6];
    restored.setCurrentProgramStateInformation (chunk.getData(), (int)chunk.getSize());

    // The program form loads into the current program without changing which program is current.
    EXPECT_EQ (restored.getCurrentProgram(), 2);
    expectSameStore (ProcessorSnapshot (restored), expected);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (restored.getCurrentValue (i), source.getParameter (i)) << i;

    // A document with a different root is refused and leaves the store as it was.
    EXPECT_FALSE (restored.loadProgramPatch (PatchDocument::parse ("<other><Properties/></other>")));
    expectSameStore (ProcessorSnapshot (restored), expected);
}

TEST (ProgramForm, ReadsTwoChannelsAtMost)
{
    VantrelTR8140AudioProcessor processor;
    // Three Channel elements, each holding only a level value.
    const auto document = "<moviraPatch><Properties a=\"\" b=\"\" c=\"\" activeChannel=\"1\">"
                          "<Channel channel=\"0\" presetPath=\"A.vtrp\"><Value property=\"level\">0.1</Value></Channel>"
                          "<Channel channel=\"1\" presetPath=\"B.vtrp\"><Value property=\"level\">0.2</Value></Channel>"
                          "<Channel channel=\"2\" presetPath=\"C.vtrp\"><Value property=\"level\">0.3</Value></Channel>"
                          "</Properties></moviraPatch>";
    EXPECT_TRUE (processor.loadProgramPatch (PatchDocument::parse (document)));
    // The third channel is ignored; channel 1 is active, so the live level is its 0.2, while
    // channel 0 keeps 0.1.
    EXPECT_EQ (processor.getPresetPath (0), "A.vtrp");
    EXPECT_EQ (processor.getPresetPath (1), "B.vtrp");
    EXPECT_FLOAT_EQ (processor.getCurrentValue (5), 0.2f);
    EXPECT_FLOAT_EQ (processor.getCurrentProgramSlot().channelValues[0][5].load(), 0.1f);
    EXPECT_FLOAT_EQ (processor.getCurrentValue (3), 0.2f);
}

TEST (HostState, ChunksThatAreNotWrappedPatchesChangeNothing)
{
    VantrelTR8140AudioProcessor processor;
    fillDistinctPrograms (processor);
    processor.setCurrentProgram (9);
    const ProcessorSnapshot before (processor);

    const auto good = bankChunk (processor);
    // The XML text alone, without the binary header the chunks need.
    juce::MemoryBlock plainXml ("<moviraPatch/>", 14);
    juce::MemoryBlock wrongLength (good);
    *reinterpret_cast<juce::uint32*> (juce::addBytesToPointer (wrongLength.getData(), 4)) = 0;
    // A hundred thousand unclosed root tags.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<moviraPatch>";
    juce::MemoryBlock deepChunk;
    // Borrows a real header, cuts the chunk to those 8 bytes, appends the nested text and sets the
    // length to its size, so only the nesting is at fault.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("placeholder"), deepChunk);
    deepChunk.setSize (8);
    deepChunk.append (deep.data(), deep.size());
    *reinterpret_cast<juce::uint32*> (juce::addBytesToPointer (deepChunk.getData(), 4)) = (juce::uint32)deep.size();

    const std::pair<const char*, juce::MemoryBlock> chunks[] = {
        { "empty", juce::MemoryBlock() },
        { "plain XML", plainXml },
        { "header only", juce::MemoryBlock (good.getData(), 8) },
        { "zero length", wrongLength },
        { "truncated in the header", juce::MemoryBlock (good.getData(), 6) },
        { "truncated in the text", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "deep nesting", deepChunk },
    };
    for (const auto& [description, chunk] : chunks)
    {
        SCOPED_TRACE (description);
        // Each bad chunk is tried with both the bank and the program restore.
        processor.setStateInformation (chunk.getData(), (int)chunk.getSize());
        EXPECT_TRUE (ProcessorSnapshot (processor) == before);
        processor.setCurrentProgramStateInformation (chunk.getData(), (int)chunk.getSize());
        EXPECT_TRUE (ProcessorSnapshot (processor) == before);
    }
    // A null pointer with zero size also changes nothing.
    processor.setStateInformation (nullptr, 0);
    EXPECT_TRUE (ProcessorSnapshot (processor) == before);
}
} // namespace
