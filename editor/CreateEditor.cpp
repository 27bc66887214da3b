#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

juce::AudioProcessorEditor* VantrelTR8140AudioProcessor::createEditor() { return new VantrelTR8140AudioProcessorEditor (*this); }
