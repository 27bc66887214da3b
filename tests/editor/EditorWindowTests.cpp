/*
 * Tests of the plug-in editor's window: where its controls sit, how each timer tick brings
 * controls and the preset name up to date with the processor, the "*" mark on the name, the preset
 * arrows and their alerts, the A/B channels, host gestures, the about panel and the restoring of
 * factory presets. Each test prepares the processor's program slots or preset files, builds an
 * editor, then calls timerCallback by hand and clicks through EditorTestSupport::click. The
 * fixture derives from PresetFolderTest, so every test starts with an emptied preset folder and no
 * settings file. HostRecorder stands where a host would listen, to check what the host is told and
 * in what order.
 */
#include "presets/FactoryPresetRestore.h"
#include "tests/editor/EditorTestSupport.h"
#include "ui/Artwork.h"

using namespace EditorTestSupport;

namespace
{
// Records every parameter change as (index, value) and every gesture edge as "begin n" or "end n",
// in order of arrival, so a test can compare a whole sequence such as "begin 1,end 1".
struct HostRecorder : juce::AudioProcessorListener
{
    std::vector<std::pair<int, float>> values;
    juce::StringArray gestures;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { values.emplace_back (index, value); }
    // Other changes are ignored: the tests compare only parameter values and gestures.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        gestures.add ("begin " + juce::String (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        gestures.add ("end " + juce::String (index));
    }
};

// A fixture member, so the processor outlives the editors each test body builds on it and can be
// shared by several editors in one test.
class EditorWindow : public PresetFolderTest
{
protected:
    VantrelTR8140AudioProcessor processor;

    // Throws std::runtime_error through child when no descendant has that name, so a renamed
    // control fails the test loudly.
    template <typename T> T& get (VantrelTR8140AudioProcessorEditor& editor, const char* name) { return child<T> (editor, name); }
    // The preset label's text, which is the tests' way of reading both the preset name and its
    // trailing "*".
    static juce::String shownName (VantrelTR8140AudioProcessorEditor& editor)
    {
        return child<juce::Label> (editor, "presetMenu_").getText();
    }
};

