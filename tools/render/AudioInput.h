#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// An input audio file (WAV or AIFF) opened for rendering, with the length the file really holds:
// a header may claim more than the file contains (cut short, or a data size of 0xFFFFFFFF), and
// JUCE's readers pad what is missing with silence. Only mono and stereo at a rate the processor
// supports are opened; anything else is refused with its reason.
namespace AudioInput
{
struct Opened
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::int64 length = 0; // sample frames present in the file
    juce::int64 claimedLength = 0; // sample frames the header gives
    juce::String error; // one line when the file cannot be used
};

// `path` as the user gave it; the kernel resolves it, links and ".." included.
Opened open (const juce::String& path);
} // namespace AudioInput
