/*
 * Builds the pieces the preset dialogs share: pictures chosen by index and loaded with their sharp
 * twins, buttons and labels in the dialog style, paths as shown to the user, and keyboard and
 * modal helpers. releaseParent and restoreParent work as a pair around showing and hiding a
 * sub-dialog. handBackKeyboardFocus runs before a dialog hides, so its keys land on the nearest
 * ancestor that wants them.
 */
#include "presets/DialogParts.h"

#include "processor/PresetFolder.h"
#include "ui/Artwork.h"
#include "ui/MessageLabel.h"

namespace DialogParts
{
namespace
{
// Indices between the named ones (2, 4, 6, 7) and any other value fall to the default empty name.
const char* buttonPictureName (int index)
{
    switch (index)
    {
        case 1:
            return Artwork::okButton;
        case 3:
            return Artwork::cancelButton;
        case 5:
            return Artwork::saveButton;
        case 8:
            return Artwork::newFolderButton;
        default:
            return "";
    }
}

const char* alertPictureName (int index)
{
    switch (index)
    {
        case 1:
            return Artwork::warning;
        case 4:
            return Artwork::error;
        default:
            return "";
    }
}
} // namespace

ImageStrip picture (const char* resourceName)
{
    ImageStrip strip;
    strip.setOrClear (Artwork::load (resourceName), 1, Artwork::loadSharp (resourceName));
    return strip;
}

ImageStrip alertPicture (int index) { return picture (alertPictureName (index)); }

ImageStrip titlePicture (int index) { return picture (index == 1 ? Artwork::saveAsTitle : ""); }

void drawPicture (juce::Graphics& g, const ImageStrip& strip, int x, int y)
{
    // Frame 0 at the strip's own frame size, so the picture is not stretched beyond what the
    // graphics context's transform does.
    strip.draw (g, 0, { x, y, strip.frameWidth, strip.frameHeight });
}

std::unique_ptr<Movira2StateKickButton> makeButton (const juce::String& name, int pictureIndex, juce::Button::Listener& listener)
{
    auto button = std::make_unique<Movira2StateKickButton> (name);
    button->setImage (Artwork::load (buttonPictureName (pictureIndex)), Artwork::loadSharp (buttonPictureName (pictureIndex)));
    button->addListener (&listener);
    return button;
}

std::unique_ptr<juce::Label> makeLabel (const juce::String& name, const juce::String& text)
{
    auto label = std::make_unique<MessageLabel> (name, text);
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, textColour);
    return label;
}

juce::String shownPath (const juce::File& file) { return PresetFolder::toNativeSeparators (PresetFolder::toPresetPath (file)); }

juce::String shownPath (const juce::String& presetPath)
{
    return PresetFolder::toNativeSeparators (PresetFolder::toPresetSeparators (presetPath));
}

void setUsable (juce::Component& component, bool usable)
{
    component.setEnabled (usable);
    // Both steps are needed: disabling stops clicks and keys, and the half alpha lets the user see
    // that the control is off.
    component.setAlpha (usable ? 1.0f : 0.5f);
}

void takeKeyboard (juce::Component& dialog)
{
    dialog.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    dialog.setWantsKeyboardFocus (true);
}

bool confirmOrCancel (const juce::KeyPress& key, const std::function<void()>& confirm, const std::function<void()>& cancel)
{
    // Any other key returns false, so the caller can treat it as unhandled.
    if (key == juce::KeyPress::returnKey)
        confirm();
    else if (key == juce::KeyPress::escapeKey)
        cancel();
    else
        return false;
    return true;
}

void handBackKeyboardFocus (juce::Component& dialog)
{
    // Only a dialog holding the focus, itself or in a child, hands it on; focus held elsewhere is
    // left alone.
    if (!dialog.hasKeyboardFocus (true))
        return;
    // Walks upward from the parent. The first ancestor that wants keyboard focus, such as a dialog
    // set up by takeKeyboard, takes the keys; with none, the dialog simply gives its focus away.
    for (auto* ancestor = dialog.getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
        if (ancestor->getWantsKeyboardFocus())
        {
            ancestor->grabKeyboardFocus();
            return;
        }
    dialog.giveAwayKeyboardFocus();
}

void releaseParent (juce::Component& dialog, bool handOver)
{
    auto* parent = dialog.getParentComponent();
    // isCurrentlyModal(false) asks whether the parent is modal at all, not only whether it is the
    // topmost modal, so exitModalState is called only on a parent that is modal.
    if (handOver && parent != nullptr && parent->isCurrentlyModal (false))
        parent->exitModalState (0);
}

void restoreParent (juce::Component& dialog, bool handOver)
{
    auto* parent = dialog.getParentComponent();
    // enterModalState(true) also gives the parent the keyboard focus again; the check keeps a
    // parent that is already modal from entering twice.
    if (handOver && parent != nullptr && !parent->isCurrentlyModal (false))
        parent->enterModalState (true);
}
} // namespace DialogParts
