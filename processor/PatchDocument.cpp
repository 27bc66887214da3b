#include "processor/PatchDocument.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>

namespace PatchDocument
{
namespace
{
constexpr int maxNestingDepth = 32;

bool isBoolean (int index) { return index == ParameterTable::onBypass || index == ParameterTable::linkOn; }

bool startsWith (const char* text, size_t remaining, const char* prefix)
{
    const auto length = std::strlen (prefix);
    return remaining >= length && std::memcmp (text, prefix, length) == 0;
}
} // namespace

bool hasTag (const juce::XmlElement& element, const char* tag) { return element.getTagName().equalsIgnoreCase (tag); }

const juce::XmlElement* findProperties (const juce::XmlElement& root)
{
    if (!hasTag (root, rootTag))
        return nullptr;
    for (auto* child : root.getChildIterator())
        if (hasTag (*child, propertiesTag))
            return child;
    return nullptr;
}

juce::String attributeAt (const juce::XmlElement& element, int position)
{
    return position < element.getNumAttributes() ? element.getAttributeValue (position) : juce::String();
}

int integerAttributeAt (const juce::XmlElement& element, int position) { return attributeAt (element, position).getIntValue(); }

double numberOf (const juce::String& text)
{
    const auto number = text.getDoubleValue();
    return std::isfinite ((float)number) ? number : 0.0;
}

juce::String valueText (int index, float value)
{
    if (isBoolean (index))
        return value > 0.0f ? "true" : "false";
    if (index == ParameterTable::compressorType)
        return juce::String (ParameterTable::modelIndexForType (value));
    return juce::String ((double)value, 5);
}

void addValues (juce::XmlElement& parent, const std::array<float, ParameterTable::numParameters>& values)
{
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        auto* value = parent.createNewChildElement (valueTag);
        value->setAttribute ("property", ParameterTable::name (i));
        value->setAttribute ("type", isBoolean (i) ? "boolean" : "number");
        value->addTextElement (valueText (i, values[(size_t)i]));
    }
}

int parameterIndexOf (const juce::XmlElement& value)
{
    const auto name = attributeAt (value, 0);
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (name == ParameterTable::name (i))
            return i;
    return -1;
}

float readValue (int index, const juce::XmlElement& value)
{
    const auto text = value.getAllSubText().trim();
    if (isBoolean (index))
        return text == "true" ? 1.0f : 0.0f;
    // A damaged or hostile document must not reach the audio with a level of 1000.
    if (index == ParameterTable::compressorType)
        return ParameterTable::clampedValue ((float)(numberOf (text) * 0.5));
    return ParameterTable::clampedValue ((float)numberOf (text));
}

void forEachValue (const juce::XmlElement& parent, const std::function<void (int, float)>& apply)
{
    for (auto* value : parent.getChildIterator())
    {
        const auto index = parameterIndexOf (*value);
        if (index >= 0)
            apply (index, readValue (index, *value));
    }
}

bool isSafeToParse (const char* text, size_t numBytes)
{
    int depth = 0;
    size_t i = 0;

    const auto skipPast = [&] (const char* terminator)
    {
        const auto length = std::strlen (terminator);
        while (i < numBytes && !startsWith (text + i, numBytes - i, terminator))
            ++i;
        i = std::min (numBytes, i + length);
    };

    while (i < numBytes)
    {
        if (text[i++] != '<' || i >= numBytes)
            continue;

        const auto remaining = numBytes - i;
        if (text[i] == '/')
        {
            depth = std::max (0, depth - 1);
            skipPast (">");
        }
        else if (text[i] == '?')
        {
            skipPast ("?>");
        }
        else if (startsWith (text + i, remaining, "!--"))
        {
            skipPast ("-->");
        }
        else if (startsWith (text + i, remaining, "![CDATA["))
        {
            skipPast ("]]>");
        }
        else if (text[i] == '!')
        {
            return false;
        }
        else
        {
            char quote = 0, last = 0;
            while (i < numBytes)
            {
                const auto c = text[i++];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }
                last = c;
            }
            if (last != '/' && ++depth > maxNestingDepth)
                return false;
        }
    }
    // JUCE's parser accepts a document cut short; an element left open means the text is incomplete.
    return depth == 0;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    if (!isSafeToParse (utf8, std::strlen (utf8)))
        return nullptr;
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> unwrapHostChunk (const void* data, int sizeInBytes)
{
    // Same header checks as getXmlFromBinary, so the text scanned is the text it would parse.
    constexpr juce::uint32 magicXmlNumber = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;

    const auto stringLength = (int)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (stringLength <= 0)
        return nullptr;

    const auto* text = static_cast<const char*> (data) + 8;
    if (!isSafeToParse (text, (size_t)juce::jmin (sizeInBytes - 8, stringLength)))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}
} // namespace PatchDocument
