#include "tools/render/AudioInput.h"

#include "processor/SampleRateRange.h"
#include "tools/common/InputPath.h"
#include "tools/render/AudioHeader.h"

namespace AudioInput
{
namespace
{
// Frames whose bytes lie inside the file: a memory map of the data the header claims is cut at
// the end of the file, and the map reports the frames it covers. Data that cannot be mapped at
// all (it starts at or past the end of the file) holds no frames.
juce::int64 framesPresent (juce::AudioFormat& format, const juce::File& file, juce::int64 claimed)
{
    std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format.createMemoryMappedReader (file));
    if (mapped == nullptr || !mapped->mapEntireFile())
        return 0;
    return juce::jlimit<juce::int64> (0, claimed, mapped->getMappedSection().getEnd());
}

// The reason a reader JUCE made cannot be used, from the header where JUCE misreads it.
juce::String problemWith (const juce::AudioFormatReader& reader, const AudioHeader::Format& header)
{
    AudioHeader::Format format;
    format.channels = header.found ? header.channels : (int)reader.numChannels;
    format.sampleRate = reader.sampleRate;
    format.bitsPerSample = (int)reader.bitsPerSample;
    format.isFloat = reader.usesFloatingPointData;
    return AudioHeader::problemWith (format);
}
} // namespace

Opened open (const juce::String& path)
{
    Opened opened;
    const auto name = "input '" + path + "'";
    const auto resolved = InputPath::resolve (path.toStdString());
    if (!resolved.problem.empty())
    {
        opened.error = "cannot read " + name + ": " + resolved.problem;
        return opened;
    }
    const juce::File file (resolved.path);
    const auto header = AudioHeader::read (file);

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
        if (const auto problem = problemWith (*opened.reader, header); problem.isNotEmpty())
        {
            opened.reader.reset();
            opened.error = name + " " + problem;
            return opened;
        }
        opened.claimedLength = opened.reader->lengthInSamples;
        opened.length = opened.claimedLength > 0 ? framesPresent (*format, file, opened.claimedLength) : 0;
        return opened;
    }
    if (!header.found)
        opened.error = "cannot read " + name + ": not a WAV or AIFF file";
    else if (const auto problem = AudioHeader::problemWith (header); problem.isNotEmpty())
        opened.error = name + " " + problem;
    else
        opened.error = "cannot read " + name + ": its sample format is not supported";
    return opened;
}
} // namespace AudioInput
