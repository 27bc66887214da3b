/*
 * Tests the editor's preset display, which shows a "NAME value" read-out while a control is
 * dragged, hovered or clicked, and goes back to the preset name after a hold. The tests call
 * timerCallback directly, so every hold is counted in ticks rather than in time. Read-outs are
 * checked against the processor's own parameter text, so the editor and a host's generic view
 * agree. A failed preset load is shown as a message in the same display, while the sound, the
 * preset path and the modified mark stay as they were.
 */
#include "tests/editor/EditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
class ValueReadoutTest : public PresetFolderTest
{
protected:
    // Declared before any editor in a test body, so it outlives the editor that holds it.
    VantrelTR8140AudioProcessor processor;

    // What the preset display shows: the read-out while it is up, else the preset name.
    static juce::String display (VantrelTR8140AudioProcessorEditor& editor)
    {
        auto& readout = child<ValueReadout> (editor, "valueReadout_");
        // The read-out and the preset label share one place on screen, so whichever is visible is
        // what the user reads.
        return readout.isVisible() ? readout.getText() : child<juce::Label> (editor, "presetMenu_").getText();
    }

    // Each call stands for one timer tick, so `count` can be compared directly with the editor's
    // hold constants.
    static void ticks (VantrelTR8140AudioProcessorEditor& editor, int count)
    {
        for (int i = 0; i < count; ++i)
            editor.timerCallback();
    }

    juce::String hostText (int index) { return processor.getParameters()[index]->getCurrentValueAsText(); }
};

TEST_F (ValueReadoutTest, DraggedKnobShowsItsValueUntilAMomentAfterRelease)
{
    writePreset ("Init.vtrp", {});
    VantrelTR8140AudioProcessorEditor editor (processor);
    // A few ticks let the editor pick up the preset name before the first check.
    ticks (editor, 3);
    ASSERT_EQ (display (editor), "Init");

    auto& comp = child<juce::Slider> (editor, "compKnob_");
    // The drag moves straight up from y = 40 to y = 0, so the knob's value rises, and the halfway
    // point gives a second, different reading.
    const juce::Point<float> start (32.0f, 40.0f), middle (32.0f, 20.0f), end (32.0f, 0.0f);
    comp.mouseDown (mouseEvent (comp, start, start));
    EXPECT_EQ (display (editor), "COMP " + hostText (3));
    comp.mouseDrag (mouseEvent (comp, middle, start));
    const auto halfWay = display (editor);
    EXPECT_EQ (halfWay, "COMP " + hostText (3));
    comp.mouseDrag (mouseEvent (comp, end, start));
    EXPECT_EQ (display (editor), "COMP " + hostText (3));
    // The read-out follows the drag rather than freezing on the value it showed at the press.
    EXPECT_NE (display (editor), halfWay);
    // The display and a host's generic view agree, and the value is held while the button is down.
    EXPECT_EQ (hostText (3), ParameterTable::decimalText (processor.getParameter (3)));
    // While the button is down, no number of ticks takes the read-out away.
    ticks (editor, 100);
    EXPECT_EQ (display (editor), "COMP " + hostText (3));

    comp.mouseUp (mouseEvent (comp, end, start));
    // After release the read-out stays for readoutHoldTicks − 1 ticks; the next tick brings back
    // the name, starred because the drag changed a value.
    ticks (editor, VantrelTR8140AudioProcessorEditor::readoutHoldTicks - 1);
    EXPECT_TRUE (display (editor).startsWith ("COMP "));
    editor.timerCallback();
    EXPECT_EQ (display (editor), "Init*");
}