TEST_F (EditorWindow, ChildrenSitWhereTheArtworkExpectsThem)
{
    VantrelTR8140AudioProcessorEditor editor (processor);
    EXPECT_EQ (editor.getWidth(), 325);
    EXPECT_EQ (editor.getHeight(), 454);
    EXPECT_FALSE (editor.isResizable());

    // The keys at their artwork's size, so that nothing is stretched; the badge's click area below the
    // type switch, which it must not cover.
    const std::pair<const char*, juce::Rectangle<int>> layout[] = {
        { "fileButton_", { 5, 3, 58, 26 } },
        { "presetDecButton_", { 262, 3, 29, 26 } },
        { "presetIncButton_", { 291, 3, 29, 26 } },
        { "presetMenu_", { 67, 3, 192, 26 } },
        { "abButton_", { 92, 35, 62, 23 } },
        { "abCopyButton_", { 162, 30, 75, 26 } },
        { "bypassButton_", { 222, 354, 90, 99 } },
        { "linkOnButton_", { 263, 62, 54, 22 } },
        { "typeKnob_", { 18, 297, 64, 90 } },
        { "compKnob_", { 35, 136, 64, 65 } },
        { "releaseKnob_", { 131, 156, 64, 65 } },
        { "levelKnob_", { 226, 177, 64, 65 } },
        { "aboutShowButton_", { 15, 388, 109, 49 } },
        { "aboutContainer_", { 0, 0, 325, 454 } },
        { "type1ShortcutButton_", { 88, 304, 39, 10 } },
        { "type2ShortcutButton_", { 88, 323, 18, 10 } },
        { "type3ShortcutButton_", { 88, 342, 49, 10 } },
        { "savePresetBrowser_", { 0, 0, 325, 454 } },
        { "overwritePresetComponent_", { 0, 0, 325, 454 } },
        { "alert_", { 0, 0, 325, 454 } },
    };
    auto& panel = get<juce::Component> (editor, "panel_");
    EXPECT_EQ (panel.getBounds(), editor.getLocalBounds());
    int stackIndex = -1;
    for (const auto& [name, bounds] : layout)
    {
        auto& c = child<juce::Component> (panel, name);
        EXPECT_EQ (c.getBounds(), bounds) << name;
        EXPECT_EQ (c.getParentComponent(), &panel) << name;
        // The overlays span the whole 325-pixel width and start hidden; every other listed child
        // must be visible.
        const auto hidden = bounds.getWidth() == 325;
        EXPECT_EQ (c.isVisible(), !hidden) << name;
        // The type switch is left out of this order check; the two checks below place it after
        // linkOnButton_ and before compKnob_.
        if (juce::String (name) != "typeKnob_")
        {
            // Each listed child must sit above the one before it in the stack, so the overlays
            // near the end of the list are drawn on top of the keys and knobs.
            EXPECT_GT (panel.getIndexOfChildComponent (&c), stackIndex) << name;
            stackIndex = panel.getIndexOfChildComponent (&c);
        }
    }
    EXPECT_LT (panel.getIndexOfChildComponent (&get<juce::Component> (editor, "linkOnButton_")),
               panel.getIndexOfChildComponent (&get<juce::Component> (editor, "typeKnob_")));
    EXPECT_LT (panel.getIndexOfChildComponent (&get<juce::Component> (editor, "typeKnob_")),
               panel.getIndexOfChildComponent (&get<juce::Component> (editor, "compKnob_")));

    // The value read-out lies exactly over the preset display and lets its clicks through.
    auto& readout = get<ValueReadout> (editor, "valueReadout_");
    EXPECT_EQ (readout.getBounds(), get<juce::Component> (editor, "presetMenu_").getBounds());
    EXPECT_FALSE (readout.isVisible());
    // Both start true, so the test fails unless the call actually clears them.
    bool interceptsSelf = true, interceptsChildren = true;
    readout.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);

    // Where the user clicks, by what the framework finds at that point: the badge's click area
    // begins below the switch's last row.
    EXPECT_EQ (panel.getComponentAt (40, 386), &get<juce::Component> (editor, "typeKnob_"));
    // The switch spans rows 297 to 386 (297 + 90) and the badge begins at row 388, so y 386 still
    // hits the switch and y 388 the badge.
    EXPECT_EQ (panel.getComponentAt (40, 388), &get<juce::Component> (editor, "aboutShowButton_"));
}

TEST_F (EditorWindow, FirstTickShowsTheProgramItsChannelAndItsPresetName)
{
    auto& slot = processor.getCurrentProgramSlot();
    // Channel B's six values by parameter index: bypass, type and link at 1, then comp 0.7,
    // release 0.3 and level 0.6.
    const float bValues[] = { 1.0f, 1.0f, 1.0f, 0.7f, 0.3f, 0.6f };
    for (int i = 0; i < 6; ++i)
        slot.channelValues[1][(size_t)i] = bValues[i];
    slot.presetPath[1] = "Lead.vtrp";
    slot.activeChannel = 1;
    // The same six values are written to the file, so B's preset name must show without a mark.
    writePreset ("Lead.vtrp", { { 0, 1.0f }, { 1, 1.0f }, { 2, 1.0f }, { 3, 0.7f }, { 4, 0.3f }, { 5, 0.6f } });

    VantrelTR8140AudioProcessorEditor editor (processor);
    // Building the editor leaves all three processor flags raised; the first tick must consume
    // them, as checked at the end.
    EXPECT_TRUE (processor.parametersChanged && processor.channelChanged && processor.programChanged);
    editor.timerCallback();

    EXPECT_TRUE (get<juce::Button> (editor, "abButton_").getToggleState());
    // With channel B active, the copy key shows the copy-B-to-A picture.
    EXPECT_TRUE (samePixels (get<MoviraStripButton> (editor, "abCopyButton_").getStrip().image, Artwork::load (Artwork::copyBToA)));
    EXPECT_TRUE (get<juce::Button> (editor, "bypassButton_").getToggleState());
    EXPECT_TRUE (get<juce::Button> (editor, "linkOnButton_").getToggleState());
    EXPECT_DOUBLE_EQ (get<juce::Slider> (editor, "typeKnob_").getValue(), 1.0);
    EXPECT_DOUBLE_EQ (get<juce::Slider> (editor, "compKnob_").getValue(), (double)0.7f);
    EXPECT_DOUBLE_EQ (get<juce::Slider> (editor, "releaseKnob_").getValue(), (double)0.3f);
    EXPECT_DOUBLE_EQ (get<juce::Slider> (editor, "levelKnob_").getValue(), (double)0.6f);
    EXPECT_EQ (shownName (editor), "Lead");
    EXPECT_FALSE (processor.parametersChanged || processor.channelChanged || processor.programChanged);
}

