#pragma once

#include "ui/MoviraButtons.h"
#include "ui/PedalLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the dialogs share: their pictures by index, their buttons and labels, and the modal hand-over
// that lets a dialog open a sub-dialog over itself and take its modal state back afterwards.
namespace DialogParts
{
constexpr int dialogWidth = 325;
constexpr int dialogHeight = 454;

// Pictures with their sharp twins. Button strips: 1 OK, 3 CANCEL, 5 SAVE, 8 NEW FOLDER.
// Alert pictures: 1 warning, 4 error. Title pictures: 1 SAVE AS. Unknown indices give no picture.
ImageStrip picture (const char* resourceName);
ImageStrip alertPicture (int index);
ImageStrip titlePicture (int index);
// A picture at its own size with its top left corner at (x, y).
void drawPicture (juce::Graphics& g, const ImageStrip& picture, int x, int y);

const juce::Colour textColour = PedalLookAndFeel::dialogText;

std::unique_ptr<Movira2StateKickButton> makeButton (const juce::String& name, int pictureIndex, juce::Button::Listener& listener);
std::unique_ptr<juce::Label> makeLabel (const juce::String& name, const juce::String& text);

// Enabled with full alpha, or disabled and faded to half.
void setUsable (juce::Component& component, bool usable);

// With hand-over, a dialog being shown ends its parent's modal state and gives it back when hidden.
void releaseParent (juce::Component& dialog, bool handOver);
void restoreParent (juce::Component& dialog, bool handOver);
} // namespace DialogParts
