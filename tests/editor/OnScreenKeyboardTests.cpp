#include "tests/common/MessagePump.h"
#include "tests/editor/EditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
// On a real (virtual) display: the focus moves as the window system moves it, and keys arrive through
// the window's peer as typed keys do. Run under Xvfb (the editor_on_screen test).
class OnScreen : public PresetFolderTest
{
protected:
    VantrelTR8140AudioProcessor processor;
    std::unique_ptr<VantrelTR8140AudioProcessorEditor> editor;

    void SetUp() override
    {
        PresetFolderTest::SetUp();
        editor = std::make_unique<VantrelTR8140AudioProcessorEditor> (processor);
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        editor->toFront (true);
        // The window system's focus events arrive on their own time; start once they have.
        for (int i = 0; i < 40 && !(editor->getPeer() != nullptr && editor->getPeer()->isFocused()); ++i)
            MessagePump::run (50);
        ASSERT_TRUE (editor->getPeer() != nullptr && editor->getPeer()->isFocused());
        // A late focus-in event gives the keys back to the editor: let it come before the test starts.
        MessagePump::run (500);
        editor->timerCallback();
    }
    void TearDown() override
    {
        editor.reset();
        PresetFolderTest::TearDown();
    }

    // Gives the component the keys and waits until it holds them: on a busy machine the window
    // system's own focus events can arrive in between and move the focus first.
    void focus (juce::Component& component)
    {
        for (int i = 0; i < 40; ++i)
        {
            component.grabKeyboardFocus();
            MessagePump::run (50);
            if (component.hasKeyboardFocus (false))
                return;
        }
        FAIL() << component.getName() << " never took the keyboard focus";
    }

    void type (const juce::KeyPress& key)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleKeyPress (key);
        MessagePump::run (100);
    }
};

TEST_F (OnScreen, TabAndArrowsDriveTheFocusedControlAndTheRingFollows)
{
    // Clicked into (the editor takes the keys), Tab starts at the panel's first control.
    focus (*editor);
    type (juce::KeyPress (juce::KeyPress::tabKey));
    EXPECT_TRUE (child<juce::Component> (*editor, "fileButton_").hasKeyboardFocus (false));
    focus (*editor);
    type (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0));
    EXPECT_TRUE (child<juce::Component> (*editor, "aboutShowButton_").hasKeyboardFocus (false));

    auto& knob = child<juce::Slider> (*editor, "compKnob_");
    focus (knob);
    ASSERT_TRUE (knob.hasKeyboardFocus (false));
    EXPECT_EQ (editor->getFocusRing().getTarget(), &knob);
    EXPECT_TRUE (editor->getFocusRing().isVisible());

    const auto before = processor.getParameter (ParameterTable::compressor);
    type (juce::KeyPress (juce::KeyPress::pageUpKey));
    EXPECT_NEAR (processor.getParameter (ParameterTable::compressor), before + 0.1f, 1.0e-5);

    focus (knob);
    type (juce::KeyPress (juce::KeyPress::tabKey));
    auto& release = child<juce::Component> (*editor, "releaseKnob_");
    EXPECT_TRUE (release.hasKeyboardFocus (false))
        << "focus on "
        << (juce::Component::getCurrentlyFocusedComponent() != nullptr ? juce::Component::getCurrentlyFocusedComponent()->getName()
                                                                       : juce::String ("nothing"));
    EXPECT_EQ (editor->getFocusRing().getTarget(), &release);
}

TEST_F (OnScreen, SaveAsTakesTheFocusInItsNameFieldAndEscapeLeaves)
{
    auto targets = editor->optionMenuTargets();
    OptionMenu::act (OptionMenu::savePresetAs, targets);
    MessagePump::run (200);
    auto& browser = child<MoviraPresetBrowser> (*editor, "savePresetBrowser_");
    ASSERT_TRUE (browser.isVisible());
    EXPECT_TRUE (browser.getFileNameBox().hasKeyboardFocus (false));

    // Typing replaces the offered name.
    for (const auto c : juce::String ("Funk"))
        type (juce::KeyPress (0, {}, c));
    EXPECT_EQ (browser.getFileNameBox().getText(), "Funk");

    type (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (browser.isVisible());
    // The keys go back to the editor, not to some control that would then wear the ring.
    EXPECT_TRUE (editor->hasKeyboardFocus (false));
    EXPECT_FALSE (editor->getFocusRing().isVisible());
    EXPECT_FALSE (PresetFolder::presetFolder().getChildFile ("Funk.vtrp").exists());
}
TEST (OnScreenWindow, AGrowingWindowOfOurOwnIsMovedBackOnScreen)
{
    VantrelTR8140AudioProcessor processor;
    juce::DocumentWindow window ("Vantrel TR8140", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setUsingNativeTitleBar (false);
    auto* editor = new VantrelTR8140AudioProcessorEditor (processor);
    window.setContentOwned (editor, true);
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    window.setTopLeftPosition (area.getX() + 40, area.getBottom() - 500);
    window.setVisible (true);
    MessagePump::run (200);

    editor->setEditorScale (150);
    MessagePump::run (200);
    ASSERT_LE (window.getHeight(), area.getHeight());
    EXPECT_TRUE (area.contains (window.getBounds())) << window.getBounds().toString() << " in " << area.toString();
    EXPECT_EQ (window.getX(), area.getX() + 40);
}
} // namespace