TEST_F (EditorWindow, HostAutomationMovesControlsAndMarksThePreset)
{
    writePreset ("Init.vtrp", {});
    VantrelTR8140AudioProcessorEditor editor (processor);
    // Several ticks, since the name may only settle after more than one tick.
    for (int i = 0; i < 3; ++i)
        editor.timerCallback();
    EXPECT_EQ (shownName (editor), "Init");

    // The mark says the values differ from the file, not that something was touched.
    processor.setParameter (3, processor.getParameter (3));
    editor.timerCallback();
    EXPECT_EQ (shownName (editor), "Init");

    // Release 0.9 and type 0.5; type 0.5 is shown as frame 1 of the switch.
    processor.setParameter (4, 0.9f);
    processor.setParameter (1, 0.5f);
    editor.timerCallback();
    EXPECT_DOUBLE_EQ (get<juce::Slider> (editor, "releaseKnob_").getValue(), (double)0.9f);
    EXPECT_EQ (get<MoviraVerticalSwitch2> (editor, "typeKnob_").frameIndex(), 1);
    EXPECT_EQ (shownName (editor), "Init*");
}

TEST_F (EditorWindow, ProgramChangeRefreshesTheNameInThreeTicks)
{
    writePreset ("Lead.vtrp", { { 3, 0.9f } });
    for (const auto program : { 2, 3 })
    {
        // Programs start as factory sounds: begin these two from the defaults.
        auto& slot = processor.getProgramSlot (program);
        // Defaults first, so only comp (index 3) decides whether a program matches Lead.vtrp.
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            slot.channelValues[0][(size_t)i] = ParameterTable::defaultValue (i);
        slot.presetPath[0] = "Lead.vtrp";
        // Program 2 matches the file's 0.9; program 3 differs with 0.1.
        slot.channelValues[0][3] = program == 2 ? 0.9f : 0.1f;
    }
    VantrelTR8140AudioProcessorEditor editor (processor);
    for (int i = 0; i < 5; ++i)
        editor.timerCallback();

    processor.setCurrentProgram (2);
    auto& label = get<juce::Label> (editor, "presetMenu_");
    // After the label is scribbled over, ticks 1 to 3 still write "Lead" back, but tick 4 leaves
    // the scribble: the name is refreshed for exactly three ticks after a program change.
    for (int tick = 1; tick <= 4; ++tick)
    {
        editor.timerCallback();
        EXPECT_EQ (label.getText(), tick <= 3 ? "Lead" : "scribble") << tick;
        label.setText ("scribble", juce::dontSendNotification);
    }
    EXPECT_DOUBLE_EQ (get<juce::Slider> (editor, "compKnob_").getValue(), (double)0.9f);

    processor.setCurrentProgram (3);
    editor.timerCallback();
    // Program 3 keeps Lead.vtrp's path but comp 0.1 against the file's 0.9, so the name is marked.
    EXPECT_EQ (label.getText(), "Lead*");
}

TEST_F (EditorWindow, ArrowsLoadPresetsAndWarnAboutNewerOnes)
{
    writePreset ("a.vtrp", { { 5, 0.1f } });
    // Written with presetVersion "2.0" against the default "1.0", so loading it must raise the
    // newer-version alert.
    writePreset ("b.vtrp", { { 5, 0.9f } }, "2.0");
    processor.setCurrentPresetPath ("a.vtrp");
    VantrelTR8140AudioProcessorEditor editor (processor);
    editor.timerCallback();
    auto& alert = get<MoviraAlertComponent> (editor, "alert_");

    // From a.vtrp the next preset is b.vtrp.
    click (get<juce::Button> (editor, "presetIncButton_"));
    EXPECT_EQ (processor.getCurrentPresetPath(), "b.vtrp");
    EXPECT_FLOAT_EQ (processor.getParameter (5), 0.9f);
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(),
               "\"b.vtrp\"\nwas made using a newer version of Vantrel TR8140.\nTo use this preset correctly, please install "
               "the newest version from: " VANTREL_DOWNLOAD_URL);
    // The load raises the processor's flags; the controls change only at the next tick.
    EXPECT_TRUE (processor.programChanged && processor.parametersChanged);
    editor.timerCallback();
    EXPECT_DOUBLE_EQ (get<juce::Slider> (editor, "levelKnob_").getValue(), (double)0.9f);
    EXPECT_EQ (shownName (editor), "b");
    click (alert.getOkButton());
    EXPECT_FALSE (alert.isVisible());

    // a.vtrp is not newer, so stepping back shows no alert.
    click (get<juce::Button> (editor, "presetDecButton_"));
    EXPECT_EQ (processor.getCurrentPresetPath(), "a.vtrp");
    EXPECT_FLOAT_EQ (processor.getParameter (5), 0.1f);
    EXPECT_FALSE (alert.isVisible());
}

