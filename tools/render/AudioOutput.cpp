/*
 * Writes rendered audio to a caller-owned descriptor as float WAV, 24-bit FLAC or 24-bit AIFF,
 * chosen by the output name's extension. Stream makes the raw write(2) and lseek calls and keeps
 * the first errno, after which every later write and seek fails. FloatWav writes its own header
 * and interleaved samples to that Stream, while FLAC and AIFF go through a JUCE writer that owns a
 * Forward onto the same Stream. reason holds the first failure and blocks every later write.
 * finish either patches the WAV sizes or destroys the JUCE writer so that it writes its final
 * header, and then reads the Stream's error.
 */
#include "tools/render/AudioOutput.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

class AudioOutput::Stream : public juce::OutputStream
{
public:
    explicit Stream (int fd) : descriptor (fd) {}

    // strerror of the first recorded errno, or empty while nothing has failed.
    juce::String failure() const { return error != 0 ? juce::String (std::strerror (error)) : juce::String(); }

    void flush() override { }
    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        // After any failure every later seek fails too, so the recorded errno stays the first one.
        if (error != 0)
            return false;
        if (::lseek (descriptor, (off_t)newPosition, SEEK_SET) < 0)
        {
            error = errno;
            return false;
        }
        position = newPosition;
        return true;
    }

    bool write (const void* data, size_t numBytes) override
    {
        const auto* bytes = static_cast<const char*> (data);
        while (error == 0 && numBytes > 0)
        {
            const auto written = ::write (descriptor, bytes, numBytes);
            // An interrupted call is retried with the same bytes.
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
            {
                // A write returning 0 for a non-zero count sets no errno, so EIO is recorded as
                // the reason.
                error = written < 0 ? errno : EIO;
                break;
            }
            // The rest of a short write is tried again, and that attempt names the reason (ENOSPC, EFBIG).
            bytes += written;
            numBytes -= (size_t)written;
            position += written;
        }
        return error == 0;
    }

private:
    int descriptor;
    int error = 0;
    juce::int64 position = 0;
};

// 32-bit float WAV as the format describes it for non-PCM data: a fmt chunk of 18 bytes ending in
// an empty extension, then a fact chunk with the frame count (JUCE's writer leaves both out, which
// readers such as sox warn about). Sizes are filled in when the data is complete.
// What JUCE's writers own and delete: a pass-through to the stream this output keeps, so the
// stream's failure can still be read once a writer has closed (FLAC and AIFF write their final
// header only then).
class AudioOutput::Forward : public juce::OutputStream
{
public:
    explicit Forward (Stream& s) : stream (s) {}
    void flush() override { }
    juce::int64 getPosition() override { return stream.getPosition(); }
    bool setPosition (juce::int64 newPosition) override { return stream.setPosition (newPosition); }
    bool write (const void* data, size_t numBytes) override { return stream.write (data, numBytes); }

private:
    Stream& stream;
};

class AudioOutput::FloatWav
{
public:
    // Writes the 58-byte header with the RIFF, fact and data sizes as 0, and leaves any failure in
    // the Stream for the owner to read. For stereo at 48000 Hz the byte rate is 48000 × 2 × 4 =
    // 384000 and the block align is 8.
    FloatWav (Stream& s, double rate, int channelCount) : stream (s), channels (channelCount)
    {
        const auto sampleRate = (juce::uint32)rate;
        juce::MemoryOutputStream header;
        header.write ("RIFF", 4);
        header.writeInt (0);
        header.write ("WAVEfmt ", 8);
        header.writeInt (18);
        header.writeShort (3); // WAVE_FORMAT_IEEE_FLOAT
        header.writeShort ((short)channels);
        header.writeInt ((int)sampleRate);
        header.writeInt ((int)(sampleRate * (juce::uint32)channels * 4));
        header.writeShort ((short)(channels * 4));
        header.writeShort (32);
        header.writeShort (0);
        header.write ("fact", 4);
        header.writeInt (4);
        header.writeInt (0);
        header.write ("data", 4);
        header.writeInt (0);
        stream.write (header.getData(), header.getDataSize());
    }

