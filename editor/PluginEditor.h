#pragma once

#include "editor/MoviraSplashScreen.h"
#include "editor/OptionMenu.h"
#include "editor/StandaloneNotes.h"
#include "editor/ValueReadout.h"
#include "presets/MoviraOverwriteComponent.h"
#include "presets/MoviraPresetBrowser.h"
#include "presets/MoviraPresetMenu.h"
#include "ui/FocusRing.h"
#include "ui/MoviraButtons.h"
#include "ui/MoviraKnob.h"
#include "ui/MoviraVerticalSwitch2.h"
#include "ui/PedalLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class VantrelTR8140AudioProcessor;

// The pedal window. It never hears from the processor: a 50 ms timer polls the processor's change
// flags and refreshes the controls without echoing them back.
//
// Every child lies on panel_, laid out in the artwork's 325 x 454 units; the user's editor size
// scales the panel and the window, the host's content scale the whole editor (the framework's
// setScaleFactor). Controls draw from their sharp pictures wherever a unit is more than a pixel.
class VantrelTR8140AudioProcessorEditor : public juce::AudioProcessorEditor,
                                          public juce::Timer,
                                          public juce::Button::Listener,
                                          public juce::Slider::Listener,
                                          public juce::Label::Listener
{
public:
    static constexpr int panelWidth = 325;
    static constexpr int panelHeight = 454;
    // Timer ticks (50 ms) a value stays in the display after the pointer leaves its control.
    static constexpr int readoutHoldTicks = 20;
    // Timer ticks a failed preset load is reported in the display.
    static constexpr int messageHoldTicks = 60;

    explicit VantrelTR8140AudioProcessorEditor (VantrelTR8140AudioProcessor& processor);
    ~VantrelTR8140AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;
    // With the keys on the editor itself, Tab starts at the panel's first control, Shift+Tab at its last.
    bool keyPressed (const juce::KeyPress& key) override;

    // The controls that show their value report the pointer resting on them here.
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    // What the FILE button's menu acts on, and the menu as it is shown (in the pedal's look).
    OptionMenu::Targets optionMenuTargets();
    juce::PopupMenu optionMenu();

    // Sizes the window to percent of the artwork (100, 150 or 200).
    void setEditorScale (int percent);
    int getEditorScale() const { return scalePercent_; }
    // Moves a window of our own (the Standalone app's) back inside workArea when it reaches out of
    // it; a host's window is the host's to place.
    void keepWindowInside (juce::Rectangle<int> workArea);

    // Says that the preset folder is missing or empty and offers to put the factory presets back.
    void offerFactoryPresets();
    FocusRing& getFocusRing() { return focusRing_; }

private:
    int parameterIndexOf (juce::Component* control) const;
    juce::String readoutText (int index) const;
    void showReadout (int index, bool pinned);
    void setParameterInGesture (int index, float value);
    void switchChannel();
    // What the display showed before the selection moved is shown again if the load fails.
    void loadSelectedPreset (const juce::String& nameBefore, bool markBefore);
    void showOptionMenu();
    void showAboutPanel();
    void describeControls();
    void keepOnScreen();
    bool presetFolderHasPresets();
    void restoreFactoryPresets();
    void chooseEditorScale (int percent);
    std::pair<juce::Image, juce::Image> copyStripForActiveChannel() const;

    VantrelTR8140AudioProcessor& vantrelProcessor;

    PedalLookAndFeel lookAndFeel_;
    ImageStrip background_;
    juce::int32 nameRefreshCount_ = 0;
    int scalePercent_ = 100;
    int readoutIndex_ = -1;
    juce::Component* hoveredControl_ = nullptr;
    juce::Component* draggedControl_ = nullptr;
    juce::Component panel_ { "panel_" };
    FocusRing focusRing_ { panel_ };
    Movira2StateKickButton fileButton_ { "fileButton_" };
    Movira2StateKickButton presetDecButton_ { "presetDecButton_" };
    Movira2StateKickButton presetIncButton_ { "presetIncButton_" };
    MoviraPresetMenu presetMenu_ { "presetMenu_" };
    ValueReadout valueReadout_;
    Movira2StateButton abButton_ { "abButton_" };
    Movira2StateKickButton abCopyButton_ { "abCopyButton_" };
    Movira4StateButton3PDT bypassButton_ { "bypassButton_" };
    MoviraVerticalSwitch2 typeKnob_ { "typeKnob_" };
    Movira2StateButton linkOnButton_ { "linkOnButton_" };
    MoviraKnob compKnob_ { "compKnob_" };
    MoviraKnob releaseKnob_ { "releaseKnob_" };
    MoviraKnob levelKnob_ { "levelKnob_" };
    Movira2StateKickButton type1ShortcutButton_ { "type1ShortcutButton_" };
    Movira2StateKickButton type2ShortcutButton_ { "type2ShortcutButton_" };
    Movira2StateKickButton type3ShortcutButton_ { "type3ShortcutButton_" };
    MoviraPresetBrowser savePresetBrowser_;
    MoviraOverwriteComponent overwritePresetComponent_;
    MoviraAlertComponent alert_ { "alert_" };
    Movira2StateKickButton aboutShowButton_ { "aboutShowButton_" };
    MoviraSplashScreen aboutContainer_ { "aboutContainer_" };
    StandaloneNotes standaloneNotes_;
    juce::TooltipWindow tooltipWindow_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelTR8140AudioProcessorEditor)
};
