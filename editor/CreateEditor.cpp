#include "processor/PluginProcessor.h"

juce::AudioProcessorEditor* VantrelTR8140AudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
