/*
 * Feeds the render executable hand-built WAV and AIFF files whose headers hold chosen rates,
 * channel counts and sample formats. Each refusal must exit with 1, print one exact line of
 * reason, and leave no output or temporary file in the folder. wavFile and aiffFile write the
 * bytes field by field, so a header can claim values a normal writer would never produce,
 * including a data chunk that claims more frames than it holds. The fixture gives each test a
 * fresh folder. Further tests check that rates at both ends of the supported range render and that
 * unreachable data yields zero frames.
 */
#include "processor/SampleRateRange.h"
#include "tests/tools/RenderCommand.h"

#include <gtest/gtest.h>

#include <cmath>

// What vantrel-render refuses to read, each with its own one-line reason, and the length it
// takes from an input whose header claims more than the file holds.
namespace
{
// Writes the low 16 bits of value, little-endian unless bigEndian is set as AIFF needs.
void put16 (juce::MemoryOutputStream& out, int value, bool bigEndian = false)
{
    bigEndian ? out.writeShortBigEndian ((short)value) : out.writeShort ((short)value);
}

void put32 (juce::MemoryOutputStream& out, juce::uint32 value, bool bigEndian = false)
{
    bigEndian ? out.writeIntBigEndian ((int)value) : out.writeInt ((int)value);
}

// The fmt chunk fields that the tests vary. Brace lists fill them in order, so { 1, 2, 7999 }
// means integer PCM, stereo, 7999 Hz and 16 bits.
struct Header
{
    int formatTag = 1; // 1 integer PCM, 3 floating point
    int channels = 2;
    juce::uint32 rate = 44100;
    int bits = 16;
};

// A WAV file with exactly these header fields, a data chunk claiming `claimedFrames` and holding
// `heldFrames` of silence, and before it a padding chunk of `paddingBytes` when that is not 0.
juce::MemoryBlock wavFile (const Header& h, juce::uint32 claimedFrames, juce::uint32 heldFrames, juce::uint32 paddingBytes = 0)
{
    // Bytes per frame. A channel count of 0 counts as 1 so that even a file with no channels gets
    // data bytes: 0 channels at 16 bits gives 2.
    const auto frameBytes = (juce::uint32) (std::max (1, h.channels) * h.bits / 8);
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // The RIFF size counts everything after these 8 bytes: 4 for WAVE, 24 for the fmt chunk, 8 for
    // the data header, 8 plus padding for the JUNK chunk when present, and the claimed data rather
    // than the held data.
    put32 (out, 36 + (paddingBytes > 0 ? 8 + paddingBytes : 0) + claimedFrames * frameBytes);
    out.write ("WAVEfmt ", 8);
    put32 (out, 16);
    put16 (out, h.formatTag);
    put16 (out, h.channels);
    put32 (out, h.rate);
    // The byte rate is rate times frame bytes, for example 44100 × 4 = 176400 for stereo 16-bit.
    put32 (out, h.rate * frameBytes);
    put16 (out, (int)frameBytes);
    put16 (out, h.bits);
    if (paddingBytes > 0)
    {
        out.write ("JUNK", 4);
        put32 (out, paddingBytes);
        out.writeRepeatedByte (0, paddingBytes);
    }
    out.write ("data", 4);
    // The size claims claimedFrames, but only heldFrames are written, so the header can overstate
    // what the file holds.
    put32 (out, claimedFrames * frameBytes);
    out.writeRepeatedByte (0, heldFrames * frameBytes);
    return out.getMemoryBlock();
}

// An AIFF file of 16-bit silence; its rate is written as the 80-bit extended number AIFF uses.
juce::MemoryBlock aiffFile (int channels, juce::uint32 rate, juce::uint32 frames)
{
    const auto dataBytes = frames * (juce::uint32)channels * 2;
    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    // The FORM size is 4 for the type, 26 for the COMM chunk with its header, 16 for the SSND
    // header with its offset and block-size fields, and then the samples.
    put32 (out, 4 + 26 + 16 + dataBytes, true);
    out.write ("AIFFCOMM", 8);
    put32 (out, 18, true);
    put16 (out, channels, true);
    put32 (out, frames, true);
    put16 (out, 16, true);
    // The 80-bit extended rate is a sign and exponent biased by 16383, followed by a 64-bit
    // mantissa with its leading 1 in the top bit. For 30 Hz, floor(log2 30) is 4, so the exponent
    // field is 16387 and the mantissa is 30 shifted left by 59. A rate of 0 writes all zeros.
    const int exponent = rate == 0 ? 0 : (int)std::floor (std::log2 ((double)rate));
    put16 (out, rate == 0 ? 0 : 16383 + exponent, true);
    const auto mantissa = rate == 0 ? (juce::uint64)0 : (juce::uint64)rate << (63 - exponent);
    put32 (out, (juce::uint32) (mantissa >> 32), true);
    put32 (out, (juce::uint32)mantissa, true);
    out.write ("SSND", 4);
    put32 (out, 8 + dataBytes, true);
    // The SSND offset and block size are both 0, so the samples start right after them.
    put32 (out, 0, true);
    put32 (out, 0, true);
    out.writeRepeatedByte (0, dataBytes);
    return out.getMemoryBlock();
}

class RenderInput : public ::testing::Test
{
protected:
    // createTempFile only picks an unused name. SetUp makes it a folder, and TearDown removes it
    // along with everything in it.
    juce::File folder = juce::File::createTempFile ("render-input");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const char* name, const juce::MemoryBlock& bytes)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Counts both files and folders, so any temporary file a render leaves behind shows up as a
    // change.
    int filesInFolder() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories); }
};

