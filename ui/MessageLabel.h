#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A label for dialog messages: the text is wrapped into lines at spaces and after path separators,
// never squeezed, and the lines are centred in the label. A word wider than a line is cut where it
// has to be.
class MessageLabel : public juce::Label
{
public:
    MessageLabel (const juce::String& name, const juce::String& text);

    // The lines the text is drawn in for the given font and width; "\n" starts a new line.
    static juce::StringArray wrap (const juce::String& text, const juce::Font& font, float width);

    void paint (juce::Graphics& g) override;
};
