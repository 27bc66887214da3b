#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pedal's colours and lettering for everything the framework draws itself: popup menus and
// their sub-menus, and the file list, text fields and scroll bars of the dialogs.
class PedalLookAndFeel : public juce::LookAndFeel_V3
{
public:
    // The artwork's palette (tools/artwork): cream silkscreen on teal paint, amber display glass.
    static inline const juce::Colour ink { 0xfff0e6c7 };
    static inline const juce::Colour paint { 0xff0f3438 };
    static inline const juce::Colour displayGlass { 0xfff5db94 };
    static inline const juce::Colour dialogText { 211, 211, 211 };
    static inline const juce::Colour field { 0xff1b1c1e };

    PedalLookAndFeel();

    // The artwork's lettering, DejaVu Sans bold.
    static juce::Font letteringFont (float height);

    juce::Font getPopupMenuFont() override;
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    // A file browser's path box shows where the user is: below the folder named by the browser's
    // pathBaseProperty, the path from that folder's name on; elsewhere the full path. A path too
    // long for the box loses its beginning, never its end.
    static constexpr const char* pathBaseProperty = "pathBase";
    static juce::String pathBoxText (const juce::String& fullPath, const juce::String& basePath);
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
};
