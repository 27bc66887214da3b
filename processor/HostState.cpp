#include "processor/PluginProcessor.h"

void VantrelTR8140AudioProcessor::getStateInformation (juce::MemoryBlock&) {}

void VantrelTR8140AudioProcessor::setStateInformation (const void*, int) {}

void VantrelTR8140AudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock&) {}

void VantrelTR8140AudioProcessor::setCurrentProgramStateInformation (const void*, int) {}
