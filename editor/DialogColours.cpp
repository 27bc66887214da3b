/*
 * Sets one dark colour scheme on the look-and-feel passed in, covering the framework's own text
 * editors, list boxes, file browser, combo boxes, labels, scroll bars, popup menus and text
 * buttons, so that dialogs the framework draws match the dark panels. Backgrounds of anything that
 * holds text share one dark fill. Writing uses the dialog text colour. Selections use one warm
 * highlight, with white text on top where the part has a colour for that. Only components drawn
 * with this look-and-feel change, and a component that sets its own colour for an id keeps it.
 */
#include "editor/DialogColours.h"

#include "presets/DialogParts.h"

namespace DialogColours
{
void apply (juce::LookAndFeel& lookAndFeel)
{
    // These three shades feed every entry below, so changing one here recolours all of its uses at
    // once.
    const juce::Colour text = DialogParts::textColour, field (0xff1b1c1e), highlight (0xff8a5a1a);
    lookAndFeel.setColour (juce::TextEditor::backgroundColourId, field);
    lookAndFeel.setColour (juce::TextEditor::textColourId, text);
    lookAndFeel.setColour (juce::TextEditor::outlineColourId, juce::Colours::black);
    lookAndFeel.setColour (juce::TextEditor::highlightColourId, highlight);
    lookAndFeel.setColour (juce::CaretComponent::caretColourId, text);
    lookAndFeel.setColour (juce::ListBox::backgroundColourId, field);
    lookAndFeel.setColour (juce::ListBox::outlineColourId, juce::Colours::black);
    lookAndFeel.setColour (juce::DirectoryContentsDisplayComponent::textColourId, text);
    lookAndFeel.setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, highlight);
    lookAndFeel.setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, juce::Colours::white);
    lookAndFeel.setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, field);
    lookAndFeel.setColour (juce::FileBrowserComponent::currentPathBoxTextColourId, text);
    lookAndFeel.setColour (juce::FileBrowserComponent::currentPathBoxArrowColourId, text);
    lookAndFeel.setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, field);
    lookAndFeel.setColour (juce::FileBrowserComponent::filenameBoxTextColourId, text);
    lookAndFeel.setColour (juce::ComboBox::backgroundColourId, field);
    lookAndFeel.setColour (juce::ComboBox::textColourId, text);
    lookAndFeel.setColour (juce::Label::textColourId, text);
    // The thumb is the text colour at half opacity, so it shows on the dark field but stays dimmer
    // than the text.
    lookAndFeel.setColour (juce::ScrollBar::thumbColourId, text.withAlpha (0.5f));
    // Popup menus take their own dark fill rather than the field colour.
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff202124));
    lookAndFeel.setColour (juce::PopupMenu::textColourId, text);
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, highlight);
    lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    lookAndFeel.setColour (juce::TextButton::buttonColourId, field);
    lookAndFeel.setColour (juce::TextButton::textColourOffId, text);
}
} // namespace DialogColours
