/*
 * Tests the notes shown only by the standalone app and the loading of a preset file given as its
 * saved state. MadeBy sets the wrapper type used by the next processor constructed and resets it
 * when its scope ends, so each processor is made inside the same block. messagesOver builds an
 * editor, ticks it by hand and records every alert, closing each with Return. The marker showing
 * that the first-start note was seen is deleted before and after tests, so no test depends on
 * another's run.
 */
#include "editor/StandaloneStateFile.h"
#include "tests/common/TestEnvironment.h"
#include "tests/editor/EditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
// A processor made as the given wrapper makes it.
struct MadeBy
{
    // The type is a global setting read at construction, so MadeBy must come before the processor
    // it applies to.
    explicit MadeBy (juce::AudioProcessor::WrapperType type) { juce::AudioProcessor::setTypeOfNextNewPlugin (type); }
    // Reset so processors made later, in this or another test, are not made as this wrapper.
    ~MadeBy() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
};

class StandaloneNotesTest : public PresetFolderTest
{
protected:
    void TearDown() override
    {
        // Without this, a first-start note shown in one test would be suppressed in the next.
        StandaloneNotes::shownMarker().deleteFile();
        PresetFolderTest::TearDown();
    }

    // The alert's messages over a number of editor ticks, each closed with Return as it comes.
    static juce::StringArray messagesOver (VantrelTR8140AudioProcessor& processor, int ticks)
    {
        // A new editor per call, so counting starts at that editor's first tick.
        VantrelTR8140AudioProcessorEditor editor (processor);
        auto& alert = child<MoviraAlertComponent> (editor, "alert_");
        juce::StringArray messages;
        for (int i = 0; i < ticks; ++i)
        {
            editor.timerCallback();
            if (alert.isVisible())
            {
                messages.add (alert.getMessage());
                // Closed at once so that a later note can appear and be recorded.
                alert.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            }
        }
        return messages;
    }
};

TEST_F (StandaloneNotesTest, FirstStartExplainsTheMutedInputOnceAndAMissingDeviceEveryTime)
{
    StandaloneNotes::shownMarker().deleteFile();
    // Five ticks past the grace period, so a missing-device note has time to appear.
    const auto ticks = StandaloneNotes::deviceGraceTicks + 5;
    {
        MadeBy standalone (juce::AudioProcessor::wrapperType_Standalone);
        VantrelTR8140AudioProcessor processor;
        // First start shows both notes in this order and leaves the marker behind.
        EXPECT_EQ (messagesOver (processor, ticks), juce::StringArray (StandaloneNotes::firstStartText(), StandaloneNotes::noDeviceText()));
        EXPECT_TRUE (StandaloneNotes::shownMarker().existsAsFile());
    }
    {
        MadeBy standalone (juce::AudioProcessor::wrapperType_Standalone);
        VantrelTR8140AudioProcessor processor;
        // With the marker present, only the missing-device note is shown.
        EXPECT_EQ (messagesOver (processor, ticks), juce::StringArray (StandaloneNotes::noDeviceText()));
    }
    {
        // A device opened: the app's player set the rate and prepared the processor.
        MadeBy standalone (juce::AudioProcessor::wrapperType_Standalone);
        VantrelTR8140AudioProcessor processor;
        // Prepared as an opened device would be; then no note at all, since the first-start note
        // was already marked as shown.
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        EXPECT_TRUE (messagesOver (processor, ticks).isEmpty());
        processor.releaseResources();
    }
    EXPECT_TRUE (StandaloneNotes::firstStartText().contains ("Audio/MIDI Settings"));
    EXPECT_TRUE (StandaloneNotes::firstStartText().contains ("JACK or ALSA"));
    EXPECT_TRUE (StandaloneNotes::noDeviceText().contains ("jackd2"));
}