TEST_F (EditorWindow, CopyAndSwitchChannels)
{
    auto& slot = processor.getCurrentProgramSlot();
    // Comp 0.8 on channel A, the active one.
    processor.setParameter (3, 0.8f);
    slot.presetPath = { "A.vtrp", "B.vtrp" };
    VantrelTR8140AudioProcessorEditor editor (processor);
    editor.timerCallback();

    // Copying A to B takes A's values and A's preset path, while the current values stay as they
    // are, so no flags are raised.
    click (get<juce::Button> (editor, "abCopyButton_"));
    EXPECT_FLOAT_EQ (slot.channelValues[1][3].load(), 0.8f);
    EXPECT_EQ (processor.getPresetPath (1), "A.vtrp");
    EXPECT_FALSE (processor.parametersChanged || processor.programChanged);

    HostRecorder host;
    processor.addListener (&host);
    // A is changed to 0.25 after the copy, so the switch to B must bring back B's 0.8.
    processor.setParameter (3, 0.25f);
    click (get<juce::Button> (editor, "abButton_"));
    EXPECT_EQ (slot.activeChannel.load(), 1);
    // A.vtrp does not exist: marked as missing.
    EXPECT_EQ (shownName (editor), "A*");
    EXPECT_FLOAT_EQ (processor.getCurrentValue (3), 0.8f);
    // Switching channels tells the host all six values, comp among them with B's 0.8.
    ASSERT_EQ (host.values.size(), 6u);
    EXPECT_EQ (host.values[3], std::make_pair (3, 0.8f));
    EXPECT_TRUE (processor.programChanged && processor.parametersChanged);
    EXPECT_TRUE (samePixels (get<MoviraStripButton> (editor, "abCopyButton_").getStrip().image, Artwork::load (Artwork::copyBToA)));

    // With B active the copy key now copies B into A.
    click (get<juce::Button> (editor, "abCopyButton_"));
    EXPECT_FLOAT_EQ (slot.channelValues[0][3].load(), 0.8f);
    click (get<juce::Button> (editor, "abButton_"));
    EXPECT_EQ (slot.activeChannel.load(), 0);
    EXPECT_EQ (shownName (editor), "A*");
    processor.removeListener (&host);
}

