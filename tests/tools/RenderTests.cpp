/*
 * Runs the render tool on generated audio files and compares its output with what the plugin's
 * audio processor produces when driven in-process the way a host would; it also checks the summary
 * line, format handling, error messages and option parsing. RenderTest gives each test an empty
 * temporary folder. writeInput creates float WAV or 24-bit AIFF inputs, open reads files through
 * JUCE's basic formats, and hostReference replays a file through the processor block by block.
 * RenderOptions calls RenderJob::parseArguments directly to check parsed values without starting a
 * process.
 */
#include "processor/PluginProcessor.h"
#include "testsupport/MusicLikeSignal.h"
#include "tests/tools/RenderCommand.h"
#include "tools/render/RenderJob.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class RenderTest : public ::testing::Test
{
protected:
    // Only a unique name until SetUp creates it as a folder.
    juce::File folder = juce::File::createTempFile ("render");

    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    // Writes a music-like signal; float WAV, or 24-bit AIFF.
    juce::File writeInput (const juce::String& name, double rate, int channels, int numSamples, bool aiff = false)
    {
        const auto file = folder.getChildFile (name);
        MusicLikeSignal signal (rate, numSamples);
        juce::AudioBuffer<float> buffer (channels, numSamples);
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom (c, 0, (c % 2 == 0 ? signal.left : signal.right).data(), numSamples);
        // Both branches are cast to the base pointer so the conditional has one type.
        std::unique_ptr<juce::AudioFormat> format (aiff ? (juce::AudioFormat*)new juce::AiffAudioFormat()
                                                        : (juce::AudioFormat*)new juce::WavAudioFormat());
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format->createWriterFor (stream.get(), rate, (unsigned int)channels, aiff ? 24 : 32, {}, 0));
        EXPECT_NE (writer, nullptr);
        // On success the writer owns the stream; releasing it here avoids deleting it twice, and
        // the writer's destructor closes the file.
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
        return file;
    }

    // The caller owns the reader, which is null when no registered format can read the file.
    static std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
    }


    // What a host does with the same file: the processor in this process, block by block.
    static juce::AudioBuffer<float> hostReference (const juce::File& input, float type, float comp, int blockSize)
    {
        // The audio is processed in place, and the same buffer is returned as the reference.
        auto audio = readAllSamples (input);
        const auto rate = open (input)->sampleRate;
        VantrelTR8140AudioProcessor processor;
        const auto set = audio.getNumChannels() == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        processor.setBusesLayout ({ { set }, { set } });
        // Values are normalised: FET is 0.5 (Opto parses to 1.0 below), and a knob reading of 7
        // out of 10 becomes 0.7.
        processor.setParameter (ParameterTable::compressorType, type);
        processor.setParameter (ParameterTable::compressor, comp);
        processor.switchTypeWithoutWaiting();
        processor.prepareToPlay (rate, blockSize);
        juce::MidiBuffer midi;
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            const int n = std::min (blockSize, audio.getNumSamples() - start);
            // This view points into audio at start, so processing writes back into audio; the last
            // block is shorter, e.g. 48000 samples in 512s leave a final 384.
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
            processor.processBlock (block, midi);
        }
        processor.releaseResources();
        return audio;
    }

    // Hidden files count too: that is where a temporary output would hide.
    int filesIn() const { return folder.getNumberOfChildFiles (juce::File::findFiles); }
};


TEST_F (RenderTest, StereoWavRendersLikeAHostWould)
{
    const auto input = writeInput ("in.wav", 44100.0, 2, 3 * 44100);
    const auto output = folder.getChildFile ("out.wav");
    const auto run
        = runRenderCommand ({ "--type", "fet", "--compressor", "7", "--block", "300", input.getFullPathName(), output.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    auto reader = open (output);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), "WAV file");
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->bitsPerSample, 32u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    // 0.5 and 0.7 are --type fet and --compressor 7 in normalised form, and 300 matches --block
    // 300.
    const auto reference = hostReference (input, 0.5f, 0.7f, 300);
    expectSameAudio (readAllSamples (output), reference);
    // Just the input and the output.
    EXPECT_EQ (filesIn(), 2) << "no temporary file is left behind";

    // One line and no progress bar, as stderr is not a terminal.
    const auto peak
        = std::max (reference.getMagnitude (0, 0, reference.getNumSamples()), reference.getMagnitude (1, 0, reference.getNumSamples()));
    // The peak is formatted in dB with one decimal, as the tool prints it.
    EXPECT_TRUE (run.output.startsWith ("vantrel-render: wrote " + output.getFullPathName() + ": 3.00 s, peak "
                                        + juce::String (juce::Decibels::gainToDecibels (peak), 1) + " dBFS"))
        << run.output;
    // The only newline is the final character.
    EXPECT_EQ (run.output.indexOfChar ('\n'), run.output.length() - 1) << run.output;
}

