/*
 * Checks how the render executable applies presets. It covers values from a preset file,
 * command-line options that override them, lookup by menu name in the user preset folder and the
 * factory programs, clamping of out-of-range values, a warning for a newer preset version, and
 * one-line refusals of unusable or deeply nested files. The fixture writes half a second of a
 * music-like stereo signal as the input. writePreset saves chosen parameter values through a
 * processor's own patch writer, and reference runs the same input through a processor holding the
 * expected values. Each render must match that reference sample for sample.
 */
#include "presets/PresetFile.h"
#include "processor/FactoryPrograms.h"
#include "processor/PresetFolder.h"
#include "processor/PluginProcessor.h"
#include "tests/badinput/NestedMarkup.h"
#include "tests/tools/RenderCommand.h"
#include "testsupport/MusicLikeSignal.h"
#include "tools/render/RenderJob.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
using Values = std::array<float, ParameterTable::numParameters>;

class RenderPresetTest : public ::testing::Test
{
protected:
    // createTempFile only picks an unused name. SetUp makes it a folder, and TearDown removes it
    // along with everything in it.
    juce::File folder = juce::File::createTempFile ("render-preset");
    juce::File input, output;

    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        input = folder.getChildFile ("in.wav");
        output = folder.getChildFile ("out.wav");
        // 22050 frames at 44100 Hz make half a second of stereo input.
        const MusicLikeSignal signal (rate, length);
        juce::AudioBuffer<float> buffer (2, length);
        buffer.copyFrom (0, 0, signal.left.data(), length);
        buffer.copyFrom (1, 0, signal.right.data(), length);
        auto stream = std::make_unique<juce::FileOutputStream> (input);
        // Writes a 32-bit WAV. Once created, the writer owns the stream, so the unique_ptr gives
        // it up only after the writer is known not to be null. If creation fails, the unique_ptr
        // still frees the stream.
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), rate, 2, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, length);
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Sets each value on a fresh processor and saves its patch as a preset at name under where, or
    // under the fixture folder when where is empty. The name may hold subfolders, and those are
    // created.
    juce::File writePreset (const juce::String& name, const Values& values, const juce::File& where = {})
    {
        VantrelTR8140AudioProcessor source;
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            source.setParameter (i, values[(size_t)i]);
        juce::XmlElement document ("moviraPatch");
        source.writePatch (document, true);
        const auto file = (where == juce::File() ? folder : where).getChildFile (name);
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (PresetFile::write (document, file));
        return file;
    }


    // The input through a processor holding exactly these values, as a host would run it.
    juce::AudioBuffer<float> reference (const Values& values)
    {
        // The audio is processed in place. Each block wraps a slice of audio's own channel
        // pointers starting at start, so processBlock writes straight into audio.
        auto audio = readAllSamples (input);
        VantrelTR8140AudioProcessor processor;
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            processor.setParameter (i, values[(size_t)i]);
        processor.switchTypeWithoutWaiting();
        processor.prepareToPlay (rate, 512);
        juce::MidiBuffer midi;
        // Uses 512-sample blocks. 22050 frames give 43 full blocks and a final block of 34
        // samples.
        for (int start = 0; start < audio.getNumSamples(); start += 512)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, std::min (512, audio.getNumSamples() - start));
            processor.processBlock (block, midi);
        }
        return audio;
    }


    static constexpr double rate = 44100.0;
    static constexpr int length = 22050;
};

TEST_F (RenderPresetTest, PresetValuesApplyAndOptionsOverrideThem)
{
    // Values are listed in parameter order, and later lines index them through names such as
    // ParameterTable::compressor.
    const Values stored { 1.0f, 0.5f, 1.0f, 0.7f, 0.3f, 0.6f };
    const auto preset = writePreset ("Squash.vtrp", stored);

    const auto plain = runRenderCommand ({ "--preset", preset.getFullPathName(), input.getFullPathName(), output.getFullPathName() });
    ASSERT_EQ (plain.exitCode, 0) << plain.output;
    expectSameAudio (readAllSamples (output), reference (stored));

    auto overridden = stored;
    // --compressor 2.5 is expected to land as 0.25 in the stored range, and --type opto as
    // compressorType 1.0. Both must win over the preset even though --compressor comes before it,
    // and the --preset= form must work like --preset.
    overridden[ParameterTable::compressor] = 0.25f;
    overridden[ParameterTable::compressorType] = 1.0f;
    const auto mixed = runRenderCommand ({ "--compressor", "2.5", "--preset=" + preset.getFullPathName(), "--type", "opto", input.getFullPathName(),
                              output.getFullPathName() });
    ASSERT_EQ (mixed.exitCode, 0) << mixed.output;
    expectSameAudio (readAllSamples (output), reference (overridden));
}

