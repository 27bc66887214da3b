#include "processor/PluginProcessor.h"

void VantrelTR8140AudioProcessor::prepareToPlay (double, int) {}

void VantrelTR8140AudioProcessor::releaseResources() {}

void VantrelTR8140AudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

void VantrelTR8140AudioProcessor::timerCallback() { stopTimer(); }
