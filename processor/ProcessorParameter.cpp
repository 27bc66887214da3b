/*
 * Adapts one parameter table index to JUCE's host parameter interface. Value calls are forwarded
 * to the processor, and range, text and step questions go to ParameterTable. The ID comes from the
 * table name and the label from hostName.
 */
#include "processor/ProcessorParameter.h"

#include "processor/PluginProcessor.h"

// An interval of 1 makes stepped parameters snap to whole numbers, while 0 leaves the others
// continuous.
ProcessorParameter::ProcessorParameter (VantrelTR8140AudioProcessor& ownerToUse, int indexInTable)
    : juce::RangedAudioParameter (juce::ParameterID { ParameterTable::name (indexInTable) },
                                  ParameterTable::hostName (indexInTable)),
      owner (ownerToUse),
      index (indexInTable),
      range (0.0f, ParameterTable::displayMaximum (indexInTable), ParameterTable::numSteps (indexInTable) > 0 ? 1.0f : 0.0f)
{
}

// The value is read through the processor from the current program's active channel, so it changes
// with program and channel.
float ProcessorParameter::getValue() const { return owner.getParameter (index); }

void ProcessorParameter::setValue (float newValue) { owner.setParameter (index, newValue); }

float ProcessorParameter::getDefaultValue() const { return ParameterTable::defaultValue (index); }

juce::String ProcessorParameter::getText (float value, int maximumStringLength) const
{
    // The table's text is cut to the length the host allows.
    return ParameterTable::text (index, value).substring (0, maximumStringLength);
}

float ProcessorParameter::getValueForText (const juce::String& text) const
{
    return ParameterTable::valueForText (index, text);
}

int ProcessorParameter::getNumSteps() const
{
    const auto steps = ParameterTable::numSteps (index);
    // Continuous parameters fall back to the base class's step count.
    return steps > 0 ? steps : juce::AudioProcessorParameter::getNumSteps();
}

bool ProcessorParameter::isDiscrete() const { return ParameterTable::numSteps (index) > 0; }

// Only two steps count as boolean, so the three-step type is reported as discrete but not boolean.
bool ProcessorParameter::isBoolean() const { return ParameterTable::numSteps (index) == 2; }
