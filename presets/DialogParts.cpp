#include "presets/DialogParts.h"

#include "editor/Artwork.h"

namespace DialogParts
{
juce::Image buttonPicture (int index)
{
    switch (index)
    {
        case 1:
            return Artwork::load (Artwork::okButton);
        case 3:
            return Artwork::load (Artwork::cancelButton);
        case 5:
            return Artwork::load (Artwork::saveButton);
        case 8:
            return Artwork::load (Artwork::newFolderButton);
        default:
            return {};
    }
}

juce::Image alertPicture (int index)
{
    switch (index)
    {
        case 1:
            return Artwork::load (Artwork::warning);
        case 4:
            return Artwork::load (Artwork::error);
        default:
            return {};
    }
}

juce::Image titlePicture (int index) { return index == 1 ? Artwork::load (Artwork::saveAsTitle) : juce::Image(); }

std::unique_ptr<Movira2StateKickButton> makeButton (const juce::String& name, int pictureIndex, juce::Button::Listener& listener)
{
    auto button = std::make_unique<Movira2StateKickButton> (name);
    button->setImage (buttonPicture (pictureIndex));
    button->addListener (&listener);
    return button;
}

std::unique_ptr<juce::Label> makeLabel (const juce::String& name, const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (name, text);
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, textColour);
    return label;
}

void setUsable (juce::Component& component, bool usable)
{
    component.setEnabled (usable);
    component.setAlpha (usable ? 1.0f : 0.5f);
}

void releaseParent (juce::Component& dialog, bool handOver)
{
    auto* parent = dialog.getParentComponent();
    if (handOver && parent != nullptr && parent->isCurrentlyModal (false))
        parent->exitModalState (0);
}

void restoreParent (juce::Component& dialog, bool handOver)
{
    auto* parent = dialog.getParentComponent();
    if (handOver && parent != nullptr && !parent->isCurrentlyModal (false))
        parent->enterModalState (true);
}
} // namespace DialogParts
