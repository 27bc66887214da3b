#pragma once

#include <juce_core/juce_core.h>

// Walks XML text the way juce::XmlDocument (JUCE 7.0.5) reads it, step for step, without building
// anything, to learn before parsing whether the parse is safe. The parser recurses once per open
// element, so a document nested deeply enough exhausts the stack; and only the parser itself knows
// what opens an element: it skips comments and processing instructions between a tag's name and
// its attributes, reads an entity in text whose name begins with '<' as markup, and takes an
// unquoted attribute value as the end of the tag. A plain scan for '<' and '>' misjudges all that,
// so this follows the parser's own rules instead: same character pointer, same skipping, same
// order of tests.
//
// Refused, besides nesting deeper than maxDepth: every text on which the parser stops with an
// error or runs out of input (cut short, unterminated constructs; it would return nothing or a
// partial tree), a document type declaration (its entities expand without bound), markup inside
// entity names, and the two inputs on which the parser never ends or reads past the text (a
// processing instruction before text in an element, "&#x" at the very end).
class XmlParseWalk
{
public:
    static constexpr int maxDepth = 32;

    explicit XmlParseWalk (juce::String::CharPointerType text) : input (text) { }

    bool isSafe()
    {
        if (input.isEmpty() || !skipWhiteSpace())
            return false;
        // skipWhiteSpace has passed any "<?xml ...?>" header, as the parser's own skipping does.
        if (input.compareUpTo (juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
            return false;
        switch (readStartTag())
        {
            case Tag::opened:
                return readContent();
            case Tag::closed:
                return true;
            case Tag::refused:
                break;
        }
        return false;
    }

private:
    enum class Tag
    {
        opened,
        closed,
        refused
    };

    juce::String::CharPointerType input;

    static bool isIdentifierChar (juce::juce_wchar c)
    {
        // The parser's own table below 160, its letter-or-digit rule above.
        static const juce::uint32 legalChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };
        if (c < 160)
            return (legalChars[c >> 5] & (1u << (c & 31))) != 0;
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    static juce::String::CharPointerType endOfToken (juce::String::CharPointerType p)
    {
        while (isIdentifierChar (*p))
            ++p;
        return p;
    }

    // False where the parser would run out of input.
    bool skipWhiteSpace()
    {
        for (;;)
        {
            input.incrementToEndOfWhitespace();
            if (input.isEmpty())
                return false;
            if (*input != '<')
                return true;
            if (input[1] == '!' && input[2] == '-' && input[3] == '-')
            {
                input += 4;
                if (!skipPast (juce::CharPointer_ASCII ("-->"), 3))
                    return false;
                continue;
            }
            if (input[1] == '?')
            {
                input += 2;
                if (!skipPast (juce::CharPointer_ASCII ("?>"), 2))
                    return false;
                continue;
            }
            return true;
        }
    }

    bool skipPast (juce::CharPointer_ASCII terminator, int length)
    {
        const auto found = input.indexOf (terminator);
        if (found < 0)
            return false;
        input += found + length;
        return true;
    }

    // From '<' up to the end of the start tag; opened when the parser would read children next.
    Tag readStartTag()
    {
        if (*input != '<')
            return Tag::refused;
        ++input;
        auto end = endOfToken (input);
        if (end == input)
        {
            // The parser allows a gap, comments included, between '<' and the name.
            if (!skipWhiteSpace())
                return Tag::refused;
            end = endOfToken (input);
            if (end == input)
                return Tag::refused;
        }
        input = end;

        for (;;)
        {
            if (!skipWhiteSpace())
                return Tag::refused;
            const auto c = *input;
            if (c == '/' && input[1] == '>')
            {
                input += 2;
                return Tag::closed;
            }
            if (c == '>')
            {
                ++input;
                return Tag::opened;
            }
            if (!isIdentifierChar (c))
                return Tag::refused;

            input = endOfToken (input);
            if (!skipWhiteSpace() || *input != '=')
                return Tag::refused;
            ++input;
            if (!skipWhiteSpace())
                return Tag::refused;
            const auto quote = *input;
            // An unquoted value ends the tag there, without error: the rest reads as text.
            if (quote != '"' && quote != '\'')
                return Tag::closed;
            ++input;
            if (!readQuoted (quote))
                return Tag::refused;
        }
    }

    bool readQuoted (juce::juce_wchar quote)
    {
        for (;;)
        {
            const auto c = *input;
            if (c == 0)
                return false;
            if (c == quote)
            {
                ++input;
                return true;
            }
            if (c == '&')
            {
                if (!readEntity (false))
                    return false;
            }
            else
            {
                ++input;
            }
        }
    }

    // From '&' past the entity, as the parser moves.
    bool readEntity (bool inContent)
    {
        ++input;
        static const struct
        {
            const char* name;
            int length;
        } named[] = { { "amp;", 4 }, { "quot;", 5 }, { "apos;", 5 }, { "lt;", 3 }, { "gt;", 3 } };
        for (const auto& entity : named)
            if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (entity.name), entity.length) == 0)
            {
                input += entity.length;
                return true;
            }

        if (*input == '#')
        {
            ++input;
            if (*input == 'x' || *input == 'X')
            {
                ++input;
                for (int digits = 0; *input != ';'; ++input)
                    if (juce::CharacterFunctions::getHexDigitValue (*input) < 0 || ++digits > 8)
                        break;
                // The parser steps over whatever stopped it, the end of the text included.
                if (*input == 0)
                    return false;
                ++input;
            }
            else if (*input >= '0' && *input <= '9')
            {
                for (int digits = 0; *input != ';'; ++input)
                {
                    if (*input == 0)
                        return false;
                    if (++digits > 12)
                        break;
                }
                ++input;
            }
            return true;
        }

        // Without a document type, an unknown entity stands for its own name, and in text the
        // parser reads a name beginning with '<' as elements.
        const auto semicolon = input.indexOf ((juce::juce_wchar)';');
        if (semicolon < 0 || (inContent && *input == '<' && semicolon > 1))
            return false;
        input += semicolon + 1;
        return true;
    }

