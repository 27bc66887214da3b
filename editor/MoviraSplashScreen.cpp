#include "editor/MoviraSplashScreen.h"

#include "editor/Artwork.h"
#include "presets/DialogParts.h"

MoviraSplashScreen::MoviraSplashScreen (const juce::String& componentName) :
    juce::Component (componentName), versionLabel_ ("versionLabel_", {})
{
    picture = Artwork::load (Artwork::about);
    setSize (picture.getWidth(), picture.getHeight());
    addAndMakeVisible (versionLabel_);
    versionLabel_.setBounds (150, 112, 100, 16);
    versionLabel_.setJustificationType (juce::Justification::bottomLeft);
    versionLabel_.setColour (juce::Label::textColourId, DialogParts::textColour);
    setVisible (false);
}

MoviraSplashScreen::~MoviraSplashScreen()
{
    if (isCurrentlyModal (false))
        exitModalState (0);
}

void MoviraSplashScreen::mouseDown (const juce::MouseEvent&) { hidePanel(); }

void MoviraSplashScreen::paint (juce::Graphics& g) { g.drawImage (picture, getLocalBounds().toFloat()); }

void MoviraSplashScreen::showPanel()
{
    if (!isCurrentlyModal (false))
        enterModalState (true, nullptr, false);
    setVisible (true);
}

void MoviraSplashScreen::hidePanel()
{
    exitModalState (1);
    setVisible (false);
}
