/*
 * Tests programs, channels and preset paths. Switching program pushes the active channel's stored
 * values to listeners and to the live state. Copying a channel moves values but leaves paths and
 * live values alone. Program names come from the active channel's preset path, and preset paths
 * map to files under the preset folder. A program change that selects another circuit type takes
 * effect only after a delay of several blocks.
 */
#include "processor/PluginProcessor.h"
#include "processor/PresetFolder.h"

#include <gtest/gtest.h>

namespace
{
struct RecordingListener : juce::AudioProcessorListener
{
    std::vector<std::pair<int, float>> changes;
    // Each notification is stored as an (index, value) pair.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changes.emplace_back (index, value); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

TEST (Programs, SetCurrentProgramNotifiesTheHostOfTheNewValues)
{
    VantrelTR8140AudioProcessor processor;
    auto& slot = processor.getProgramSlot (3);
    // Written straight into program 3's channel 0, so no listener hears them until the program is
    // selected.
    const float values[] = { 0.0f, 1.0f, 1.0f, 0.9f, 0.1f, 0.3f };
    for (int i = 0; i < 6; ++i)
        slot.channelValues[0][(size_t) i] = values[i];

    RecordingListener listener;
    processor.addListener (&listener);

    // 12 is one past the last program and -1 is below the first. Both must be ignored, leaving
    // program 0 selected, with no notification and programChanged unset.
    processor.setCurrentProgram (12);
    processor.setCurrentProgram (-1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (listener.changes.empty());
    EXPECT_FALSE (processor.programChanged.load());

    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    // One notification per parameter, in index order, each carrying the stored value, which also
    // becomes the host-visible and live value.
    ASSERT_EQ (listener.changes.size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (listener.changes[(size_t) i].first, i);
        EXPECT_FLOAT_EQ (listener.changes[(size_t) i].second, values[i]);
        EXPECT_FLOAT_EQ (processor.getParameter (i), values[i]);
        EXPECT_FLOAT_EQ (processor.getCurrentValue (i), values[i]);
    }
    EXPECT_TRUE (processor.programChanged.load());
    EXPECT_TRUE (processor.parametersChanged.load());
    EXPECT_TRUE (processor.channelChanged.load());
    processor.removeListener (&listener);
}

TEST (Programs, CopyChannelCopiesValuesButNotPathsOrLiveValues)
{
    VantrelTR8140AudioProcessor processor;
    // Live edits land on the active channel 0 of the current program.
    processor.setParameter (3, 0.9f);
    processor.setParameter (5, 0.1f);
    processor.setCurrentPresetPath ("Lead\\Crunch.vtrp");
    auto& slot = processor.getCurrentProgramSlot();
    // Written directly into channel 1, so the copy must overwrite it while the live value of
    // parameter 4 stays 0.5.
    slot.channelValues[1][4] = 0.77f;

    processor.copyChannel (0, 1);
    EXPECT_EQ (processor.getPresetPath (1), "Init.vtrp");
    EXPECT_EQ (processor.getPresetPath (0), "Lead\\Crunch.vtrp");
    EXPECT_FLOAT_EQ (processor.getCurrentValue (4), 0.5f);

    // Switching channel directly: getParameter now reads channel 1, which must match channel 0
    // after the copy.
    slot.activeChannel = 1;
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (processor.getParameter (i), slot.channelValues[0][(size_t) i].load()) << i;
    EXPECT_EQ (processor.getCurrentPresetPath(), "Init.vtrp");
    // With channel 1 active, setting the path changes only channel 1's path.
    processor.setCurrentPresetPath ("B.vtrp");
    EXPECT_EQ (processor.getPresetPath (1), "B.vtrp");
    EXPECT_EQ (processor.getPresetPath (0), "Lead\\Crunch.vtrp");
}

TEST (Programs, NamesFollowTheActiveChannelsPresetPath)
{
    VantrelTR8140AudioProcessor processor;
    const auto outside = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Elsewhere.vtrp");
    // Each path maps to its file name without .vtrp, with either separator and also for a file
    // outside the preset folder.
    const std::pair<juce::String, juce::String> cases[] = {
        { "Init.vtrp", "Init" },
        { "Lead\\Solo Boost.vtrp", "Solo Boost" },
        { "Bass/Round.vtrp", "Round" },
        { outside.getFullPathName(), "Elsewhere" },
    };
    for (const auto& [path, name] : cases)
    {
        processor.setCurrentPresetPath (path);
        EXPECT_EQ (processor.getProgramName (0), name) << path;
        // Program 11 still holds Init.vtrp, so only program 0 follows the path.
        EXPECT_EQ (processor.getProgramName (11), "Init");
    }
    // An index past the last program gives an empty name.
    EXPECT_EQ (processor.getProgramName (12), "");
}

TEST (Programs, PresetPathsResolveBelowThePresetFolder)
{
    const auto folder = PresetFolder::presetFolder();
    EXPECT_TRUE (folder.getFullPathName().endsWith ("Documents/Movira/Presets/VantrelTR8140")) << folder.getFullPathName();
    // Stored paths use backslashes and resolve to nested child files of the folder; toPresetPath
    // reverses that, and a file outside the folder keeps its full path.
    EXPECT_EQ (PresetFolder::resolve ("Lead\\Solo.vtrp"), folder.getChildFile ("Lead").getChildFile ("Solo.vtrp"));
    EXPECT_EQ (PresetFolder::toPresetPath (folder.getChildFile ("Lead").getChildFile ("Solo.vtrp")), "Lead\\Solo.vtrp");
    EXPECT_EQ (PresetFolder::toPresetPath (juce::File ("/tmp/x.vtrp")), "/tmp/x.vtrp");
    // A path that climbs with .. must resolve outside the folder.
    EXPECT_FALSE (PresetFolder::isInside (PresetFolder::resolve ("..\\..\\x.vtrp"), folder));
}

TEST (Programs, AProgramChangeSwitchesTheTypeAfterTheDelay)
{
    VantrelTR8140AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setCurrentProgram (5); // "Funk Snap", a FET sound
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    // Five 512-sample blocks at 48 kHz, about 53 ms, still report type 0; the sixth block moves
    // the target to 1.
    for (int i = 0; i < 5; ++i)
    {
        block.clear();
        processor.processBlock (block, midi);
    }
    EXPECT_EQ (processor.getTargetType(), 0);
    block.clear();
    processor.processBlock (block, midi);
    EXPECT_EQ (processor.getTargetType(), 1);
}
} // namespace
