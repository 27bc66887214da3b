/*
 * Drives the editor from the keyboard without a real window, covering focus order and titles,
 * value text, knob steps, the type switch, toggling switches, and Return and Escape in each
 * dialog. The Keyboard fixture builds a processor and an editor after PresetFolderTest has set up
 * the preset folder. It runs one timer pass so the controls pick up the parameter values, and it
 * destroys the editor before the folder is torn down. Keys go straight to keyPressed, or through
 * press, which walks up the parents. GestureRecorder listens on the processor to check that each
 * keyed change arrives as a begin, set, end gesture.
 */
#include "presets/PresetFile.h"
#include "tests/common/MessagePump.h"
#include "tests/editor/EditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
// Return and Escape presses shared by the dialog tests.
const juce::KeyPress returnKey (juce::KeyPress::returnKey);
const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);

// Records each host callback as text, such as "begin 4", in arrival order, so a test can compare
// the whole sequence at once.
struct GestureRecorder : juce::AudioProcessorListener
{
    juce::StringArray events;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.add ("set " + juce::String (index)); }
    // Changes that are not parameter changes are ignored, so they never add to the list.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.add ("begin " + juce::String (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.add ("end " + juce::String (index)); }
};

class Keyboard : public PresetFolderTest
{
protected:
    VantrelTR8140AudioProcessor processor;
    std::unique_ptr<VantrelTR8140AudioProcessorEditor> editor;

    void SetUp() override
    {
        PresetFolderTest::SetUp();
        // The editor is built only after the preset folder is set up, and one timer pass copies
        // the current parameter values into its controls before any test reads them.
        editor = std::make_unique<VantrelTR8140AudioProcessorEditor> (processor);
        editor->timerCallback();
    }
    void TearDown() override
    {
        // The editor goes first, before the folder it may use is torn down.
        editor.reset();
        PresetFolderTest::TearDown();
    }
    template <typename T> T& get (const char* name) { return child<T> (*editor, name); }
    // The key as the framework delivers it: to the focused control first, then up its parents.
    static bool press (juce::Component& focused, const juce::KeyPress& key)
    {
        // Stops at the first component that handles the key; returns false when none up to the top
        // does.
        for (auto* c = &focused; c != nullptr; c = c->getParentComponent())
            if (c->keyPressed (key))
                return true;
        return false;
    }
};

TEST_F (Keyboard, TabFollowsThePanelAndEveryStopHasAName)
{
    // getAllComponents lists the editor's focusable children in Tab order, and that order must
    // match the list below exactly.
    juce::KeyboardFocusTraverser traverser;
    juce::StringArray order, titles;
    for (auto* c : traverser.getAllComponents (editor.get()))
    {
        order.add (c->getName());
        titles.add (c->getTitle());
    }
    EXPECT_EQ (order,
               juce::StringArray ({ "fileButton_", "presetMenu_", "presetDecButton_", "presetIncButton_", "abButton_", "abCopyButton_",
                                    "linkOnButton_", "compKnob_", "releaseKnob_", "levelKnob_", "typeKnob_", "bypassButton_",
                                    "aboutShowButton_" }));
    // Every stop needs a non-empty title.
    EXPECT_FALSE (titles.contains ({}));

    // A click leaves the keys with the host (its transport's space bar); only Tab reaches a control.
    for (auto* c : traverser.getAllComponents (editor.get()))
        EXPECT_FALSE (c->getMouseClickGrabsKeyboardFocus()) << c->getName();

    // An open dialog keeps Tab inside itself.
    for (const auto* name : { "savePresetBrowser_", "overwritePresetComponent_", "alert_" })
        EXPECT_TRUE (get<juce::Component> (name).isKeyboardFocusContainer()) << name;
}

TEST_F (Keyboard, ControlsReadTheirValueAsTheHostDoes)
{
    processor.setParameter (ParameterTable::compressorType, 0.5f);
    processor.setParameter (ParameterTable::level, 0.25f);
    // The timer pass pushes the new parameter values into the sliders.
    editor->timerCallback();
    for (const auto& [name, index] : { std::pair<const char*, int> { "typeKnob_", ParameterTable::compressorType },
                                       { "compKnob_", ParameterTable::compressor },
                                       { "levelKnob_", ParameterTable::level } })
    {
        auto& slider = get<juce::Slider> (name);
        // The slider's text for its own value must equal the parameter's text, so the editor and
        // the host never show different readouts.
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), processor.getParameters()[index]->getCurrentValueAsText()) << name;
    }
    EXPECT_EQ (get<juce::Slider> ("typeKnob_").getTextFromValue (0.5), "FET");
}

