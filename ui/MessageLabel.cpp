/*
 * Wraps label text greedily. Each paragraph is split into pieces that end after a space or a path
 * separator, and pieces are added to a line while the line fits. paint then draws the lines as one
 * block centred vertically.
 */
#include "ui/MessageLabel.h"

namespace
{
bool breaksAfter (juce::juce_wchar c) { return c == ' ' || c == '/' || c == '\\'; }

// Pieces of a line that each end where a break is allowed.
juce::StringArray breakablePieces (const juce::String& paragraph)
{
    juce::StringArray pieces;
    juce::String piece;
    // Each piece keeps its break character: "a b/c" gives "a ", "b/" and "c".
    for (auto p = paragraph.getCharPointer(); !p.isEmpty(); ++p)
    {
        piece += *p;
        if (breaksAfter (*p))
        {
            pieces.add (piece);
            piece.clear();
        }
    }
    if (piece.isNotEmpty())
        pieces.add (piece);
    return pieces;
}
} // namespace

MessageLabel::MessageLabel (const juce::String& name, const juce::String& text) : juce::Label (name, text) { }

juce::StringArray MessageLabel::wrap (const juce::String& text, const juce::Font& font, float width)
{
    // Trailing spaces are not measured, so a piece ending in a space still fits at the end of a
    // line.
    const auto fits = [&] (const juce::String& s) { return font.getStringWidthFloat (s.trimEnd()) <= width; };

    juce::StringArray lines;
    for (const auto& paragraph : juce::StringArray::fromLines (text))
    {
        juce::String line;
        for (auto piece : breakablePieces (paragraph))
        {
            if (fits (line + piece))
            {
                line += piece;
                continue;
            }
            // Nothing is emitted for a line of only spaces, as when a paragraph's first piece is
            // already too wide.
            if (line.trim().isNotEmpty())
                lines.add (line.trimEnd());
            line.clear();
            // Too wide even on a line of its own: cut it character by character.
            while (!fits (piece))
            {
                // At least one character is cut, even if it alone is too wide, so the loop always
                // makes progress.
                int length = 1;
                while (length < piece.length() && fits (piece.substring (0, length + 1)))
                    ++length;
                lines.add (piece.substring (0, length));
                piece = piece.substring (length);
            }
            line = piece;
        }
        // Every paragraph ends with one line, so an empty paragraph keeps a blank line.
        lines.add (line.trimEnd());
    }
    return lines;
}

void MessageLabel::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::Label::backgroundColourId));
    const auto labelFont = getLookAndFeel().getLabelFont (*this);
    const auto area = getBorderSize().subtractedFrom (getLocalBounds()).toFloat();
    const auto lines = wrap (getText(), labelFont, area.getWidth());
    const auto lineHeight = labelFont.getHeight();

    // Top of the block: three 14 pixel lines centred at y = 50 start at 50 - 21 = 29.
    auto y = area.getCentreY() - lineHeight * (float)lines.size() * 0.5f;
    g.setFont (labelFont);
    g.setColour (findColour (juce::Label::textColourId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    const auto horizontal = getJustificationType().getOnlyHorizontalFlags();
    for (const auto& line : lines)
    {
        g.drawText (line, juce::Rectangle<float> (area.getX(), y, area.getWidth(), lineHeight),
                    juce::Justification (horizontal | juce::Justification::verticallyCentred), false);
        y += lineHeight;
    }
}