TEST_F (RenderTest, APeakAboveFullScaleIsReported)
{
    juce::AudioBuffer<float> hot (1, 4800);
    for (int i = 0; i < hot.getNumSamples(); ++i)
        hot.setSample (0, i, 1.5f * (float)std::sin (0.05 * i));
    const auto input = folder.getChildFile ("hot.wav");
    {
        auto stream = std::make_unique<juce::FileOutputStream> (input);
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, 1, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        writer->writeFromAudioSampleBuffer (hot, 0, hot.getNumSamples());
    }
    const auto output = folder.getChildFile ("out.wav");
    // With --bypass the over-full-scale input reaches the output unchanged, so the reported peak
    // is the input's.
    const auto run = runRenderCommand ({ "--bypass", input.getFullPathName(), output.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (
        run.output.startsWith ("vantrel-render: wrote " + output.getFullPathName() + ": 0.10 s, peak 3.5 dBFS (warning: above 0 dBFS"))
        << run.output;
    EXPECT_EQ (run.output.trimEnd().indexOfChar ('\n'), -1) << run.output;
}

TEST_F (RenderTest, MonoAiffStaysMonoAtItsRate)
{
    const auto input = writeInput ("in.aiff", 48000.0, 1, 48000, true);
    const auto output = folder.getChildFile ("out.wav");
    // An option after the file names is still accepted.
    const auto run = runRenderCommand ({ input.getFullPathName(), output.getFullPathName(), "--type=fet" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    auto reader = open (output);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 1u);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->lengthInSamples, 48000);
    // 0.2 is the compressor value this test treats as the tool's default, and 512 is the default
    // block size checked below.
    expectSameAudio (readAllSamples (output), hostReference (input, 0.5f, 0.2f, 512));
}

TEST_F (RenderTest, BypassWritesTheInputUnchanged)
{
    const auto input = writeInput ("in.wav", 96000.0, 2, 20000);
    const auto output = folder.getChildFile ("out.wav");
    // --bypass wins over the --type given with it.
    ASSERT_EQ (runRenderCommand ({ "--bypass", "--type", "fet", input.getFullPathName(), output.getFullPathName() }).exitCode, 0);
    expectSameAudio (readAllSamples (output), readAllSamples (input));
}

TEST_F (RenderTest, FailuresNameTheProblemAndLeaveNoOutput)
{
    const auto good = writeInput ("in.wav", 44100.0, 2, 1000);
    const auto quad = writeInput ("quad.wav", 44100.0, 4, 1000);
    const auto text = folder.getChildFile ("notes.wav");
    text.replaceWithText ("not audio");
    const auto existing = folder.getChildFile ("existing.wav");
    existing.replaceWithText ("keep me");
    // A path that must never exist after any failing case.
    const auto out = folder.getChildFile ("out.wav").getFullPathName();

    struct Case
    {
        juce::StringArray arguments;
        int exitCode;
        const char* message;
    };
    // File problems exit with 1 and usage mistakes with 2; near-misses for options and presets get
    // a "did you mean" suggestion.
    const Case cases[] = {
        { { folder.getChildFile ("missing.wav").getFullPathName(), out }, 1, "missing.wav': no such file" },
        { { text.getFullPathName(), out }, 1, "not a WAV or AIFF file" },
        { { quad.getFullPathName(), out }, 1, "has 4 channels" },
        { { good.getFullPathName(), folder.getChildFile ("no/such/folder/out.wav").getFullPathName() }, 1, "cannot write output" },
        { { text.getFullPathName(), existing.getFullPathName() }, 1, "not a WAV or AIFF file" },
        { { "--type", "tube", good.getFullPathName(), out }, 2, "--type must be VCA, FET or Opto, not 'tube'" },
        { { "--compressor", "10.5", good.getFullPathName(), out }, 2, "--compressor must be a number from 0 to 10, as the knob shows, not '10.5'" },
        { { "--release", "abc", good.getFullPathName(), out }, 2, "--release must be a number from 0 to 10" },
        { { "--level", "-0.1", good.getFullPathName(), out }, 2, "--level must be a number from 0 to 10" },
        { { "--preset", "Funk Snp", good.getFullPathName(), out }, 2, "no preset file or preset named 'Funk Snp'; did you mean 'FET/Funk Snap'?" },
        { { "--preset", "Nothing Like It At All", good.getFullPathName(), out }, 2, "no preset file or preset named 'Nothing Like It At All'" },
        { { "--link", "yes", good.getFullPathName(), out }, 2, "--link must be on or off" },
        { { "--block", "0", good.getFullPathName(), out }, 2, "--block must be a whole number" },
        { { "--block", "12x", good.getFullPathName(), out }, 2, "--block must be a whole number" },
        { { "--level" }, 2, "--level needs a value" },
        { { "--loud", good.getFullPathName(), out }, 2, "unknown option '--loud' (see --help)" },
        { { "--compresor", "0.5", good.getFullPathName(), out }, 2, "unknown option '--compresor'; did you mean '--compressor'?" },
        { { "--relase=0.5", good.getFullPathName(), out }, 2, "unknown option '--relase'; did you mean '--release'?" },
        { { "--comp", "0.5", good.getFullPathName(), out }, 2, "unknown option '--comp'; did you mean '--compressor'?" },
        { { "-type", "fet", good.getFullPathName(), out }, 2, "unknown option '-type'; did you mean '--type'?" },
        { { "-v", good.getFullPathName(), out }, 2, "unknown option '-v'; did you mean '--version'?" },
        { { "--", "--type", good.getFullPathName(), out }, 2, "too many file names" },
        { { good.getFullPathName() }, 2, "needs an input and an output file" },
    };
    for (const auto& c : cases)
    {
        const auto run = runRenderCommand (c.arguments);
        EXPECT_EQ (run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE (run.output.startsWith ("vantrel-render: ")) << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        EXPECT_EQ (run.output.trimEnd().indexOfChar ('\n'), -1) << "one line: " << run.output;
        EXPECT_FALSE (juce::File (out).exists()) << c.message;
    }
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    // Only in.wav, quad.wav, notes.wav and existing.wav remain.
    EXPECT_EQ (filesIn(), 4) << "no temporary file is left behind";
}

TEST (RenderOptions, HelpVersionAndValues)
{
    for (const char* flag : { "--help", "-h" })
    {
        // Help wins over the options before it and even over the unknown option after it.
        const auto help = runRenderCommand ({ "--level", "0.3", flag, "--loud" });
        EXPECT_EQ (help.exitCode, 0) << flag;
        for (const char* option : { "--type VCA|FET|Opto", "--compressor X", "--release X", "--level X", "--link on|off", "--bypass",
                                    "--block N", "-h, --help", "-V, --version", "--  " })
            EXPECT_TRUE (help.output.contains (option)) << flag << " " << option;
    }
    for (const char* flag : { "--version", "-V" })
    {
        const auto version = runRenderCommand ({ flag });
        EXPECT_EQ (version.exitCode, 0);
        // The whole output must be this exact line.
        EXPECT_EQ (version.output, "vantrel-render 1.0.1\n") << flag;
    }

    // "--" ends the options: what follows are file names, dashes and all.
    const auto dashed = RenderJob::parseArguments ({ "--level", "3", "--", "-in.wav", "--help" });
    ASSERT_EQ (dashed.action, RenderJob::Parsed::Action::render) << dashed.error;
    EXPECT_EQ (dashed.options.input, "-in.wav");
    EXPECT_EQ (dashed.options.output, "--help");
    // Knob values are divided by 10, so 3 becomes 0.3.
    EXPECT_EQ (dashed.options.level, 0.3f);

    // Knobs as the pedal shows them, types and switches in any case.
    const auto parsed = RenderJob::parseArguments ({ "--type", "OPTO", "--compressor", "2.5", "--release=10", "--level", "0", "--link",
                                                     "On", "--bypass", "--block", "64", "a.wav", "b.wav" });
    ASSERT_EQ (parsed.action, RenderJob::Parsed::Action::render);
    // Case is ignored: OPTO is type 1.0, and 2.5 and 10 become 0.25 and 1.0.
    EXPECT_EQ (parsed.options.type, 1.0f);
    EXPECT_EQ (parsed.options.compressor, 0.25f);
    EXPECT_EQ (parsed.options.release, 1.0f);
    EXPECT_EQ (parsed.options.level, 0.0f);
    EXPECT_TRUE (parsed.options.link);
    EXPECT_TRUE (parsed.options.bypass);
    EXPECT_EQ (parsed.options.blockSize, 64);
    EXPECT_EQ (parsed.options.input, "a.wav");

    // With only file names, each value falls back to the parameter table's default, and the block
    // size to 512.
    const auto defaults = RenderJob::parseArguments ({ "a.wav", "b.wav" });
    EXPECT_EQ (defaults.options.type, ParameterTable::defaultValue (ParameterTable::compressorType));
    EXPECT_EQ (defaults.options.release, ParameterTable::defaultValue (ParameterTable::release));
    EXPECT_EQ (defaults.options.blockSize, 512);
    EXPECT_FALSE (defaults.options.bypass);
}
} // namespace