// A preset named as the preset menu shows it, in any case: from the preset folder, where a user's
// copy of a factory sound wins, else the factory sound itself.
TEST_F (RenderPresetTest, PresetsAreFoundByTheirMenuNames)
{
    // Presets go into the real user preset folder, which is removed at the end of the test.
    const auto presets = PresetFolder::presetFolder();
    const Values mine { 1.0f, 0.5f, 0.0f, 0.9f, 0.1f, 0.3f };
    const Values edited { 1.0f, 1.0f, 0.0f, 0.4f, 0.4f, 0.4f };
    writePreset ("My Rig/Crunch.vtrp", mine, presets);
    writePreset ("FET/Funk Snap.vtrp", edited, presets);
    // The cases expect entry 9 to render as Endless Pad. Its fields are laid out in parameter
    // order to form the values it should render with.
    const auto& pad = FactoryPrograms::entries()[9];
    const Values factoryPad { 1.0f, pad.type, pad.link ? 1.0f : 0.0f, pad.compressor, pad.release, pad.level };

    // Names match regardless of case, with or without a folder and a .vtrp extension. Both names
    // for Funk Snap resolve to the edited copy saved under FET.
    const std::pair<const char*, Values> cases[] = {
        { "Crunch", mine },       { "my rig/crunch", mine },         { "FET/Funk Snap", edited },
        { "funk snap", edited },  { "Endless Pad", factoryPad },     { "Opto/Endless Pad.vtrp", factoryPad },
    };
    for (const auto& [name, values] : cases)
    {
        SCOPED_TRACE (name);
        const auto run = runRenderCommand ({ "--preset", name, input.getFullPathName(), output.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        expectSameAudio (readAllSamples (output), reference (values));
    }

    // Two presets of one name are told apart by their folders.
    writePreset ("Live/Crunch.vtrp", edited, presets);
    const auto ambiguous = runRenderCommand ({ "--preset", "Crunch", input.getFullPathName(), output.getFullPathName() });
    // An ambiguous bare name is a usage error with exit code 2, and the message lists each match
    // by its folder-qualified name.
    EXPECT_EQ (ambiguous.exitCode, 2);
    EXPECT_TRUE (ambiguous.output.contains ("'Live/Crunch'") && ambiguous.output.contains ("'My Rig/Crunch'")) << ambiguous.output;
    presets.deleteRecursively();
}

TEST_F (RenderPresetTest, OutOfRangePresetValuesAreClampedAndNewerPresetsWarned)
{
    const Values stored { 1.0f, 0.0f, 0.0f, 0.2f, 0.5f, 0.5f };
    // The saved text is kept so that each case below can edit one value into a fresh copy.
    const auto written = writePreset ("Written.vtrp", stored).loadFileAsString();

    // Each level text is paired with the value it must clamp to. Values above the range clamp to
    // 1, and values below it and nan clamp to 0.
    const std::pair<const char*, float> levels[] = { { "1000", 1.0f }, { "1e30", 1.0f }, { "-5", 0.0f }, { "nan", 0.0f } };
    for (const auto& [text, clamped] : levels)
    {
        SCOPED_TRACE (text);
        const auto preset = folder.getChildFile ("Hostile.vtrp");
        ASSERT_TRUE (preset.replaceWithText (
            written.replace ("\"level\" type=\"number\">0.50000<", juce::String ("\"level\" type=\"number\">") + text + "<")));
        // Confirms the replacement took place, so a change in how numbers are written cannot leave
        // the file unedited while the test still passes on the stored values.
        ASSERT_TRUE (preset.loadFileAsString().contains (juce::String (">") + text + "<"));
        const auto run = runRenderCommand ({ "--preset", preset.getFullPathName(), input.getFullPathName(), output.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        auto expected = stored;
        expected[ParameterTable::level] = clamped;
        const auto rendered = readAllSamples (output);
        expectSameAudio (rendered, reference (expected));
        EXPECT_LT (std::max (rendered.getMagnitude (0, 0, length), rendered.getMagnitude (1, 0, length)), 8.0f);
    }

    const auto newer = folder.getChildFile ("Newer.vtrp");
    // Only the version attribute changes, so the render must still use the stored values and exit
    // with 0, printing a warning.
    ASSERT_TRUE (newer.replaceWithText (written.replace ("presetVersion=\"1.0\"", "presetVersion=\"2.0\"")));
    const auto run = runRenderCommand ({ "--preset", newer.getFullPathName(), input.getFullPathName(), output.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("vantrel-render: warning: preset '" + newer.getFullPathName() + "' comes from a newer version"))
        << run.output;
    expectSameAudio (readAllSamples (output), reference (stored));
}

TEST_F (RenderPresetTest, UnusablePresetsAreOneLineErrorsAndWriteNothing)
{
    const auto valid = writePreset ("Valid.vtrp", { 1.0f, 0.0f, 0.0f, 0.2f, 0.5f, 0.5f });
    const auto foreign = folder.getChildFile ("Foreign.vtrp");
    // The same valid preset, but with its product identifier replaced.
    ASSERT_TRUE (foreign.replaceWithText (valid.loadFileAsString().replace ("com.movira.VantrelTR8140", "com.movira.Other")));
    const auto textFile = folder.getChildFile ("Text.vtrp");
    ASSERT_TRUE (textFile.replaceWithText ("compressor=0.7"));
    const auto empty = folder.getChildFile ("Empty.vtrp");
    ASSERT_TRUE (empty.create());
    ASSERT_TRUE (folder.getChildFile ("Folder.vtrp").createDirectory());

    // Each expected message starts with the file's name and the closing quote of its path, so the
    // check holds in whichever temporary folder the test uses.
    const std::pair<juce::String, const char*> cases[] = {
        { folder.getChildFile ("Missing.vtrp").getFullPathName(), "Missing.vtrp': no such file" },
        { folder.getChildFile ("Folder.vtrp").getFullPathName(), "Folder.vtrp': it is a folder, not a file" },
        { textFile.getFullPathName(), "Text.vtrp': not a Vantrel TR8140 preset" },
        { empty.getFullPathName(), "Empty.vtrp': not a Vantrel TR8140 preset" },
        { foreign.getFullPathName(), "Foreign.vtrp' belongs to another product" },
    };
    for (const auto& [preset, message] : cases)
    {
        const auto [exitCode, text] = runRenderCommand ({ "--preset", preset, input.getFullPathName(), output.getFullPathName() });
        EXPECT_EQ (exitCode, 1) << message;
        EXPECT_TRUE (text.startsWith ("vantrel-render: ")) << text;
        EXPECT_TRUE (text.contains (message)) << text;
        // The error must be a single line, with no newline before the final one.
        EXPECT_EQ (text.trimEnd().indexOfChar ('\n'), -1) << text;
        EXPECT_FALSE (output.exists()) << message;
    }
    // The five files are in.wav, Valid, Foreign, Text and Empty. findFiles skips the Folder.vtrp
    // directory, and Missing.vtrp is never created.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 5) << "no temporary output is left behind";

    // A trailing --preset without a value is a usage error with exit code 2.
    const auto missingValue = runRenderCommand ({ input.getFullPathName(), output.getFullPathName(), "--preset" });
    EXPECT_EQ (missingValue.exitCode, 2);
    EXPECT_TRUE (missingValue.output.contains ("--preset needs a preset name or file")) << missingValue.output;
    EXPECT_TRUE (runRenderCommand ({ "--help" }).output.contains ("--preset NAME|FILE"));
}
// A preset nested past the XML parser's stack (from 30,000 levels it overflowed the renderer's) is
// refused in every form the parser accepts; the same document nested as deep as a preset may be loads.
TEST_F (RenderPresetTest, DeeplyNestedPresetsAreRefused)
{
    const std::string level = "<Value property=\"level\" type=\"number\">0.25000</Value>";
    const auto preset = folder.getChildFile ("Deep.vtrp");
    for (const auto& opening : NestedMarkup::openings)
    {
        SCOPED_TRACE (opening.description);
        // 30 levels must still load. Its output is deleted so that the later check that nothing
        // was written applies to the refused run alone.
        const auto shallow = NestedMarkup::nestedPatch (opening, 30, level);
        ASSERT_TRUE (preset.replaceWithData (shallow.data(), shallow.size()));
        const auto loaded = runRenderCommand ({ "--preset", preset.getFullPathName(), input.getFullPathName(), output.getFullPathName() });
        EXPECT_EQ (loaded.exitCode, 0) << loaded.output;
        ASSERT_TRUE (output.deleteFile());

        // Nests as many levels as fit within PresetFile::maxFileBytes.
        const auto deep
            = NestedMarkup::nestedPatch (opening, NestedMarkup::countFitting (opening, (size_t)PresetFile::maxFileBytes), level);
        ASSERT_TRUE (preset.replaceWithData (deep.data(), deep.size()));
        const auto refused = runRenderCommand ({ "--preset", preset.getFullPathName(), input.getFullPathName(), output.getFullPathName() });
        EXPECT_EQ (refused.exitCode, 1) << refused.output;
        EXPECT_EQ (refused.output, "vantrel-render: cannot read preset '" + preset.getFullPathName() + "': not a Vantrel TR8140 preset\n");
        EXPECT_FALSE (output.exists());
    }
}
} // namespace
