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

// A preset's path as a user reads it: relative to the preset folder (or full outside it), with the
// system's own separators rather than the backslashes preset documents store.
juce::String shownPath (const juce::File& file);
juce::String shownPath (const juce::String& presetPath);

// Enabled with full alpha, or disabled and faded to half.
void setUsable (juce::Component& component, bool usable);

// Tab stays inside the dialog, and the dialog takes the keys its controls leave (Return, Escape)
// even before anything in it has the focus.
void takeKeyboard (juce::Component& dialog);
// Return confirms and Escape cancels; true when the key was one of them.
bool confirmOrCancel (const juce::KeyPress& key, const std::function<void()>& confirm, const std::function<void()>& cancel);

// Before a dialog hides: keys it held go to the nearest ancestor that takes them (the dialog under it,
// or the editor), not to whichever control the framework would pick next, where a focus ring would
// then appear for no reason the user can see.
void handBackKeyboardFocus (juce::Component& dialog);

// With hand-over, a dialog being shown ends its parent's modal state and gives it back when hidden.
void releaseParent (juce::Component& dialog, bool handOver);
void restoreParent (juce::Component& dialog, bool handOver);
} // namespace DialogParts
