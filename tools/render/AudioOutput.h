#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// An audio file being written, in the format its name's extension asks for: ".wav" as 32-bit float
// WAV with the standard float header (an 18-byte fmt chunk and a fact chunk), ".flac" as 24-bit
// FLAC, ".aif"/".aiff" as 24-bit AIFF. It writes to a descriptor with plain write(2) calls, so it
// can say why writing failed: JUCE's FileOutputStream loses the reason when a disk fills midway
// through a write (a short write sets no error).
class AudioOutput
{
public:
    // Empty when the name's extension is one the output writes, else one line naming the formats.
    static juce::String formatProblem (const juce::String& outputName);

    // `descriptor` is an empty file open for writing, which the caller closes afterwards.
    AudioOutput (int descriptor, const juce::String& outputName, double rate, int channels);
    ~AudioOutput();

    bool openedOk() const { return reason.isEmpty(); }
    bool write (const juce::AudioBuffer<float>& buffer, int numSamples);
    // Completes the header; false when anything failed.
    bool finish();
    // The system's words for the first failure.
    juce::String failure() const;
    // True for the fixed-point formats the name asks for, which clip above full scale.
    static bool clipsAboveFullScale (const juce::String& outputName);

private:
    class Stream;
    class Forward;
    class FloatWav;
    std::unique_ptr<Stream> ownedStream;
    Stream* stream = nullptr;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    std::unique_ptr<FloatWav> floatWav;
    juce::String reason;
};
