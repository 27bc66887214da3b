#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// A 32-bit float WAV file being written, which can say why writing it failed. The file is
// written with plain write(2) calls: JUCE's FileOutputStream loses the reason when a disk fills
// midway through a write (a short write sets no error).
class WavOutput
{
public:
    // `file` exists (the temporary file SafeOutput made) and is truncated.
    WavOutput (const juce::File& file, double rate, int channels);
    ~WavOutput();

    bool openedOk() const { return writer != nullptr; }
    bool write (const juce::AudioBuffer<float>& buffer, int numSamples);
    // Completes the header and closes the file; false when anything failed.
    bool finish();
    // The system's words for the first failure.
    juce::String failure() const;

private:
    class File;
    File* file = nullptr; // owned by writer
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::String reason;
};