TEST_F (Keyboard, KnobsMoveByArrowsFineStepsAndPages)
{
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    // Each case starts the release parameter at from, presses one key and expects to: arrows step
    // 0.01, shift or ctrl steps 0.001, page keys step 0.1, home and end jump to the ends, and
    // steps clamp at 0 and 1, so 0.95 plus 0.1 stops at 1.0.
    const struct
    {
        juce::KeyPress key;
        double from, to;
    } cases[] = {
        { juce::KeyPress (juce::KeyPress::upKey), 0.5, 0.51 },
        { juce::KeyPress (juce::KeyPress::rightKey), 0.5, 0.51 },
        { juce::KeyPress (juce::KeyPress::downKey), 0.5, 0.49 },
        { juce::KeyPress (juce::KeyPress::leftKey), 0.5, 0.49 },
        { juce::KeyPress (juce::KeyPress::upKey, shift, 0), 0.5, 0.501 },
        { juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0), 0.5, 0.499 },
        { juce::KeyPress (juce::KeyPress::pageUpKey), 0.5, 0.6 },
        { juce::KeyPress (juce::KeyPress::pageDownKey), 0.5, 0.4 },
        { juce::KeyPress (juce::KeyPress::pageUpKey), 0.95, 1.0 },
        { juce::KeyPress (juce::KeyPress::downKey), 0.0, 0.0 },
        { juce::KeyPress (juce::KeyPress::homeKey), 0.5, 0.0 },
        { juce::KeyPress (juce::KeyPress::endKey), 0.5, 1.0 },
    };
    auto& knob = get<juce::Slider> ("releaseKnob_");
    for (const auto& c : cases)
    {
        processor.setParameter (ParameterTable::release, (float)c.from);
        editor->timerCallback();
        // A fresh listener for each case records only this key's callbacks, and it is removed
        // before the next case.
        GestureRecorder host;
        processor.addListener (&host);
        EXPECT_TRUE (knob.keyPressed (c.key)) << c.key.getTextDescription();
        processor.removeListener (&host);
        EXPECT_NEAR (processor.getParameter (ParameterTable::release), c.to, 1.0e-6) << c.key.getTextDescription() << " from " << c.from;
        // A change must arrive as one full gesture on index 4; a clamped press that leaves the
        // value unchanged is not checked for events.
        if (c.from != c.to)
        {
            EXPECT_EQ (host.events, juce::StringArray ({ "begin 4", "set 4", "end 4" })) << c.key.getTextDescription();
        }
    }
    // A letter key is not handled, so it can pass on to the parents.
    EXPECT_FALSE (knob.keyPressed (juce::KeyPress ('a')));
}

TEST_F (Keyboard, TypeSwitchStepsAndSwitchesToggleWithSpace)
{
    auto& type = get<juce::Slider> ("typeKnob_");
    processor.setParameter (ParameterTable::compressorType, 0.0f);
    editor->timerCallback();
    // Down and right move the type one position of 0.5 toward 1.0, up and left move it toward 0.0,
    // and both directions stop at the ends.
    const std::pair<int, float> steps[]
        = { { juce::KeyPress::downKey, 0.5f }, { juce::KeyPress::rightKey, 1.0f }, { juce::KeyPress::downKey, 1.0f },
            { juce::KeyPress::upKey, 0.5f },   { juce::KeyPress::leftKey, 0.0f },  { juce::KeyPress::upKey, 0.0f } };
    for (const auto& [key, expected] : steps)
    {
        EXPECT_TRUE (type.keyPressed (juce::KeyPress (key)));
        EXPECT_FLOAT_EQ (processor.getParameter (ParameterTable::compressorType), expected);
    }

    // A press posts its click, as a mouse click does.
    const std::pair<const char*, int> switches[]
        = { { "linkOnButton_", ParameterTable::linkOn }, { "bypassButton_", ParameterTable::onBypass } };
    for (const auto& [name, index] : switches)
        for (const auto& key : { juce::KeyPress (juce::KeyPress::spaceKey), returnKey })
        {
            // Read before each press, so each of the two keys must flip the switch from whatever
            // state it is in.
            const auto before = processor.getParameter (index) > 0.5f;
            EXPECT_TRUE (get<juce::Component> (name).keyPressed (key));
            // The press posts its click, so the message loop runs for 200 ms before the parameter
            // is read.
            MessagePump::run (200);
            EXPECT_EQ (processor.getParameter (index) > 0.5f, !before) << name << " " << key.getTextDescription();
        }
}

