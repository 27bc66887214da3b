/*
 * Hands a .vtrp file to the preset loader and keeps only its message; any other processor or file
 * returns false with message untouched.
 */
#include "editor/StandaloneStateFile.h"

#include "presets/PresetFileLoad.h"
#include "processor/PluginProcessor.h"

bool vantrelLoadStandaloneStateFile (juce::AudioProcessor& processor, const juce::File& file, juce::String& message)
{
    auto* vantrel = dynamic_cast<VantrelTR8140AudioProcessor*> (&processor);
    if (vantrel == nullptr || !file.hasFileExtension ("vtrp"))
        return false;
    message = PresetFileLoad::load (*vantrel, file).message;
    return true;
}