TEST_F (EditorWindow, ControlsSetParametersInsideGestures)
{
    VantrelTR8140AudioProcessorEditor editor (processor);
    editor.timerCallback();
    HostRecorder host;
    processor.addListener (&host);

    // Each entry is the button, the parameter index it sets and the value expected after the
    // click; bypass is clicked twice, first to 0 and then to 1.
    const std::tuple<const char*, int, float> clicks[] = {
        { "type2ShortcutButton_", 1, 0.5f }, { "type3ShortcutButton_", 1, 1.0f }, { "type1ShortcutButton_", 1, 0.0f },
        { "bypassButton_", 0, 0.0f },        { "bypassButton_", 0, 1.0f },        { "linkOnButton_", 2, 1.0f },
    };
    for (const auto& [name, index, value] : clicks)
    {
        host.values.clear();
        host.gestures.clear();
        click (get<juce::Button> (editor, name));
        EXPECT_FLOAT_EQ (processor.getParameter (index), value) << name;
        EXPECT_EQ (host.gestures.joinIntoString (","), "begin " + juce::String (index) + ",end " + juce::String (index)) << name;
        // One value per click, inside one begin/end pair.
        ASSERT_EQ (host.values.size(), 1u) << name;
    }

    {
        // After the loop the type is 0, so this click moves it to 0.5, frame 1 of the switch.
        click (get<juce::Button> (editor, "type2ShortcutButton_"));
        editor.timerCallback();
        EXPECT_EQ (get<MoviraVerticalSwitch2> (editor, "typeKnob_").frameIndex(), 1);
        EXPECT_TRUE (shownName (editor).endsWith ("*"));
    }

    // Dragging the release knob up by 50 pixels, then double-clicking it back to 0.5.
    auto& release = get<juce::Slider> (editor, "releaseKnob_");
    host.gestures.clear();
    // A 50-pixel drag upwards, from y 40 to y -10, moves release from 0.5 to 0.7, that is 0.004
    // per pixel.
    const juce::Point<float> start (32.0f, 40.0f), end (32.0f, -10.0f);
    release.mouseDown (mouseEvent (release, start, start));
    release.mouseDrag (mouseEvent (release, end, start));
    release.mouseUp (mouseEvent (release, end, start));
    EXPECT_NEAR (processor.getParameter (4), 0.7f, 1e-6);
    EXPECT_EQ (host.gestures.joinIntoString (","), "begin 4,end 4");

    host.values.clear();
    // A double-click resets release to 0.5 and tells the host, so the last recorded value must be
    // (4, 0.5).
    release.mouseDoubleClick (mouseEvent (release, start, start, 2));
    EXPECT_FLOAT_EQ (processor.getParameter (4), 0.5f);
    ASSERT_FALSE (host.values.empty());
    EXPECT_EQ (host.values.back(), std::make_pair (4, 0.5f));

    // A click on the type switch: top eighth VCA, to three eighths FET, below that Opto.
    auto& typeSwitch = get<juce::Slider> (editor, "typeKnob_");
    // The switch is 90 pixels high: the top eighth ends at 11.25 and three eighths at 33.75, so y
    // 4 and 2 give 0, y 22 gives 0.5 and y 60 gives 1.
    const std::pair<float, float> switchClicks[] = { { 4.0f, 0.0f }, { 22.0f, 0.5f }, { 60.0f, 1.0f }, { 2.0f, 0.0f } };
    for (const auto& [y, value] : switchClicks)
    {
        const juce::Point<float> at (32.0f, y);
        typeSwitch.mouseDown (mouseEvent (typeSwitch, at, at));
        typeSwitch.mouseUp (mouseEvent (typeSwitch, at, at));
        EXPECT_FLOAT_EQ (processor.getParameter (1), value) << y;
    }
    processor.removeListener (&host);
}

TEST_F (EditorWindow, AboutPanelShowsTheVersionAndClosesOnAClick)
{
    VantrelTR8140AudioProcessorEditor editor (processor);
    auto& about = get<MoviraSplashScreen> (editor, "aboutContainer_");
    EXPECT_FALSE (about.isVisible());
    click (get<juce::Button> (editor, "aboutShowButton_"));
    EXPECT_TRUE (about.isVisible());
    // Shown modally, so the rest of the editor gets no clicks while it is up.
    EXPECT_TRUE (about.isCurrentlyModal (false));
    EXPECT_EQ (about.versionLabel_.getText(), "1.0.1 (64bit)");
    EXPECT_EQ (about.versionLabel_.getBounds(), juce::Rectangle<int> (150, 112, 100, 16));

    // Any point on the panel closes it; this one is far from the version label.
    const juce::Point<float> at (20.0f, 300.0f);
    about.mouseDown (mouseEvent (about, at, at));
    EXPECT_FALSE (about.isVisible());
    EXPECT_FALSE (about.isCurrentlyModal (false));
}
TEST_F (EditorWindow, MarkSaysTheValuesDifferFromEachSlotsFile)
{
    writePreset ("Init.vtrp", {});
    // My Tone holds level 0.9, the same as channel B's values, so B starts unmarked too.
    writePreset ("My Tone.vtrp", { { ParameterTable::level, 0.9f } });
    auto& slot = processor.getCurrentProgramSlot();
    slot.presetPath = { "Init.vtrp", "My Tone.vtrp" };
    slot.channelValues[1][(size_t)ParameterTable::level] = 0.9f;
    VantrelTR8140AudioProcessorEditor editor (processor);
    for (int i = 0; i < 3; ++i)
        editor.timerCallback();
    ASSERT_EQ (shownName (editor), "Init");

    // Link on and off again: every value is Init's again, and so is the name.
    auto& link = get<juce::Button> (editor, "linkOnButton_");
    // Link on makes the values differ from Init; link off makes every value Init's again, so the
    // mark goes away.
    for (const auto* expected : { "Init*", "Init" })
    {
        click (link);
        editor.timerCallback();
        EXPECT_EQ (shownName (editor), expected);
    }

    // A copied into B brings Init's values and name: B shows "Init" without a mark.
    click (get<juce::Button> (editor, "abCopyButton_"));
    EXPECT_EQ (processor.getPresetPath (1), "Init.vtrp");
    click (get<juce::Button> (editor, "abButton_"));
    for (int i = 0; i < 3; ++i)
        editor.timerCallback();
    EXPECT_EQ (shownName (editor), "Init");

    // Each slot is measured against its own file.
    processor.setParameterNotifyingHost (ParameterTable::release, 0.9f);
    editor.timerCallback();
    EXPECT_EQ (shownName (editor), "Init*");
    click (get<juce::Button> (editor, "abButton_"));
    for (int i = 0; i < 3; ++i)
        editor.timerCallback();
    EXPECT_EQ (shownName (editor), "Init");
}