TEST_F (Keyboard, ReturnConfirmsAndEscapeCancelsEveryDialog)
{
    // The file holds level 0.1 while the live patch has 0.9, so patchDiffers tells whether the
    // file has been rewritten.
    writePreset ("Lead.vtrp", { { ParameterTable::level, 0.1f } });
    processor.setCurrentPresetPath ("Lead.vtrp");
    processor.setParameter (ParameterTable::level, 0.9f);
    auto& browser = get<MoviraPresetBrowser> ("savePresetBrowser_");
    auto& overwrite = browser.getOverwriteDialog();
    const auto lead = PresetFolder::presetFolder().getChildFile ("Lead.vtrp");

    // Save As over an existing name: Escape in the overwrite prompt keeps the file and the dialog.
    browser.showDialog();
    browser.getBrowser().setFileName ("Lead");
    // A timer pass lets the browser take in the typed name before Return is pressed.
    browser.timerCallback();
    // Return may be handled along the name box's parent chain or by the browser itself; either one
    // counts.
    EXPECT_TRUE (press (browser.getFileNameBox(), returnKey) || browser.keyPressed (returnKey));
    MessagePump::run (200);
    ASSERT_TRUE (overwrite.isVisible());
    EXPECT_EQ (overwrite.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"Lead.vtrp\"");
    // Escape closes only the prompt: the file stays unwritten and Save As remains open.
    EXPECT_TRUE (press (overwrite, escapeKey));
    EXPECT_FALSE (overwrite.isVisible());
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (processor.patchDiffers (PresetFile::read (lead).get()));

    // Return in the prompt writes it and closes both.
    EXPECT_TRUE (browser.keyPressed (returnKey));
    ASSERT_TRUE (overwrite.isVisible());
    EXPECT_TRUE (press (overwrite, returnKey));
    EXPECT_FALSE (overwrite.isVisible());
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (processor.patchDiffers (PresetFile::read (lead).get()));

    // Escape from the name field closes Save As without writing.
    browser.showDialog();
    browser.getBrowser().setFileName ("Unsaved");
    EXPECT_TRUE (press (browser.getFileNameBox(), escapeKey));
    MessagePump::run (200);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (PresetFolder::presetFolder().getChildFile ("Unsaved.vtrp").exists());

    // The new folder prompt: Return creates, Escape leaves.
    browser.showDialog();
    auto& newFolder = browser.getNewFolderDialog();
    // Escape runs first, while the folder does not exist yet; Return must then create it. Each
    // pass resets the root to the preset folder and reopens the prompt.
    for (const auto& [key, created] : { std::pair<juce::KeyPress, bool> { escapeKey, false }, { returnKey, true } })
    {
        browser.getBrowser().setRoot (PresetFolder::presetFolder());
        click (browser.getNewFolderButton());
        newFolder.getTextEditor().setText ("Keys");
        EXPECT_TRUE (press (newFolder, key));
        EXPECT_FALSE (newFolder.isVisible());
        EXPECT_EQ (PresetFolder::presetFolder().getChildFile ("Keys").isDirectory(), created);
        // Either way, the Save As dialog stays modal behind the prompt.
        EXPECT_TRUE (browser.isCurrentlyModal (false));
    }
    // Escape closes the browser before the message box checks begin.
    EXPECT_TRUE (browser.keyPressed (escapeKey));

    // The message box: Return and Escape both close a box with one button; Escape cancels a question.
    auto& alert = get<MoviraAlertComponent> ("alert_");
    for (const auto& key : { returnKey, escapeKey })
    {
        alert.setMessage ("message");
        alert.showDialog (1, 4);
        EXPECT_TRUE (press (alert, key));
        EXPECT_FALSE (alert.isVisible());
    }
    int confirmed = 0;
    // Escape runs first, then Return; only Return runs the callback, so the count ends at 1.
    for (const auto& key : { escapeKey, returnKey })
    {
        alert.ask ("question", [&confirmed] { ++confirmed; });
        EXPECT_TRUE (press (alert, key));
        EXPECT_FALSE (alert.isVisible());
    }
    EXPECT_EQ (confirmed, 1);
    EXPECT_FALSE (alert.keyPressed (returnKey)) << "a hidden box takes no keys";
}

TEST_F (Keyboard, FocusRingFollowsTheFocusedControlInThePedalsColours)
{
    auto& ring = editor->getFocusRing();
    auto& knob = get<juce::Component> ("compKnob_");
    EXPECT_FALSE (ring.isVisible());
    // Following a target shows the ring around it, grown by FocusRing::margin on every side.
    ring.follow (&knob);
    EXPECT_TRUE (ring.isVisible());
    EXPECT_EQ (ring.getBounds(), knob.getBounds().expanded (FocusRing::margin));

    // The snapshot includes children, so the ring is drawn over the panel.
    const auto shot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    // The cream line on the ring's top edge, left of the knob's artwork.
    const auto onRing = shot.getPixelAt (ring.getX() + ring.getWidth() / 2, ring.getY() + 1);
    // Red and blue within 40 of the ink colour allow for antialiasing and blending with the panel
    // beneath.
    EXPECT_LT (std::abs (onRing.getRed() - PedalLookAndFeel::ink.getRed()), 40);
    EXPECT_LT (std::abs (onRing.getBlue() - PedalLookAndFeel::ink.getBlue()), 40);

    // A knob hidden, or focus on a dialog as a whole, or anywhere else: no ring.
    knob.setVisible (false);
    EXPECT_FALSE (ring.isVisible());
    knob.setVisible (true);
    juce::Component outside;
    // A null target, a component outside the editor and the alert dialog as a whole must each hide
    // the ring, even right after it followed the knob.
    for (auto* target : { static_cast<juce::Component*> (nullptr), &outside, &get<juce::Component> ("alert_") })
    {
        ring.follow (&knob);
        ring.follow (target);
        EXPECT_FALSE (ring.isVisible());
    }
}
} // namespace
