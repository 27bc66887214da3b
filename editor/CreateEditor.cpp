#include "editor/PluginEditor.h"
#include "presets/FirstUseFiles.h"
#include "processor/PluginProcessor.h"

juce::AudioProcessorEditor* VantrelTR8140AudioProcessor::createEditor()
{
    // Hosts create editors on the message thread, and the Standalone app creates one as it starts.
    // The processor's constructor is no place for this: LV2 builds and host scans run it without
    // a user. The first editor in a process puts the packaged presets and manual where the preset
    // menu and "User Manual" look.
    static const auto firstUse = FirstUseFiles::copyMissing();
    juce::ignoreUnused (firstUse);
    return new VantrelTR8140AudioProcessorEditor (*this);
}
