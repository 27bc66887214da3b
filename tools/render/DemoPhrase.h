#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The built-in demo: about nine seconds of plucked-string guitar with real dynamics, made
// the same way every time. Soft fingerpicking, hard strums, an accented single-note line and
// one long note left to ring out, so that attack, release and sustain can all be heard.
namespace DemoPhrase
{
constexpr double lengthSeconds = 9.5;

// The reference input: a guitar plugged straight into an audio interface's instrument input and
// recorded with the headroom a player leaves there (the hardest picks 10 dB below full scale).
// The factory sounds and the default settings are set for this level.
constexpr double referencePeakDbfs = -10.0;

// Stereo, peak at the reference level.
juce::AudioBuffer<float> generate (double sampleRate);
} // namespace DemoPhrase
