#include "tests/editor/EditorTestSupport.h"
#include "ui/MessageLabel.h"

using namespace EditorTestSupport;

namespace
{
// The width of the run that cannot be broken around a position: between two spaces, a space and
// a separator, or two separators (a separator stays with the text before it).
float unbreakableWidth (const juce::String& text, int position, const juce::Font& font)
{
    const auto isBreak = [] (juce::juce_wchar c) { return c == ' ' || c == '/' || c == '\\' || c == '\n'; };
    int start = position, end = position;
    while (start > 0 && !isBreak (text[start - 1]))
        --start;
    while (end < text.length() && !isBreak (text[end]))
        ++end;
    return font.getStringWidthFloat (text.substring (start, end));
}

TEST (MessageLabel, WrapsAtSpacesAndPathSeparatorsWithoutSqueezing)
{
    const juce::Font font (15.0f);
    const juce::String longName = juce::String::repeatedString ("x", 120);
    const std::pair<juce::String, float> cases[] = {
        { "Are you sure you want to overwrite this preset?\n\n\"Rock\\Lead Boost.vtrp\"", 260.0f },
        { "User manual on: \"/tmp/vantrel-test-Q1w2E3/Documents/Movira/User Manuals/VantrelTR8140 Manual.pdf\" is not available.", 260.0f },
        { "\"Rock\\Very Long Sub Folder Name\\Another Folder\\Lead.vtrp\"\nwas made using a newer version of Vantrel TR8140.", 180.0f },
        { "Not a preset: " + longName + ".vtrp", 260.0f },
    };
    for (const auto& [text, width] : cases)
    {
        SCOPED_TRACE (text);
        const auto lines = MessageLabel::wrap (text, font, width);
        EXPECT_GT (lines.size(), 1);

        // Every line fits at full width, and the lines read back as the text, broken only where allowed.
        int position = 0;
        for (int i = 0; i < lines.size(); ++i)
        {
            const auto& line = lines[i];
            EXPECT_LE (font.getStringWidthFloat (line), width) << line;
            ASSERT_TRUE (text.substring (position).startsWith (line)) << line;
            position += line.length();
            const auto next = text[position];
            const auto atBreak = next == 0 || next == ' ' || next == '\n' || line.endsWithChar ('/') || line.endsWithChar ('\\');
            EXPECT_TRUE (atBreak || unbreakableWidth (text, position, font) > width) << "line " << i << ": " << line;
            while (text[position] == ' ')
                ++position;
            if (text[position] == '\n')
                ++position;
        }
        EXPECT_EQ (position, text.length());
    }

    // A blank line stays blank, and a short text is one line.
    EXPECT_EQ (MessageLabel::wrap ("one\n\ntwo", font, 260.0f), juce::StringArray ({ "one", "", "two" }));
    EXPECT_EQ (MessageLabel::wrap ("short", font, 260.0f), juce::StringArray ({ "short" }));
}

TEST (MessageLabel, DialogMessagesUseIt)
{
    MoviraAlertComponent alert ("alert_");
    EXPECT_NE (findIn<MessageLabel> (alert, "titleText_"), nullptr);
}
} // namespace
