#pragma once

#include "editor/MoviraButtons.h"
#include "editor/MoviraKnob.h"
#include "editor/MoviraSplashScreen.h"
#include "editor/MoviraVerticalSwitch2.h"
#include "editor/OptionMenu.h"
#include "presets/MoviraOverwriteComponent.h"
#include "presets/MoviraPresetBrowser.h"
#include "presets/MoviraPresetMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>

class VantrelTR8140AudioProcessor;

// The pedal window. It never hears from the processor: a 50 ms timer polls the processor's change
// flags and refreshes the controls without echoing them back.
class VantrelTR8140AudioProcessorEditor : public juce::AudioProcessorEditor,
                                          public juce::Timer,
                                          public juce::Button::Listener,
                                          public juce::Slider::Listener,
                                          public juce::Label::Listener
{
public:
    explicit VantrelTR8140AudioProcessorEditor (VantrelTR8140AudioProcessor& processor);
    ~VantrelTR8140AudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;

    // What the FILE button's menu acts on.
    OptionMenu::Targets optionMenuTargets();

private:
    int parameterIndexOf (juce::Slider* slider) const;
    void setParameterInGesture (int index, float value);
    void switchChannel();
    void loadSelectedPreset();
    void showOptionMenu();
    void showAboutPanel();
    juce::Image copyStripForActiveChannel() const;

    VantrelTR8140AudioProcessor& vantrelProcessor;

    juce::LookAndFeel_V3 lookAndFeel_;
    juce::Image backgroundImage_;
    juce::int32 nameRefreshCount_ = 0;
    Movira2StateKickButton fileButton_ { "fileButton_" };
    Movira2StateKickButton presetDecButton_ { "presetDecButton_" };
    Movira2StateKickButton presetIncButton_ { "presetIncButton_" };
    MoviraPresetMenu presetMenu_ { "presetMenu_" };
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
    juce::TooltipWindow tooltipWindow_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelTR8140AudioProcessorEditor)
};
