#pragma once

#include <juce_core/juce_core.h>

#include <string>

// Every way JUCE's XML parser accepts of opening an element, each with the text that closes it
// again, for documents nested far past what its recursion survives (it overflowed the stack from
// about 30,000 levels in the renderer and 50,000 in a host).
namespace NestedMarkup
{
struct Opening
{
    const char* description;
    const char* open;
    const char* close;
};

inline const Opening openings[] = {
    { "plain tag", "<a>", "</a>" },
    { "white space around the name", "< a\n>", "</a >" },
    { "processing instruction among the attributes", "<a<?/>?>>", "</a>" },
    { "comment among the attributes", "<a<!--/>-->>", "</a>" },
    { "comment before the name", "< <!--/>-->a>", "</a>" },
    { "processing instruction before the name", "< <?/>?>a>", "</a>" },
    { "quoted '/>' and '>' in attributes", "<a x='/>' y=\">\">", "</a>" },
    { "entities in an attribute", "<a x='&amp;&#x3e;&q/>;'>", "</a>" },
    { "comment, CDATA and entities as content", "<a><!--<--><![CDATA[<]]>&#62;", "</a>" },
    { "processing instruction as content", "<a><?b?>", "</a>" },
};

constexpr int deepCount = 100000;

inline std::string repeated (const char* text, int count)
{
    std::string result;
    result.reserve (std::char_traits<char>::length (text) * (size_t)count);
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// A patch document with `count` of the opening nested inside "Properties" and all closed again,
// after the `values` ("Value" elements) a reader would apply.
inline std::string nestedPatch (const Opening& opening, int count, const std::string& values = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<moviraPatch version=\"1.0\"><DeviceName>Vantrel TR8140</DeviceName>"
           "<Properties deviceProductID=\"com.movira.VantrelTR8140\" deviceVersion=\"1.0.1\" presetVersion=\"1.0\">"
        + values + repeated (opening.open, count) + repeated (opening.close, count) + "</Properties></moviraPatch>";
}

// As many levels as fit in `maxBytes`, capped at deepCount.
inline int countFitting (const Opening& opening, size_t maxBytes)
{
    const auto unit = std::char_traits<char>::length (opening.open) + std::char_traits<char>::length (opening.close);
    return (int)std::min<size_t> ((size_t)deepCount, (maxBytes - 400) / unit);
}

// The text as AudioProcessor::copyXmlToBinary frames it.
inline juce::MemoryBlock hostChunk (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int)text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace NestedMarkup
