/*
 * Writes and reads the patch document's pieces. Each channel's six parameters are stored as Value
 * elements named by their first attribute: switches as true or false, the type as a model index
 * from 0 to 2, and the knobs as numbers from 0 to 1. Every read clamps to the parameter range. All
 * text, including text unwrapped from host chunks, is checked by XmlParseWalk before
 * juce::parseXML sees it.
 */
#include "processor/PatchDocument.h"

#include "processor/XmlParseWalk.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace PatchDocument
{
namespace
{
bool isBoolean (int index) { return index == ParameterTable::onBypass || index == ParameterTable::linkOn; }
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
    // A position past the last attribute gives empty text, which getIntValue turns into 0.
    return position < element.getNumAttributes() ? element.getAttributeValue (position) : juce::String();
}

int integerAttributeAt (const juce::XmlElement& element, int position) { return attributeAt (element, position).getIntValue(); }

double numberOf (const juce::String& text)
{
    const auto number = text.getDoubleValue();
    // Finiteness is checked on the float the parameter will hold, not on the double.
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
    // The name comes from the first attribute, whatever that attribute is called, and it must
    // match a parameter ID exactly, case included.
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

bool isSafeToParse (const juce::String& text) { return XmlParseWalk (text.getCharPointer()).isSafe(); }

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (!isSafeToParse (text))
        return nullptr;
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> unwrapHostChunk (const void* data, int sizeInBytes)
{
    // The header checks and text of getXmlFromBinary, so the text walked is the text it would parse.
    constexpr juce::uint32 magicXmlNumber = 0x21324356;
    // A chunk of 8 bytes or fewer holds the header alone and no text.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return nullptr;

    const auto stringLength = (int)juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (stringLength <= 0)
        return nullptr;

    // The stored length is capped at the bytes actually present after the header, so a length
    // field larger than the chunk never reads past it.
    return parse (juce::String::fromUTF8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, stringLength)));
}
} // namespace PatchDocument