    // The children of the element just opened, and theirs, with a count of open elements in place
    // of the parser's recursion.
    bool readContent()
    {
        for (int depth = 1; depth > 0;)
        {
            const auto beforeWhiteSpace = input;
            if (!skipWhiteSpace())
                return false;
            if (*input == '<')
            {
                if (input[1] == '/')
                {
                    const auto end = input.indexOf ((juce::juce_wchar)'>');
                    if (end < 0)
                        return false;
                    input += end + 1;
                    --depth;
                }
                else if (input[1] == '!' && (input + 2).compareUpTo (juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                {
                    input += 9;
                    if (!skipPast (juce::CharPointer_ASCII ("]]>"), 3))
                        return false;
                }
                else
                {
                    const auto tag = readStartTag();
                    if (tag == Tag::refused || (tag == Tag::opened && ++depth > maxDepth))
                        return false;
                }
                continue;
            }

            // Text is read from before the white space again, and there only comments are skipped.
            input = beforeWhiteSpace;
            if (!readText())
                return false;
            // A processing instruction there stops the text where it began: the parser would skip
            // it, come back to it and stop again, for ever.
            if (input == beforeWhiteSpace)
                return false;
        }
        return true;
    }

    bool readText()
    {
        for (;;)
        {
            const auto c = *input;
            if (c == 0)
                return false;
            if (c == '<')
            {
                if (!(input[1] == '!' && input[2] == '-' && input[3] == '-'))
                    return true;
                input += 4;
                if (!skipPast (juce::CharPointer_ASCII ("-->"), 3))
                    return false;
            }
            else if (c == '&')
            {
                if (!readEntity (true))
                    return false;
            }
            else
            {
                ++input;
            }
        }
    }
};
