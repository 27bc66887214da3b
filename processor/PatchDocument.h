#pragma once

#include "processor/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <memory>

// Names, texts and reading rules of the patch document. Readers take attributes by position and
// children in order whatever their names, as every build of the plug-in has written them.
namespace PatchDocument
{
constexpr const char* rootTag = "moviraPatch";
constexpr const char* deviceNameTag = "DeviceName";
constexpr const char* propertiesTag = "Properties";
constexpr const char* presetTag = "Preset";
constexpr const char* channelTag = "Channel";
constexpr const char* valueTag = "Value";

constexpr const char* documentVersion = "1.0";
constexpr const char* deviceName = "Vantrel TR8140";
constexpr const char* deviceProductId = "com.movira.VantrelTR8140";
constexpr const char* deviceVersion = "1.0.1";
constexpr const char* presetVersion = "1.0";

// Root and "Properties" names are matched without regard to case.
bool hasTag (const juce::XmlElement& element, const char* tag);

// The first "moviraPatch" root element's "Properties" child, or null.
const juce::XmlElement* findProperties (const juce::XmlElement& root);

// Attribute by position; a missing one reads as empty text and as 0.
juce::String attributeAt (const juce::XmlElement& element, int position);
int integerAttributeAt (const juce::XmlElement& element, int position);

// The leading decimal number of a text; 0 when there is none or it is not finite.
double numberOf (const juce::String& text);

// The six "Value" elements for one channel, in parameter index order.
void addValues (juce::XmlElement& parent, const std::array<float, ParameterTable::numParameters>& values);
juce::String valueText (int index, float value);

// Parameter index named by a "Value" element's first attribute, or -1.
int parameterIndexOf (const juce::XmlElement& value);

// The value a "Value" element's text gives for parameter index, clamped to 0 to 1.
float readValue (int index, const juce::XmlElement& value);

// Calls apply (index, value) for each child of parent that names one of the six parameters.
void forEachValue (const juce::XmlElement& parent, const std::function<void (int, float)>& apply);

// Parses XML text. Refuses, before parsing, text that is cut short or malformed, document type
// declarations (their entities can expand without end), nesting far deeper than any patch
// document, which would exhaust the recursive parser's stack, and the few inputs the parser
// never finishes (see XmlParseWalk).
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
bool isSafeToParse (const juce::String& text);

// Unwraps a host chunk written with AudioProcessor::copyXmlToBinary; null when it is not one.
std::unique_ptr<juce::XmlElement> unwrapHostChunk (const void* data, int sizeInBytes);
} // namespace PatchDocument