TEST_F (StandaloneNotesTest, PluginsInAHostSayNothing)
{
    StandaloneNotes::shownMarker().deleteFile();
    for (const auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_LV2 })
    {
        MadeBy plugin (type);
        VantrelTR8140AudioProcessor processor;
        EXPECT_TRUE (messagesOver (processor, StandaloneNotes::deviceGraceTicks + 5).isEmpty()) << (int)type;
    }
    // Host wrappers neither show the notes nor write the marker.
    EXPECT_FALSE (StandaloneNotes::shownMarker().exists());
}
TEST_F (StandaloneNotesTest, APresetChosenAsASavedStateLoadsOrSaysWhyNot)
{
    // Each preset has its own level, so the parameter tells which file was loaded.
    const auto lead = writePreset ("Rock\\Lead.vtrp", { { ParameterTable::level, 0.8f } });
    const auto newer = writePreset ("Newer.vtrp", { { ParameterTable::level, 0.3f } }, "2.0");
    const auto outside = TestEnvironment::home().getChildFile ("Downloads/Shared.vtrp");
    ASSERT_TRUE (outside.getParentDirectory().createDirectory());
    ASSERT_TRUE (writePreset ("Shared.vtrp", { { ParameterTable::level, 0.6f } }).moveFileTo (outside));
    const auto garbage = TestEnvironment::home().getChildFile ("Garbage.vtrp");
    ASSERT_TRUE (garbage.replaceWithText ("not a preset"));
    const auto otherDevice = TestEnvironment::home().getChildFile ("Other.vtrp");
    {
        auto document = juce::XmlDocument::parse (lead);
        ASSERT_NE (document, nullptr);
        auto* properties = document->getChildByName ("Properties");
        ASSERT_NE (properties, nullptr);
        // Replaces the value of the first Properties attribute, making a file the loader must
        // treat as meant for another device.
        properties->setAttribute (properties->getAttributeName (0), "SomeOtherDevice");
        ASSERT_TRUE (document->writeTo (otherDevice));
    }

    // Failing cases keep the level 0.3 and path "Newer.vtrp" left by the case before, showing that
    // a rejected file changes nothing.
    const struct
    {
        juce::File file;
        bool loaded;
        float level;
        juce::String path, message;
    } cases[] = {
        { lead, true, 0.8f, "Rock\\Lead.vtrp", {} },
        { outside, true, 0.6f, outside.getFullPathName(), {} },
        { newer, true, 0.3f, "Newer.vtrp",
          "\"Newer.vtrp\"\nwas made using a newer version of Vantrel TR8140.\nTo use this preset correctly, please install the newest "
          "version from: " VANTREL_DOWNLOAD_URL },
        { garbage, false, 0.3f, "Newer.vtrp",
          "\"" + garbage.getFullPathName() + "\"\nis not a Vantrel TR8140 preset, or could not be read." },
        { otherDevice, false, 0.3f, "Newer.vtrp", "\"" + otherDevice.getFullPathName() + "\"\nis a preset for another Movira device." },
    };
    // One processor for all cases, so each case starts from the state the one before left.
    VantrelTR8140AudioProcessor processor;
    for (const auto& c : cases)
    {
        // Cleared per case, so it shows whether this load alone changed the program.
        processor.programChanged = false;
        juce::String message;
        // True for every case, even failed loads; message holds the reason, and is empty on a
        // plain success.
        EXPECT_TRUE (vantrelLoadStandaloneStateFile (processor, c.file, message)) << c.file.getFullPathName();
        EXPECT_EQ (message, c.message);
        EXPECT_FLOAT_EQ (processor.getParameter (ParameterTable::level), c.level) << c.file.getFullPathName();
        EXPECT_EQ (processor.getCurrentPresetPath(), c.path);
        EXPECT_EQ ((bool)processor.programChanged, c.loaded);
    }

    // A state file saved by the app is not ours to read here.
    juce::String message;
    EXPECT_FALSE (vantrelLoadStandaloneStateFile (processor, TestEnvironment::home().getChildFile ("state.dat"), message));
}
} // namespace
