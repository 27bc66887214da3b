/*
 * Gives framework-drawn widgets the pedal's look. The constructor sets colours: dark fields with
 * light grey text for dialogs and file browsers, and teal paint with cream ink for popup menus.
 * Menu drawing reuses LookAndFeel_V3 except for the background and separators. drawLabel changes
 * only a file browser's path box. It reads the base folder stored in the browser's properties
 * under pathBaseProperty, shortens the path with pathBoxText, and trims the text from the front
 * with an ellipsis. All other labels keep the base drawing.
 */
#include "ui/PedalLookAndFeel.h"

PedalLookAndFeel::PedalLookAndFeel()
{
    // One amber tone marks selected text in editors and selected rows in directory lists.
    const juce::Colour highlight (0xff8a5a1a);
    setColour (juce::TextEditor::backgroundColourId, field);
    setColour (juce::TextEditor::textColourId, dialogText);
    setColour (juce::TextEditor::outlineColourId, juce::Colours::black);
    setColour (juce::TextEditor::highlightColourId, highlight);
    setColour (juce::CaretComponent::caretColourId, dialogText);
    setColour (juce::ListBox::backgroundColourId, field);
    setColour (juce::ListBox::outlineColourId, juce::Colours::black);
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, dialogText);
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, highlight);
    setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, juce::Colours::white);
    setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, field);
    setColour (juce::FileBrowserComponent::currentPathBoxTextColourId, dialogText);
    setColour (juce::FileBrowserComponent::currentPathBoxArrowColourId, dialogText);
    setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, field);
    setColour (juce::FileBrowserComponent::filenameBoxTextColourId, dialogText);
    setColour (juce::ComboBox::backgroundColourId, field);
    setColour (juce::ComboBox::textColourId, dialogText);
    setColour (juce::Label::textColourId, dialogText);
    setColour (juce::ScrollBar::thumbColourId, dialogText.withAlpha (0.5f));
    setColour (juce::TextButton::buttonColourId, field);
    setColour (juce::TextButton::textColourOffId, dialogText);

    setColour (juce::PopupMenu::backgroundColourId, paint);
    setColour (juce::PopupMenu::textColourId, ink);
    setColour (juce::PopupMenu::headerTextColourId, ink);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, displayGlass);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::black);
}

juce::Font PedalLookAndFeel::letteringFont (float height) { return juce::Font ("DejaVu Sans", height, juce::Font::bold); }

juce::Font PedalLookAndFeel::getPopupMenuFont() { return letteringFont (15.0f); }

void PedalLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (ink.withAlpha (0.7f));
    g.drawRect (0, 0, width, height);
}

void PedalLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                          bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                          const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        g.setColour (ink.withAlpha (0.35f));
        // The separator is a 1-pixel line inset 6 pixels on each side and centred vertically. For
        // example, a 200x9 item gets a 188x1 line.
        g.fillRect (area.reduced (6, 0).withSizeKeepingCentre (area.getWidth() - 12, 1));
        return;
    }
    // Real items are drawn by the base class using the popup colours set in the constructor.
    juce::LookAndFeel_V3::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcutKeyText,
                                             icon, textColour);
}

// Examples: with base /a/presets, /a/presets/amp/x gives presets/amp/x, and /a/presets gives
// presets. Both /b/x and a relative path come back unchanged, as does any path when the base is
// empty.
juce::String PedalLookAndFeel::pathBoxText (const juce::String& fullPath, const juce::String& basePath)
{
    if (basePath.isEmpty() || !juce::File::isAbsolutePath (fullPath))
        return fullPath;
    const juce::File path (fullPath), base (basePath);
    if (path == base)
        return base.getFileName();
    if (!path.isAChildOf (base))
        return fullPath;
    return base.getFileName() + juce::File::getSeparatorString() + path.getRelativePathFrom (base);
}

void PedalLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Only a label whose parent is a ComboBox inside a FileBrowserComponent counts as the path
    // box.
    const auto* box = dynamic_cast<juce::ComboBox*> (label.getParentComponent());
    const auto* browser = box != nullptr ? box->findParentComponentOfClass<juce::FileBrowserComponent>() : nullptr;
    // While the user is editing, the base class draws the label, so the typed text is not swapped
    // for the shortened form.
    if (browser == nullptr || label.isBeingEdited())
    {
        juce::LookAndFeel_V3::drawLabel (g, label);
        return;
    }

    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const auto font = getLabelFont (label);
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).toFloat();
    // A browser without the property yields an empty base, so the full path is shown.
    auto text = pathBoxText (label.getText(), browser->getProperties()[pathBaseProperty].toString());
    // Drop leading characters until the rest fits, so the current folder stays in view.
    if (font.getStringWidthFloat (text) > area.getWidth())
    {
        const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
        // Each width test includes the ellipsis, so the final text fits. If nothing fits, only the
        // ellipsis is left.
        while (text.isNotEmpty() && font.getStringWidthFloat (ellipsis + text) > area.getWidth())
            text = text.substring (1);
        text = ellipsis + text;
    }
    // A disabled box draws its text at half alpha.
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.setFont (font);
    // False stops drawText from adding its own ellipsis, since the text was already trimmed to
    // fit.
    g.drawText (text, area, juce::Justification::centredLeft, false);
}
