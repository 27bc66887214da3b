/*
 * Shows an about panel that draws one picture frame at the picture's own size, with a version
 * label placed over it, and starts hidden. showPanel makes it modal and visible; a mouse press
 * anywhere on it calls hidePanel, which leaves the modal state and hides it.
 */
#include "editor/MoviraSplashScreen.h"

#include "presets/DialogParts.h"
#include "ui/Artwork.h"

MoviraSplashScreen::MoviraSplashScreen (const juce::String& name) : juce::Component (name), versionLabel_ ("versionLabel_", {})
{
    picture.setOrClear (Artwork::load (Artwork::about), 1, Artwork::loadSharp (Artwork::about));
    setSize (picture.frameWidth, picture.frameHeight);
    addAndMakeVisible (versionLabel_);
    versionLabel_.setBounds (150, 112, 100, 16);
    versionLabel_.setJustificationType (juce::Justification::bottomLeft);
    versionLabel_.setColour (juce::Label::textColourId, DialogParts::textColour);
    setVisible (false);
}

MoviraSplashScreen::~MoviraSplashScreen()
{
    // Leaves the modal state first, so no modal state outlives the component.
    if (isCurrentlyModal (false))
        exitModalState (0);
}

void MoviraSplashScreen::mouseDown (const juce::MouseEvent&) { hidePanel(); }

void MoviraSplashScreen::paint (juce::Graphics& g) { picture.draw (g, 0, getLocalBounds()); }

void MoviraSplashScreen::showPanel()
{
    // The check keeps a second showPanel from entering the modal state again.
    if (!isCurrentlyModal (false))
        enterModalState (true, nullptr, false);
    setVisible (true);
}

void MoviraSplashScreen::hidePanel()
{
    exitModalState (1);
    setVisible (false);
}
