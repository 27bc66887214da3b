#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The built-in demo: about nine seconds of plucked-string guitar with real dynamics, made
// the same way every time. Soft fingerpicking, hard strums, an accented single-note line and
// one long note left to ring out, so that attack, release and sustain can all be heard.
namespace DemoPhrase
{
constexpr double lengthSeconds = 9.5;

// Stereo, peak at -3 dBFS.
juce::AudioBuffer<float> generate (double sampleRate);
} // namespace DemoPhrase
