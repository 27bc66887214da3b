/*
 * Reads the format fields of a WAV, RF64, AIFF or AIFC file straight from its bytes, and words why
 * such a format cannot be rendered. read checks the 12-byte container header and passes the
 * stream, now at the first chunk, to readWav or readAiff. Each walks the chunks and returns at the
 * first format chunk; a Format whose found is false means none was reached. problemWith looks only
 * at the fields, so it can judge a Format built from any source.
 */
#include "tools/render/AudioHeader.h"

#include "processor/SampleRateRange.h"

#include <cmath>
#include <cstring>

namespace AudioHeader
{
namespace
{
// Bounds the chunk walk, so a file made of many tiny chunks stops after 1000 of them.
constexpr int maxChunks = 1000;

bool hasId (const char* bytes, const char* id) { return std::memcmp (bytes, id, 4) == 0; }

juce::String hertzText (double rate)
{
    // Whole rates print without decimals and others with three, e.g. 44100.0 gives "44100" and
    // 44100.5 gives "44100.500"; the magnitude test keeps the int64 cast in range.
    return std::floor (rate) == rate && std::abs (rate) < 1.0e15 ? juce::String ((juce::int64)rate) : juce::String (rate, 3);
}

// An IEEE 754 80-bit extended number, as AIFF gives its sample rate.
double extendedToDouble (const juce::uint8* bytes)
{
    // The top bit is the sign and the other 15 bits the biased exponent; the 64-bit mantissa has
    // an explicit integer bit, so the value is mantissa × 2^(exponent − 16383 − 63). For 44100 Hz
    // the exponent is 16398 and the mantissa 44100 << 48, which scales by 2^−48 to give 44100.
    const int exponent = ((bytes[0] & 0x7f) << 8) | bytes[1];
    juce::uint64 mantissa = 0;
    for (int i = 2; i < 10; ++i)
        mantissa = (mantissa << 8) | bytes[i];
    if (exponent == 0 && mantissa == 0)
        return 0.0;
    const auto value = std::ldexp ((double)mantissa, exponent - 16383 - 63);
    return (bytes[0] & 0x80) != 0 ? -value : value;
}

Format readWav (juce::InputStream& in)
{
    Format format;
    for (int chunk = 0; chunk < maxChunks && !in.isExhausted(); ++chunk)
    {
        char id[4];
        if (in.read (id, 4) != 4)
            break;
        const auto size = (juce::uint32)in.readInt();
        const auto start = in.getPosition();
        if (hasId (id, "fmt ") && size >= 16)
        {
            auto tag = (juce::uint16)in.readShort();
            format.channels = (juce::uint16)in.readShort();
            format.sampleRate = (juce::uint32)in.readInt();
            in.skipNextBytes (6);
            format.bitsPerSample = (juce::uint16)in.readShort();
            // WAVE_FORMAT_EXTENSIBLE carries the real tag at the start of its sub-format GUID.
            if (tag == 0xfffe && size >= 40)
            {
                // Skips cbSize, valid bits and channel mask (2 + 2 + 4 bytes), so the next short
                // is the start of the sub-format GUID.
                in.skipNextBytes (8);
                tag = (juce::uint16)in.readShort();
            }
            format.isFloat = tag == 3;
            format.found = true;
            return format;
        }
        // Chunks are padded to even length, so a 17-byte chunk whose body starts at 20 is followed
        // by one at 38; a failed seek ends the walk.
        if (!in.setPosition (start + size + (size & 1)))
            break;
    }
    return format;
}

Format readAiff (juce::InputStream& in, bool compressedKind)
{
    Format format;
    for (int chunk = 0; chunk < maxChunks && !in.isExhausted(); ++chunk)
    {
        char id[4];
        if (in.read (id, 4) != 4)
            break;
        const auto size = (juce::uint32)in.readIntBigEndian();
        const auto start = in.getPosition();
        if (hasId (id, "COMM") && size >= 18)
        {
            format.channels = (juce::uint16)in.readShortBigEndian();
            in.skipNextBytes (4);
            format.bitsPerSample = (juce::uint16)in.readShortBigEndian();
            juce::uint8 rate[10];
            if (in.read (rate, 10) != 10)
                break;
            format.sampleRate = extendedToDouble (rate);
            char compression[4] = {};
            // Only AIFC has a compression type after the 18 fixed bytes, so plain AIFF keeps
            // isFloat false.
            if (compressedKind && size >= 22 && in.read (compression, 4) == 4)
                format.isFloat = hasId (compression, "fl32") || hasId (compression, "FL32") || hasId (compression, "fl64")
                    || hasId (compression, "FL64");
            format.found = true;
            return format;
        }
        if (!in.setPosition (start + size + (size & 1)))
            break;
    }
    return format;
}
} // namespace

Format read (const juce::File& file)
{
    juce::FileInputStream in (file);
    char riff[12];
    if (!in.openedOk() || in.read (riff, 12) != 12)
        return {};
    if ((hasId (riff, "RIFF") || hasId (riff, "RF64")) && hasId (riff + 8, "WAVE"))
        return readWav (in);
    if (hasId (riff, "FORM") && (hasId (riff + 8, "AIFF") || hasId (riff + 8, "AIFC")))
        return readAiff (in, hasId (riff + 8, "AIFC"));
    return {};
}

juce::String problemWith (const Format& format)
{
    if (format.channels == 0)
        return "has no channels";
    if (format.channels > 2)
        return "has " + juce::String (format.channels) + " channels; only mono and stereo are supported";
    if (!SampleRateRange::supports (format.sampleRate))
        return "has a sample rate of " + hertzText (format.sampleRate) + " Hz; only " + hertzText (SampleRateRange::minHz) + " to "
            + hertzText (SampleRateRange::maxHz) + " Hz are supported";
    if (format.isFloat && format.bitsPerSample != 32)
        return "holds " + juce::String (format.bitsPerSample) + "-bit floating-point samples; only 32-bit floating point is supported";
    return {};
}
} // namespace AudioHeader
