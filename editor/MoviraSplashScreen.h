#pragma once

#include "ui/ImageStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The about panel: a full-window picture with the version, modal while shown, closed by any click on it.
class MoviraSplashScreen : public juce::Component
{
public:
    explicit MoviraSplashScreen (const juce::String& name);
    ~MoviraSplashScreen() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    virtual void showPanel();
    virtual void hidePanel();

    juce::Label versionLabel_;

private:
    ImageStrip picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoviraSplashScreen)
};
