#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// For the Standalone app's "Load a saved state...": a preset file (.vtrp) chosen there is loaded as
// a preset rather than handed to setStateInformation, which reads only the host state format.
// True when the file was a preset file and has been dealt with; message is then what to show the
// user (why it could not be loaded, or a note on what was), or empty. False for any other file.
bool vantrelLoadStandaloneStateFile (juce::AudioProcessor& processor, const juce::File& file, juce::String& message);