TEST_F (ValueReadoutTest, ResitingPointerShowsEachControlInTheHostsText)
{
    // Normalised 0.25 reads "2.50", so 0…1 spans 0…10; 1.0 on the type is its third step.
    processor.setParameter (ParameterTable::release, 0.25f);
    processor.setParameter (ParameterTable::compressorType, 1.0f);
    VantrelTR8140AudioProcessorEditor editor (processor);
    editor.timerCallback();

    // The shortcut button shows the type parameter's current text, not a caption of its own.
    const std::pair<const char*, juce::String> controls[] = {
        { "compKnob_", "COMP 2.00" }, { "releaseKnob_", "RELEASE 2.50" }, { "levelKnob_", "LEVEL 5.00" },
        { "typeKnob_", "TYPE Opto" }, { "linkOnButton_", "LINK Off" },    { "type2ShortcutButton_", "TYPE Opto" },
    };
    for (const auto& [name, text] : controls)
    {
        auto& control = child<juce::Component> (editor, name);
        const juce::Point<float> inside (2.0f, 2.0f);
        editor.mouseEnter (mouseEvent (control, inside, inside));
        // Hovering holds the read-out for as long as the pointer stays.
        ticks (editor, 100);
        EXPECT_EQ (display (editor), text) << name;
        editor.mouseExit (mouseEvent (control, inside, inside));
        ticks (editor, VantrelTR8140AudioProcessorEditor::readoutHoldTicks);
        EXPECT_NE (display (editor), text) << name;
    }

    // Clicks on the type captions and LINK show the new value; so does host automation while the pointer rests.
    auto& link = child<juce::Button> (editor, "linkOnButton_");
    const juce::Point<float> inside (2.0f, 2.0f);
    editor.mouseEnter (mouseEvent (link, inside, inside));
    // The click turns LINK from Off to On, and the read-out shows the new state at once.
    click (link);
    EXPECT_EQ (display (editor), "LINK On");
    click (child<juce::Button> (editor, "type2ShortcutButton_"));
    EXPECT_EQ (display (editor), "TYPE FET");
    editor.mouseEnter (mouseEvent (child<juce::Component> (editor, "levelKnob_"), inside, inside));
    // Normalised 0.75 reads "7.50"; one tick is enough for a change from outside to show while the
    // pointer rests on the knob.
    processor.setParameter (ParameterTable::level, 0.75f);
    editor.timerCallback();
    EXPECT_EQ (display (editor), "LEVEL 7.50");
}

TEST_F (ValueReadoutTest, FailedLoadSaysSoAndKeepsSoundAndName)
{
    // Parameter 5 differs between a and c, so the checks can tell which preset was loaded; "b"
    // sorts between them.
    writePreset ("a.vtrp", { { 5, 0.1f } });
    writePreset ("c.vtrp", { { 5, 0.9f } });
    const auto broken = PresetFolder::resolve ("b.vtrp");
    ASSERT_TRUE (broken.replaceWithText ("not a preset"));
    processor.setCurrentPresetPath ("a.vtrp");
    processor.setParameter (5, 0.1f);
    VantrelTR8140AudioProcessorEditor editor (processor);
    ticks (editor, 3);
    ASSERT_EQ (display (editor), "a");

    // The edit marks the preset as modified; the failed load must keep that star.
    processor.setParameter (3, 0.6f);
    editor.timerCallback();
    ASSERT_EQ (display (editor), "a*");

    click (child<juce::Button> (editor, "presetIncButton_"));
    EXPECT_EQ (display (editor), "Not a preset: b");
    EXPECT_EQ (processor.getCurrentPresetPath(), "a.vtrp");
    EXPECT_FLOAT_EQ (processor.getParameter (3), 0.6f);
    EXPECT_FLOAT_EQ (processor.getParameter (5), 0.1f);
    // The failure is reported in the display only, without raising the alert dialog.
    EXPECT_FALSE (child<MoviraAlertComponent> (editor, "alert_").isVisible());

    // Once the message hold runs out, the display goes back to the name and keeps the star.
    ticks (editor, VantrelTR8140AudioProcessorEditor::messageHoldTicks);
    EXPECT_EQ (display (editor), "a*");

    // The arrows step on past the file rather than sticking on it.
    click (child<juce::Button> (editor, "presetIncButton_"));
    EXPECT_EQ (processor.getCurrentPresetPath(), "c.vtrp");
    EXPECT_FLOAT_EQ (processor.getParameter (5), 0.9f);
    ticks (editor, 3);
    EXPECT_EQ (display (editor), "c");

    // Picked from the menu, the same.
    auto& menu = child<MoviraPresetMenu> (editor, "presetMenu_");
    // The menu is rebuilt so that it lists the broken file, which is then checked to be item 2.
    menu.rebuildMenu();
    ASSERT_EQ (menu.getItemName (2), "b");
    menu.itemChosen (2);
    EXPECT_EQ (display (editor), "Not a preset: b");
    EXPECT_EQ (processor.getCurrentPresetPath(), "c.vtrp");
    EXPECT_FLOAT_EQ (processor.getParameter (5), 0.9f);
    ticks (editor, VantrelTR8140AudioProcessorEditor::messageHoldTicks);
    EXPECT_EQ (display (editor), "c");
}
} // namespace