TEST_F (RenderInput, UnusableInputsAreRefusedWithTheirReason)
{
    const auto range = juce::String ("only 8000 to 384000 Hz are supported");
    ASSERT_EQ (SampleRateRange::minHz, 8000.0);
    ASSERT_EQ (SampleRateRange::maxHz, 384000.0);
    // Created before the loop so that the count taken before each run already includes it. It is
    // only rendered from after the loop.
    ASSERT_TRUE (folder.getChildFile ("folder.wav").createDirectory());

    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        juce::String reason;
    } cases[] = {
        { "1hz.wav", wavFile ({ 1, 2, 1 }, 4, 4), "has a sample rate of 1 Hz; " + range },
        { "30hz.wav", wavFile ({ 1, 1, 30 }, 30, 30), "has a sample rate of 30 Hz; " + range },
        { "7999hz.wav", wavFile ({ 3, 2, 7999, 32 }, 100, 100), "has a sample rate of 7999 Hz; " + range },
        { "384001hz.wav", wavFile ({ 1, 2, 384001 }, 100, 100), "has a sample rate of 384001 Hz; " + range },
        { "0hz.wav", wavFile ({ 1, 2, 0 }, 100, 100), "has a sample rate of 0 Hz; " + range },
        { "30hz.aiff", aiffFile (2, 30, 30), "has a sample rate of 30 Hz; " + range },
        { "no-channels.wav", wavFile ({ 1, 0, 44100 }, 100, 100), "has no channels" },
        { "65535-channels.wav", wavFile ({ 1, 65535, 44100 }, 1, 1), "has 65535 channels; only mono and stereo are supported" },
        { "3-channels.wav", wavFile ({ 1, 3, 44100 }, 100, 100), "has 3 channels; only mono and stereo are supported" },
        { "double.wav", wavFile ({ 3, 2, 44100, 64 }, 100, 100),
          "holds 64-bit floating-point samples; only 32-bit floating point is supported" },
        { "text.wav", juce::MemoryBlock ("not audio", 9), "cannot read input '%': not a WAV or AIFF file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto input = write (c.name, c.bytes);
        const auto output = folder.getChildFile ("out.wav");
        const auto before = filesInFolder();
        const auto run = runRenderCommand ({ input.getFullPathName(), output.getFullPathName() });
        // Reasons containing % are whole messages, with the input path put in place of the %. All
        // other reasons follow "input '<path>' ".
        const auto expected = c.reason.contains ("%") ? c.reason.replace ("%", input.getFullPathName())
                                                      : "input '" + input.getFullPathName() + "' " + c.reason;
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_EQ (run.output, "vantrel-render: " + expected + "\n");
        EXPECT_FALSE (output.exists());
        EXPECT_EQ (filesInFolder(), before) << "nothing written, not even a temporary file";
    }

    const auto folderInput = folder.getChildFile ("folder.wav").getFullPathName();
    const auto run = runRenderCommand ({ folderInput, folder.getChildFile ("out.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_EQ (run.output, "vantrel-render: cannot read input '" + folderInput + "': it is a folder, not a file\n");
}

TEST_F (RenderInput, RatesAtTheEndsOfTheRangeRender)
{
    // Both ends of the supported range must render, and 1000 frames in must give 1000 frames out.
    for (const auto rate : { 8000u, 384000u })
    {
        SCOPED_TRACE (rate);
        const auto input = write ("edge.wav", wavFile ({ 1, 2, rate }, 1000, 1000));
        const auto output = folder.getChildFile ("edge-out.wav");
        const auto run = runRenderCommand ({ input.getFullPathName(), output.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_EQ (readAllSamples (output).getNumSamples(), 1000);
    }
}

// A header claiming frames whose data would start at the very end of the file, on a page
// boundary: there is nothing to map there, so the render holds no frames rather than the claimed
// length of silence.
TEST_F (RenderInput, DataThatCannotBeMappedHoldsNoFrames)
{
    // 12 bytes of RIFF header, 24 of format, 8 + padding of padding and 8 of data header.
    constexpr juce::uint32 dataStart = 65536, padding = dataStart - 52;
    // No frames are held. The 5000 claimed frames of 4 bytes each would need 20000 bytes, but the
    // file ends exactly at dataStart.
    const auto bytes = wavFile ({ 1, 2, 44100 }, 5000, 0, padding);
    ASSERT_EQ (bytes.getSize(), dataStart);
    const auto input = write ("empty-data.wav", bytes);
    const auto output = folder.getChildFile ("out.wav");
    const auto run = runRenderCommand ({ input.getFullPathName(), output.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("the header claims 5000 sample frames but the file holds 0")) << run.output;
    const auto written = readAllSamples (output);
    // The channel count still comes from the header even when there are no frames.
    EXPECT_EQ (written.getNumChannels(), 2);
    EXPECT_EQ (written.getNumSamples(), 0);
}
} // namespace