TEST_F (EditorWindow, MissingPresetFolderIsSaidAndTheFactoryPresetsComeBack)
{
    const auto folder = PresetFolder::presetFolder();
    const auto factory = juce::File (VANTREL_SOURCE_DIR).getChildFile ("factory-presets");
    // Two states are checked: no preset folder at all, and a folder that holds only an empty
    // subfolder.
    for (const auto* state : { "is missing", "holds no presets" })
    {
        folder.deleteRecursively();
        if (juce::String (state) == "holds no presets")
        {
            ASSERT_TRUE (folder.getChildFile ("Empty").createDirectory());
        }
        VantrelTR8140AudioProcessorEditor editor (processor);
        editor.timerCallback();
        auto& alert = get<MoviraAlertComponent> (editor, "alert_");
        auto& menu = get<MoviraPresetMenu> (editor, "presetMenu_");

        // A click on the name and the arrows all say so, instead of nothing or "Not a preset".
        for (auto* source : { "name", "presetIncButton_", "presetDecButton_" })
        {
            if (juce::String (source) == "name")
                menu.showMenu();
            else
                click (get<juce::Button> (editor, source));
            EXPECT_TRUE (alert.isVisible()) << source;
            // The message names the folder in quotes, then states what is wrong on the next line.
            EXPECT_TRUE (alert.getMessage().contains (folder.getFullPathName() + "\"\n" + state)) << alert.getMessage();
            EXPECT_TRUE (alert.getCancelButton().isVisible());
            EXPECT_FALSE (get<ValueReadout> (editor, "valueReadout_").isVisible()) << source;
            click (alert.getCancelButton());
            // Cancel restores nothing.
            EXPECT_FALSE (folder.getChildFile ("Init.vtrp").exists());
        }

        menu.showMenu();
        // OK restores the factory presets and closes the alert.
        click (alert.getOkButton());
        EXPECT_FALSE (alert.isVisible());
        // Byte for byte the presets that ship, written by the plug-in's own preset writer.
        for (const auto& shipped : factory.findChildFiles (juce::File::findFiles, true, "*.vtrp"))
        {
            const auto restored = folder.getChildFile (shipped.getRelativePathFrom (factory));
            EXPECT_EQ (restored.loadFileAsString(), shipped.loadFileAsString()) << restored.getFullPathName();
        }
        // After the restore, the current preset name is Init.
        EXPECT_EQ (shownName (editor), "Init");
    }

    // Never over a preset the user already has.
    folder.getChildFile ("Init.vtrp").replaceWithText ("mine");
    folder.getChildFile ("VCA/Gentle Glue.vtrp").deleteFile();
    // Only the missing preset is written, and the count of files written is returned; the user's
    // Init stays untouched.
    EXPECT_EQ (FactoryPresetRestore::restoreMissing (folder), 1);
    EXPECT_EQ (folder.getChildFile ("Init.vtrp").loadFileAsString(), "mine");
}
} // namespace
