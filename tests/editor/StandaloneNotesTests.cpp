#include "tests/editor/EditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
// A processor made as the given wrapper makes it.
struct MadeBy
{
    explicit MadeBy (juce::AudioProcessor::WrapperType type) { juce::AudioProcessor::setTypeOfNextNewPlugin (type); }
    ~MadeBy() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
};

class StandaloneNotesTest : public PresetFolderTest
{
protected:
    void TearDown() override
    {
        StandaloneNotes::shownMarker().deleteFile();
        PresetFolderTest::TearDown();
    }

    // The alert's messages over a number of editor ticks, each closed with Return as it comes.
    static juce::StringArray messagesOver (VantrelTR8140AudioProcessor& processor, int ticks)
    {
        VantrelTR8140AudioProcessorEditor editor (processor);
        auto& alert = child<MoviraAlertComponent> (editor, "alert_");
        juce::StringArray messages;
        for (int i = 0; i < ticks; ++i)
        {
            editor.timerCallback();
            if (alert.isVisible())
            {
                messages.add (alert.getMessage());
                alert.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            }
        }
        return messages;
    }
};

TEST_F (StandaloneNotesTest, FirstStartExplainsTheMutedInputOnceAndAMissingDeviceEveryTime)
{
    StandaloneNotes::shownMarker().deleteFile();
    const auto ticks = StandaloneNotes::deviceGraceTicks + 5;
    {
        MadeBy standalone (juce::AudioProcessor::wrapperType_Standalone);
        VantrelTR8140AudioProcessor processor;
        EXPECT_EQ (messagesOver (processor, ticks), juce::StringArray (StandaloneNotes::firstStartText(), StandaloneNotes::noDeviceText()));
        EXPECT_TRUE (StandaloneNotes::shownMarker().existsAsFile());
    }
    {
        MadeBy standalone (juce::AudioProcessor::wrapperType_Standalone);
        VantrelTR8140AudioProcessor processor;
        EXPECT_EQ (messagesOver (processor, ticks), juce::StringArray (StandaloneNotes::noDeviceText()));
    }
    {
        // A device opened: the app's player set the rate and prepared the processor.
        MadeBy standalone (juce::AudioProcessor::wrapperType_Standalone);
        VantrelTR8140AudioProcessor processor;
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
    EXPECT_FALSE (StandaloneNotes::shownMarker().exists());
}
} // namespace
