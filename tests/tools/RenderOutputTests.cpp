// What vantrel-render writes: the format the output's name asks for, a float WAV header that readers
// take without complaint, and nothing left behind by a render that is killed midway.
#include "tests/tools/RenderCommand.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct OutputFolder
{
    juce::File folder = juce::File::createTempFile ("render-output");
    juce::File input = folder.getChildFile ("in.wav");

    explicit OutputFolder (double seconds = 2.0)
    {
        folder.createDirectory();
        const auto made = runRenderCommand ({ "--demo", input.getFullPathName() });
        EXPECT_EQ (made.exitCode, 0) << made.output;
        if (seconds > 9.5)
        {
            // The demo phrase repeated, for a render that runs long enough to be interrupted.
            auto phrase = readAllSamples (input);
            const auto repeats = (int) std::ceil (seconds / 9.5);
            juce::AudioBuffer<float> longer (2, phrase.getNumSamples() * repeats);
            for (int r = 0; r < repeats; ++r)
                for (int c = 0; c < 2; ++c)
                    longer.copyFrom (c, r * phrase.getNumSamples(), phrase, c, 0, phrase.getNumSamples());
            input.deleteFile();
            auto stream = std::make_unique<juce::FileOutputStream> (input);
            std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, 2, 32, {}, 0));
            stream.release();
            writer->writeFromAudioSampleBuffer (longer, 0, longer.getNumSamples());
        }
    }
    ~OutputFolder() { folder.deleteRecursively(); }
};

juce::uint32 littleEndian32 (const juce::MemoryBlock& bytes, size_t at)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + at);
}
} // namespace

