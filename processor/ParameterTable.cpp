/*
 * Answers every per-parameter question from one constant table indexed like the host, and converts
 * values to and from the text hosts show. An index out of range falls back to empty text and zero.
 * valueForText reads back what text writes.
 */
#include "processor/ParameterTable.h"

#include <cmath>

namespace ParameterTable
{
namespace
{
struct Entry
{
    const char* name;
    const char* hostName;
    float defaultValue;
    int numSteps;
};

// Rows follow the Index enum order, so entries[i] describes parameter i, and a numSteps of 0 marks
// a continuous control.
constexpr Entry entries[numParameters] = {
    { "onBypass", "On", 1.0f, 2 },
    { "compressorType", "Type", 0.0f, 3 },
    { "linkOn", "Link", 0.0f, 2 },
    { "compressor", "Compressor", 0.2f, 0 },
    { "release", "Release", 0.5f, 0 },
    { "level", "Level", 0.5f, 0 },
};

bool isValid (int index) { return index >= 0 && index < numParameters; }
} // namespace

const char* name (int index) { return isValid (index) ? entries[index].name : ""; }

const char* hostName (int index) { return isValid (index) ? entries[index].hostName : ""; }

float defaultValue (int index) { return isValid (index) ? entries[index].defaultValue : 0.0f; }

int numSteps (int index) { return isValid (index) ? entries[index].numSteps : 0; }

juce::String decimalText (float value)
{
    // Single precision, as the value is stored: 0.1235f shows "1.24".
    const auto hundredths = (long long) std::floor (std::fabs (value) * 10.0f * 100.0f + 0.5f);
    // The whole and hundredth parts come from one integer, so 0.5f becomes 500 hundredths and
    // shows "5.00".
    auto text = juce::String (hundredths / 100) + "." + juce::String (hundredths % 100).paddedLeft ('0', 2);
    return value < 0.0f ? "-" + text : text;
}

float clampedValue (float value) { return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f; }

float legalValue (int index, float value)
{
    const auto clamped = clampedValue (value);
    const auto steps = numSteps (index);
    if (steps < 2)
        return clamped;
    const auto lastStep = (float) (steps - 1);
    // Snaps to the nearest step: a type of 0.3 with 3 steps gives round (0.6) = 1, so 0.5 (FET).
    return std::round (clamped * lastStep) / lastStep;
}

float displayMaximum (int index)
{
    const auto steps = numSteps (index);
    // Stepped parameters show 0 to steps - 1, so the type shows 0 to 2 and the switches 0 to 1.
    return steps > 0 ? (float) (steps - 1) : 10.0f;
}

// Agrees with typeText's thresholds: 0.3 gives ceil (0.6) = 1 (FET), and 0.51 gives ceil (1.02) =
// 2 (Opto).
int modelIndexForType (float typeValue) { return (int) std::ceil (2.0f * typeValue); }

const char* typeText (float typeValue)
{
    if (typeValue <= 0.0f)
        return "VCA";
    return typeValue <= 0.5f ? "FET" : "Opto";
}

juce::String text (int index, float value)
{
    switch (index)
    {
        case onBypass:
        case linkOn:
            return value != 0.0f ? "On" : "Off";
        case compressorType:
            return typeText (value);
        case compressor:
        case release:
        case level:
            return decimalText (value);
        default:
            return {};
    }
}

float valueForText (int index, const juce::String& text)
{
    const auto t = text.trim();
    switch (index)
    {
        case onBypass:
        case linkOn:
            if (t.equalsIgnoreCase ("On"))
                return 1.0f;
            // Any other text counts as a number, with nonzero meaning on: "2" gives 1, and "abc"
            // reads as 0 and gives 0.
            return t.equalsIgnoreCase ("Off") || t.getFloatValue() == 0.0f ? 0.0f : 1.0f;
        case compressorType:
            if (t.equalsIgnoreCase ("VCA"))
                return 0.0f;
            if (t.equalsIgnoreCase ("FET"))
                return 0.5f;
            if (t.equalsIgnoreCase ("Opto"))
                return 1.0f;
            // Text that names no type is taken as the raw 0 to 1 value, not as the 0 to 2 model
            // index.
            return juce::jlimit (0.0f, 1.0f, t.getFloatValue());
        default:
            // Knob text is on the 0 to 10 scale that text shows, so "7.5" gives 0.75.
            return juce::jlimit (0.0f, 1.0f, t.getFloatValue() / 10.0f);
    }
}
} // namespace ParameterTable
