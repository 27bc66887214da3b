#include "tools/render/AudioInput.h"

#include <filesystem>

namespace AudioInput
{
namespace
{
// Frames whose bytes lie inside the file: a memory map of the data the header claims is cut at
// the end of the file, and the map reports the frames it covers.
juce::int64 framesPresent (juce::AudioFormat& format, const juce::File& file, juce::int64 claimed)
{
    std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format.createMemoryMappedReader (file));
    if (mapped == nullptr || !mapped->mapEntireFile())
        return 0;
    return juce::jlimit<juce::int64> (0, claimed, mapped->getMappedSection().getEnd());
}
} // namespace

Opened open (const juce::File& file)
{
    Opened opened;
    const auto name = "input '" + file.getFullPathName() + "'";
    if (!file.existsAsFile())
    {
        opened.error = "cannot read " + name + ": no such file";
        return opened;
    }
    // A FIFO or device would block or never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
    {
        opened.error = "cannot read " + name + ": not a regular file";
        return opened;
    }

    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    for (juce::AudioFormat* format : { (juce::AudioFormat*)&wav, (juce::AudioFormat*)&aiff })
    {
        auto stream = file.createInputStream();
        if (stream == nullptr)
            break;
        opened.reader.reset (format->createReaderFor (stream.release(), true));
        if (opened.reader == nullptr)
            continue;
        opened.claimedLength = opened.reader->lengthInSamples;
        opened.length = opened.claimedLength > 0 ? framesPresent (*format, file, opened.claimedLength) : 0;
        return opened;
    }
    opened.error = "cannot read " + name + ": not a WAV or AIFF file";
    return opened;
}
} // namespace AudioInput