// The output's extension picks the format: float WAV, 24-bit FLAC or AIFF, each holding the render
// to within the 24-bit step; any other name is refused before anything is written.
TEST (RenderOutput, TheNamesExtensionPicksTheFormat)
{
    OutputFolder files;
    const auto wav = files.folder.getChildFile ("out.wav");
    ASSERT_EQ (runRenderCommand ({ "--type", "FET", files.input.getFullPathName(), wav.getFullPathName() }).exitCode, 0);
    const auto reference = readAllSamples (wav);
    ASSERT_GT (reference.getNumSamples(), 0);

    struct FormatCase
    {
        const char* name;
        const char* soxType;
        float tolerance;
    };
    const FormatCase cases[] = {
        { "out.WAV", "wav", 0.0f },
        { "out.flac", "flac", 1.0f / 8388608.0f },
        { "out.aiff", "aiff", 1.0f / 8388608.0f },
        { "out.aif", "aiff", 1.0f / 8388608.0f },
    };
    // Read back by sox, an independent reader (JUCE's FLAC reader also shifts negative values,
    // which UndefinedBehaviorSanitizer stops).
    const auto sox = [] (const juce::StringArray& arguments)
    {
        juce::ChildProcess process;
        if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return juce::String ("could not start sox");
        const auto said = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        return said;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto output = files.folder.getChildFile (c.name);
        const auto run = runRenderCommand ({ "--type", "FET", files.input.getFullPathName(), output.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_EQ (sox ({ "soxi", "-t", output.getFullPathName() }).trim(), juce::String (c.soxType));
        // (sox passes samples through 32-bit integers, so a float WAV is read directly.)
        const auto decoded = files.folder.getChildFile ("decoded.wav");
        if (juce::String (c.soxType) != "wav")
            sox ({ "sox", output.getFullPathName(), "-e", "floating-point", "-b", "32", decoded.getFullPathName() });
        const auto written = readAllSamples (juce::String (c.soxType) == "wav" ? output : decoded);
        decoded.deleteFile();
        ASSERT_EQ (written.getNumSamples(), reference.getNumSamples());
        float largest = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < written.getNumSamples(); ++i)
                largest = std::max (largest, std::abs (written.getSample (ch, i) - reference.getSample (ch, i)));
        EXPECT_LE (largest, c.tolerance);
    }

    for (const char* refused : { "out.mp3", "out.ogg", "out", "out.wav.part" })
    {
        SCOPED_TRACE (refused);
        const auto output = files.folder.getChildFile (refused);
        const auto run = runRenderCommand ({ files.input.getFullPathName(), output.getFullPathName() });
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_TRUE (run.output.contains (".wav (32-bit float), .flac or .aiff (24-bit)")) << run.output;
        EXPECT_FALSE (output.exists());
    }
    const auto plot = runRenderCommand ({ "--plot", files.folder.getChildFile ("curves.svg").getFullPathName() });
    EXPECT_EQ (plot.exitCode, 1);
    EXPECT_TRUE (plot.output.contains ("pictures are PNG")) << plot.output;
    EXPECT_EQ (files.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 6);
}

// A float WAV as the format describes it: a fmt chunk of 18 bytes with an empty extension and a
// fact chunk with the frame count, which sox reads without its "missing extended part" warning.
TEST (RenderOutput, TheFloatWavHeaderIsTheStandardOne)
{
    OutputFolder files;
    const auto output = files.folder.getChildFile ("out.wav");
    ASSERT_EQ (runRenderCommand ({ files.input.getFullPathName(), output.getFullPathName() }).exitCode, 0);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (output.loadFileAsData (bytes));
    const auto* data = static_cast<const char*> (bytes.getData());
    ASSERT_GT (bytes.getSize(), 58u);
    EXPECT_EQ (std::memcmp (data, "RIFF", 4), 0);
    EXPECT_EQ (littleEndian32 (bytes, 4), bytes.getSize() - 8);
    EXPECT_EQ (std::memcmp (data + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ (littleEndian32 (bytes, 16), 18u);
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (data + 20), 3) << "IEEE float";
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (data + 36), 0) << "an empty extension";
    EXPECT_EQ (std::memcmp (data + 38, "fact", 4), 0);
    EXPECT_EQ (littleEndian32 (bytes, 42), 4u);
    const auto frames = littleEndian32 (bytes, 46);
    EXPECT_EQ (std::memcmp (data + 50, "data", 4), 0);
    EXPECT_EQ (littleEndian32 (bytes, 54), frames * 2 * 4);
    EXPECT_EQ (frames, (juce::uint32) readAllSamples (output).getNumSamples());

    juce::ChildProcess sox;
    ASSERT_TRUE (sox.start (juce::StringArray { "sox", "--i", output.getFullPathName() }, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto said = sox.readAllProcessOutput();
    EXPECT_TRUE (said.contains ("Sample Encoding: 32-bit Floating Point PCM")) << said;
    EXPECT_FALSE (said.containsIgnoreCase ("warn")) << said;
}

// A render ended by SIGKILL, which no handler sees, leaves no partial or hidden file: the data goes
// to an unnamed file until the render is complete.
TEST (RenderOutput, AKilledRenderLeavesNothingBehind)
{
    OutputFolder files (120.0);
    const auto output = files.folder.getChildFile ("out.wav");
    const std::string program = VANTREL_RENDER_PATH, in = files.input.getFullPathName().toStdString(), out = output.getFullPathName().toStdString();
    char* const arguments[] = { const_cast<char*> (program.c_str()), const_cast<char*> (in.c_str()), const_cast<char*> (out.c_str()), nullptr };
    pid_t pid = -1;
    ASSERT_EQ (::posix_spawn (&pid, program.c_str(), nullptr, nullptr, arguments, environ), 0);

    // Killed once it is writing: its temporary file is among its open files.
    bool writing = false;
    int status = 0;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 20000.0;
    while (! writing && ::waitpid (pid, &status, WNOHANG) == 0 && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        for (const auto& link : juce::File ("/proc/" + juce::String (pid) + "/fd").findChildFiles (juce::File::findFiles, false))
            writing = writing || link.getLinkedTarget().getFullPathName().startsWith (files.folder.getFullPathName() + "/");
        juce::Thread::sleep (5);
    }
    ::kill (pid, SIGKILL);
    ::waitpid (pid, &status, 0);
    ASSERT_TRUE (writing) << "the render ended before it was seen writing";

    juce::StringArray left;
    for (const auto& file : files.folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        left.add (file.getFileName());
    EXPECT_EQ (left.joinIntoString (", "), "in.wav");
}
