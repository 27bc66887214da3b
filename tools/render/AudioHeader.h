#pragma once

#include <juce_core/juce_core.h>

// The format fields of a WAV or AIFF header, read directly, so that a file JUCE's readers refuse
// (or misread: a 16-bit channel count of 65535 comes back as -1) can be refused for its real reason.
namespace AudioHeader
{
struct Format
{
    bool found = false; // a WAV "fmt " or AIFF "COMM" chunk was read
    int channels = 0;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool isFloat = false;
};

Format read (const juce::File& file);

// Why a file with this format cannot be rendered, in a few words; empty when nothing is wrong
// with the fields themselves.
juce::String problemWith (const Format& format);
} // namespace AudioHeader
