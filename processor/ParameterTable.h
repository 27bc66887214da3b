#pragma once

#include "dsp/ModelSlot.h"

#include <juce_core/juce_core.h>

// The six host-visible parameters, by index. The same index is used by the host,
// the editor and the patch document.
namespace ParameterTable
{
enum Index
{
    onBypass = 0,
    compressorType = 1,
    linkOn = 2,
    compressor = 3,
    release = 4,
    level = 5
};

constexpr int numParameters = 6;

const char* name (int index);        // "" outside 0 to 5; the parameter ID, kept in saved sessions
const char* hostName (int index);    // the name hosts show a musician: "Compressor", "Type", "On"
float defaultValue (int index);      // 0.0 outside 0 to 5
// Steps a host may offer: 2 for the switches, 3 for the type, 0 for the continuous controls.
int numSteps (int index);
juce::String text (int index, float value);

// Two decimals of value * 10, halves rounded up, "-" for negatives.
juce::String decimalText (float value);

// The compressor models, by model index.
enum Model
{
    vca = 0,
    fet = 1,
    opto = 2
};

constexpr int numModels = 3;

// ceil (2 * type) in single precision: vca, fet, opto. Stored types are clamped to 0..1;
// block processing brings any other index to the nearest model.
int modelIndexForType (float typeValue);
const char* typeText (float typeValue);
// The type value that selects a model: 0, 0.5 or 1.
constexpr float typeValueFor (int model) { return 0.5f * (float)model; }

// The model slots the compressor and release parameters drive. The VCA circuit names its release
// before its sustain (its compression control); the other two name their compression first.
constexpr ModelSlot::Index compressorSlot (int model) { return model == vca ? ModelSlot::circuitSecond : ModelSlot::circuitFirst; }
constexpr ModelSlot::Index releaseSlot (int model) { return model == vca ? ModelSlot::circuitFirst : ModelSlot::circuitSecond; }

// Every parameter's range is 0 to 1: a stored or sent value outside it is brought to the nearer end,
// and one that is not a finite number to 0, so no file or host can drive the audio beyond it.
float clampedValue (float value);

// The value a parameter can hold: clamped, and for the switches and the type the nearest step
// (0 or 1; 0, 0.5 or 1), so what a host shows, what the pedal does and what is stored agree.
float legalValue (int index, float value);

// The top of the range the pedal shows: 10 for the knobs, 2 for the type, 1 for the switches.
float displayMaximum (int index);

// Inverse of text(), for hosts that type values in.
float valueForText (int index, const juce::String& text);
} // namespace ParameterTable
