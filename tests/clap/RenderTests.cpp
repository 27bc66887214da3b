/*
 * Checks that the plug-in, loaded and driven block by block through the test host, produces the
 * same samples as the command-line renderer given matching settings. A dry demo phrase is written
 * once by the tool. Each case then renders that phrase through the tool with its own options and
 * compares the result with the plug-in's output, using the case's block sizes and in-place choice.
 * A second test places parameter events inside blocks and checks that each lands at its sample,
 * matching a run whose blocks are split at every event. All files go into a clap-render folder
 * under the test environment's home.
 */
#include "tests/clap/ClapFixture.h"
#include "tests/common/TestEnvironment.h"

#include <juce_audio_formats/juce_audio_formats.h>

// The .clap, driven as a host drives it, sounds as vantrel-render does with the same settings:
// values sent at the start of the first block are where it starts from, and any block size, in
// place or not, gives the same samples.
namespace
{
using namespace ClapFixture;

// Result of reading a WAV. On failure, error is set, audio stays empty and rate stays 0, so
// callers check error before using anything else.
struct Take
{
    Stereo audio;
    double rate = 0.0;
    juce::String error;
};

// Reads a whole stereo file into a Take. Files with any other channel count, or ones the WAV
// reader cannot open, come back with an error instead of audio.
Take readWav (const juce::File& file)
{
    Take take;
    juce::WavAudioFormat wav;
    // The true argument hands the released stream to the reader, which deletes it even when the
    // file cannot be opened as WAV.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->numChannels != 2)
    {
        take.error = "cannot read a stereo WAV from " + file.getFullPathName();
        return take;
    }
    // The buffer is sized from the reader's length, so the whole file is read in one call.
    juce::AudioBuffer<float> buffer (2, (int)reader->lengthInSamples);
    // The two trailing flags ask for both the left and the right channel to be filled.
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    take.audio = Stereo ((size_t)buffer.getNumSamples());
    std::copy_n (buffer.getReadPointer (0), buffer.getNumSamples(), take.audio.left.begin());
    std::copy_n (buffer.getReadPointer (1), buffer.getNumSamples(), take.audio.right.begin());
    take.rate = reader->sampleRate;
    return take;
}

// Returns an empty string on success, otherwise a message naming the whole command line. The
// process output is kept only in the failure message.
juce::String runRenderer (const juce::StringArray& arguments)
{
    juce::ChildProcess renderer;
    juce::StringArray command { VANTREL_RENDER_PATH };
    command.addArray (arguments);
    if (!renderer.start (command))
        return "cannot start " + command.joinIntoString (" ");
    // Reading all of the output waits for the process to end, so the exit code checked next is
    // final.
    const auto output = renderer.readAllProcessOutput();
    return renderer.getExitCode() == 0 ? juce::String() : command.joinIntoString (" ") + " failed: " + output;
}

// Calls createDirectory every time; on an existing folder it does nothing, so repeated calls
// return the same place.
juce::File folder()
{
    auto dir = TestEnvironment::home().getChildFile ("clap-render");
    dir.createDirectory();
    return dir;
}

// The renderer's own demo phrase, written once per run.
const Take& demoDry()
{
    // A function-local static, so the tool renders the demo once per test process. Every later
    // call, including after a failure, gets the same Take and the same error.
    static const Take take = []
    {
        const auto file = folder().getChildFile ("demo-dry.wav");
        if (const auto error = runRenderer ({ "--demo", file.getFullPathName() }); error.isNotEmpty())
            return Take { {}, 0.0, error };
        return readWav (file);
    }();
    return take;
}

// Reads demo-dry.wav from the folder, so demoDry must have run first; the test calls it before
// this function.
Take renderedByTool (const juce::StringArray& options, const juce::String& name)
{
    const auto out = folder().getChildFile (name + ".wav");
    auto arguments = options;
    // The input path and then the output path go last, after the options.
    arguments.add (folder().getChildFile ("demo-dry.wav").getFullPathName());
    arguments.add (out.getFullPathName());
    if (const auto error = runRenderer (arguments); error.isNotEmpty())
        return Take { {}, 0.0, error };
    return readWav (out);
}

// First sample more than tolerance apart, or -1.
long firstDifference (const Stereo& a, const Stereo& b, float tolerance, size_t from = 0, size_t to = SIZE_MAX)
{
    // The end is clamped to the shorter signal, so a length mismatch alone never counts as a
    // difference.
    to = std::min ({ to, a.frames(), b.frames() });
    for (size_t i = from; i < to; ++i)
        if (!(std::abs (a.left[i] - b.left[i]) <= tolerance && std::abs (a.right[i] - b.right[i]) <= tolerance))
            return (long)i;
    return -1;
}

// One comparison case, holding the plug-in values, the same settings as tool options, and the host
// block sizes to cycle through. inPlace makes input and output share buffers.
// setByFlushBeforeActivating sends the values by a params flush before activation rather than as
// events at the start of the first block.
struct RenderCase
{
    const char* name;
    Values values;
    std::vector<const char*> options; // the same settings on vantrel-render's command line
    std::vector<uint32_t> blocks;
    bool inPlace;
    bool setByFlushBeforeActivating = false;
};

// Irregular block sizes, from 1 frame to 4096, so block boundaries fall at many different offsets.
const std::vector<uint32_t> mixed { 1, 7, 64, 333, 4096, 2, 512, 13, 1000 };

// Each name becomes the test name. The last case repeats the settings of OptoProgramLike but
// delivers them by flush, so both delivery paths must match the tool.
const RenderCase renderCases[] = {
    { "VcaDefaults", defaults, {}, mixed, false },
    { "FetInPlace", { 1, 1, 0, 2, 5, 5 }, { "--type", "fet" }, mixed, true },
    { "Opto", { 1, 2, 0, 2, 5, 5 }, { "--type", "opto" }, mixed, false },
    { "FetHardLinked",
      { 1, 1, 1, 9, 1, 8 },
      { "--type", "fet", "--link", "on", "--compressor", "9", "--release", "1", "--level", "8" },
      { 4096 },
      true },
    { "OptoProgramLike",
      { 1, 2, 1, 7.5, 3, 6.5 },
      { "--type", "opto", "--link", "on", "--compressor", "7.5", "--release", "3", "--level", "6.5" },
      mixed,
      true },
    { "VcaSoftSlowInPlace", { 1, 0, 0, 0.5, 9.5, 3 }, { "--compressor", "0.5", "--release", "9.5", "--level", "3" }, { 333, 1 }, true },
    { "Bypassed", { 0, 1, 0, 8, 5, 9 }, { "--bypass", "--type", "fet", "--compressor", "8", "--level", "9" }, mixed, false },
    { "SetByFlushBeforeActivating",
      { 1, 2, 1, 7.5, 3, 6.5 },
      { "--type", "opto", "--link", "on", "--compressor", "7.5", "--release", "3", "--level", "6.5" },
      mixed,
      false,
      true },
};

class ClapRender : public ::testing::TestWithParam<RenderCase>
{
};

TEST_P (ClapRender, EqualsTheRenderer)
{
    const auto& c = GetParam();
    const auto& dry = demoDry();
    ASSERT_TRUE (dry.error.isEmpty()) << dry.error;
    juce::StringArray options;
    for (const auto* option : c.options)
        options.add (option);
    const auto expected = renderedByTool (options, c.name);
    ASSERT_TRUE (expected.error.isEmpty()) << expected.error;
    // The plug-in is fed the dry frames, so the tool's output must have the same length for the
    // comparison to cover the whole phrase.
    ASSERT_EQ (expected.audio.frames(), dry.audio.frames());

    VANTREL_NEW_INSTANCE (instance);
    RenderOptions renderOptions;
    renderOptions.blocks = c.blocks;
    renderOptions.inPlace = c.inPlace;
    renderOptions.sampleRate = dry.rate;
    if (c.setByFlushBeforeActivating)
        setByFlush (instance, c.values);
    std::string error;
    // With the flush path the event list is empty, so the values can reach the plug-in only
    // through the flush.
    const auto actual = render (instance, dry.audio, c.setByFlushBeforeActivating ? std::vector<TimedValue> {} : atStart (c.values),
                                renderOptions, error);
    ASSERT_EQ (error, "");
    const auto at = firstDifference (actual, expected.audio, 1e-5f);
    // The streamed message is built only when the check fails, and it shows both channels from
    // each side at the first differing sample.
    EXPECT_EQ (at, -1) << "sample " << at << ": " << actual.left[(size_t)std::max (at, 0L)] << ", "
                       << actual.right[(size_t)std::max (at, 0L)] << " where the renderer wrote "
                       << expected.audio.left[(size_t)std::max (at, 0L)] << ", " << expected.audio.right[(size_t)std::max (at, 0L)];
    // After rendering, the plug-in must also report the case's values, whichever path set them.
    EXPECT_TRUE (valuesNear (valuesOf (instance), c.values));
}

INSTANTIATE_TEST_SUITE_P (Settings, ClapRender, ::testing::ValuesIn (renderCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// Block boundaries every `block` frames and at each event's position.
std::vector<uint32_t> blocksSplitAt (size_t frames, uint32_t block, std::vector<size_t> positions)
{
    // Example: 1000 frames, block 512 and an event at 300 give positions 300, 0, 512 and 1000,
    // which sort to 0, 300, 512 and 1000 and yield blocks of 300, 212 and 488. Removing duplicates
    // means an event on a boundary adds no zero-length block.
    for (size_t p = 0; p < frames; p += block)
        positions.push_back (p);
    positions.push_back (frames);
    std::sort (positions.begin(), positions.end());
    positions.erase (std::unique (positions.begin(), positions.end()), positions.end());
    std::vector<uint32_t> blocks;
    for (size_t i = 1; i < positions.size(); ++i)
        blocks.push_back ((uint32_t)(positions[i] - positions[i - 1]));
    return blocks;
}

// A value sent in the middle of a block takes effect at its sample: before it the output is the
// run without it, and the whole run equals one whose blocks the host split at the event.
TEST (ClapRenderEvents, ValueInsideABlockAppliesAtItsSample)
{
    const auto input = testPhrase (48000);
    // None of 1100, 2900 or 20001 is a multiple of 512. For example, 1100 is 2 × 512 + 76, so each
    // change falls inside a 512-frame block.
    const std::vector<TimedValue> changes { { 1100, Param::level, 3.0 }, { 2900, Param::compressor, 9.5 }, { 20001, Param::type, 2.0 } };
    auto start = atStart (distinct);

    const auto run = [&] (const std::vector<TimedValue>& extra, std::vector<uint32_t> blocks)
    {
        auto values = start;
        values.insert (values.end(), extra.begin(), extra.end());
        // Each run gets a fresh instance, so no state carries over between the three renders.
        Instance instance (pluginId);
        RenderOptions options;
        options.blocks = std::move (blocks);
        std::string error;
        auto out = render (instance, input, values, options, error);
        EXPECT_EQ (error, "");
        return out;
    };
    const auto without = run ({}, { 512 });
    const auto inside = run (changes, { 512 });
    const auto split = run (changes, blocksSplitAt (input.frames(), 512, { 1100, 2900, 20001 }));

    // A tolerance of 0 up to frame 1100: nothing from the events may change any sample before the
    // first one takes effect.
    EXPECT_EQ (firstDifference (inside, without, 0.0f, 0, 1100), -1);
    const auto changed = firstDifference (inside, without, 1e-6f);
    // The level change must show up at frame 1100 or within the next 32 frames, not earlier and
    // not a block later.
    EXPECT_GE (changed, 1100);
    EXPECT_LT (changed, 1100 + 32);
    // An event inside a block must give exactly the output of a host that split the block at that
    // event.
    const auto at = firstDifference (inside, split, 1e-5f);
    EXPECT_EQ (at, -1) << "sample " << at;
}
} // namespace