    bool write (const juce::AudioBuffer<float>& buffer, int numSamples)
    {
        // Interleaves frame by frame as little-endian floats; numSamples must fit in the buffer,
        // and the buffer must have at least `channels` channels.
        interleaved.resize ((size_t)(numSamples * channels));
        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < channels; ++c)
                interleaved[(size_t)(i * channels + c)] = juce::ByteOrder::swapIfBigEndian (buffer.getSample (c, i));
        frames += numSamples;
        return stream.write (interleaved.data(), interleaved.size() * sizeof (float));
    }

    bool finish()
    {
        // For stereo with 48000 frames, dataBytes is 384000, the RIFF size is 58 − 8 + 384000 =
        // 384050, the fact count is 48000 and the data size is 384000. Each patch seeks back, and
        // the && chain stops at the first failed patch.
        const auto dataBytes = frames * channels * 4;
        const auto patch = [this] (juce::int64 at, juce::int64 value)
        {
            const auto littleEndian = juce::ByteOrder::swapIfBigEndian ((juce::uint32)value);
            return stream.setPosition (at) && stream.write (&littleEndian, 4);
        };
        // A file past 4 GiB cannot say its size; the sizes then hold what fits, as other writers do.
        const auto clampTo32 = [] (juce::int64 v) { return std::min<juce::int64> (v, 0xffffffffLL); };
        return patch (4, clampTo32 (headerBytes - 8 + dataBytes)) && patch (factFramesAt, clampTo32 (frames))
               && patch (headerBytes - 4, clampTo32 (dataBytes));
    }

private:
    // RIFF header (12) + fmt chunk (8 + 18) + fact chunk (8 + 4) + data chunk header (8) = 58; the
    // frame count sits at 46 and the data size at 54.
    static constexpr int headerBytes = 58;
    static constexpr int factFramesAt = 46;
    Stream& stream;
    const int channels;
    juce::int64 frames = 0;
    std::vector<float> interleaved;
};

namespace
{
enum class Kind
{
    none,
    wav,
    flac,
    aiff
};

Kind kindOf (const juce::String& outputName)
{
    // The extension is compared case-insensitively, so "Take.WAV" is wav. The dot test keeps a
    // bare name such as "wav" from counting, since JUCE's call returns the whole string when there
    // is no dot.
    const auto extension = outputName.fromLastOccurrenceOf (".", false, false).toLowerCase();
    if (!outputName.containsChar ('.'))
        return Kind::none;
    if (extension == "wav")
        return Kind::wav;
    if (extension == "flac")
        return Kind::flac;
    if (extension == "aif" || extension == "aiff")
        return Kind::aiff;
    return Kind::none;
}
} // namespace

// Returns true for every name that is not .wav, including names that ask for no format this
// writes.
bool AudioOutput::clipsAboveFullScale (const juce::String& outputName) { return kindOf (outputName) != Kind::wav; }

juce::String AudioOutput::formatProblem (const juce::String& outputName)
{
    if (kindOf (outputName) != Kind::none)
        return {};
    return "its name asks for no format this writes: end it in .wav (32-bit float), .flac or .aiff (24-bit)";
}

AudioOutput::AudioOutput (int descriptor, const juce::String& outputName, double rate, int channels)
{
    const auto kind = kindOf (outputName);
    if (kind == Kind::none)
    {
        reason = formatProblem (outputName);
        return;
    }
    ownedStream = std::make_unique<Stream> (descriptor);
    stream = ownedStream.get();
    if (kind == Kind::wav)
    {
        floatWav = std::make_unique<FloatWav> (*stream, rate, channels);
        reason = stream->failure();
        return;
    }
    auto owned = std::make_unique<Forward> (*stream);
    std::unique_ptr<juce::AudioFormat> format;
    if (kind == Kind::flac)
        format = std::make_unique<juce::FlacAudioFormat>();
    else
        format = std::make_unique<juce::AiffAudioFormat>();
    // The writer, once made, owns and deletes the Forward. owned gives it up only on success, so
    // when no writer is made the Forward is deleted here.
    writer.reset (format->createWriterFor (owned.get(), rate, (unsigned int)channels, 24, {}, 0));
    if (writer == nullptr)
        reason = "the " + format->getFormatName() + " writer does not take " + juce::String (channels) + " channels at "
                 + juce::String (rate) + " Hz";
    else
        owned.release();
}

AudioOutput::~AudioOutput() = default;

bool AudioOutput::write (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    if (reason.isNotEmpty())
        return false;
    // Whenever reason is empty, exactly one of floatWav and writer is set.
    const bool written = floatWav != nullptr ? floatWav->write (buffer, numSamples) : writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
    if (!written)
        reason = stream->failure();
    return written;
}

bool AudioOutput::finish()
{
    // A second call on a FLAC or AIFF output returns false, because the writer was destroyed by
    // the first call.
    if (reason.isNotEmpty() || (floatWav == nullptr && writer == nullptr))
        return false;
    bool done = false;
    if (floatWav != nullptr)
        done = floatWav->finish();
    else
    {
        // Destroying the JUCE writer is what writes its final header, so an error there shows only
        // in the Stream error read next.
        writer.reset();
        done = true;
    }
    reason = stream->failure();
    return done && reason.isEmpty();
}

// Gives a generic line when no failure was recorded, e.g. a writer that returned false without any
// stream error.
juce::String AudioOutput::failure() const { return reason.isNotEmpty() ? reason : juce::String ("the file could not be written"); }
