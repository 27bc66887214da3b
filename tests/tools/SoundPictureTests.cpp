/*
 * Checks the sound measurement, plotting and demo-rendering tools. The SoundMeasure tests measure
 * each type value under different Settings and check the 61-point static curve, the step
 * response's gain reduction, and its attack and release times. The SoundPlot tests draw
 * measurements and count pixels close to each type's colour inside fixed panel rectangles. The
 * command tests run the render tool through runRenderCommand and then inspect its exit code, its
 * printed text and the file it wrote. The demo test compares the written WAV with
 * DemoPhrase::generate sample by sample, then checks the loudness of its sections with rmsDb.
 */
#include "tests/tools/RenderCommand.h"
#include "tools/render/DemoPhrase.h"
#include "tools/render/SoundMeasure.h"
#include "tools/render/SoundPlot.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using SoundMeasure::Settings;
using Step = SoundMeasure::StepResponse;

// Type positions that each per-type test runs through: both ends and the middle.
constexpr float typeValues[] = { 0.0f, 0.5f, 1.0f };

// Pixels within a small distance of colour, in the given area.
int pixelsLike (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area)
{
    // The distance is the sum of absolute red, green and blue differences, with alpha ignored. For
    // example, (110,105,100) against (100,100,100) differs by 15 and counts, because it is under
    // 24.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen())
                    + std::abs (p.getBlue() - colour.getBlue())
                < 24)
                ++count;
        }
    return count;
}

// Pixel rectangles (x, y, width, height) that the tests treat as the curve panel and the step
// panels. They only hold while SoundPlot keeps its layout at width × height.
const juce::Rectangle<int> curvePanel { 130, 190, 600, 680 };
const juce::Rectangle<int> stepPanels { 860, 190, 690, 680 };

TEST (SoundMeasure, FootswitchOffGivesTheOneToOneLineAndNoReduction)
{
    Settings settings;
    settings.bypass = true;
    const auto response = SoundMeasure::measure (0.5f, settings);
    // With bypass on, every point's output must equal its input within 0.01 dB, and the step must
    // show no gain reduction.
    ASSERT_EQ (response.curve.size(), 61u);
    for (const auto& point : response.curve)
        EXPECT_NEAR (point.outputDb, point.inputDb, 0.01) << point.inputDb;
    for (auto gain : response.step.gainReductionDb)
        ASSERT_NEAR (gain, 0.0, 0.01);
    EXPECT_NEAR (response.step.inputDb.front(), Step::quietDb, 0.01);
    // Index 0.5 / frameSeconds is the frame at half a second. The step starts at quietDb and must
    // already be at loudDb by then.
    EXPECT_NEAR (response.step.inputDb[(size_t)(0.5 / Step::frameSeconds)], Step::loudDb, 0.01);
    // A bypassed measurement must report a negative attack time.
    EXPECT_LT (response.step.attackSeconds, 0.0);
}

// The level control scales the circuit's output: doubling it adds 20 log10 2 dB everywhere.
TEST (SoundMeasure, FullLevelIsSixDecibelsAboveHalfLevel)
{
    // Doubling the level adds 20·log10 2 ≈ 6.0206 dB at every input level, for every type.
    for (const auto type : typeValues)
    {
        Settings half, full;
        full.level = 1.0f;
        const auto a = SoundMeasure::measure (type, half);
        const auto b = SoundMeasure::measure (type, full);
        for (size_t i = 0; i < a.curve.size(); ++i)
            ASSERT_NEAR (b.curve[i].outputDb - a.curve[i].outputDb, 6.0206, 0.01) << type << " at " << a.curve[i].inputDb;
    }
}

TEST (SoundMeasure, EveryTypeCompressesSettlesAndReleasesSlowerWithTheReleaseControl)
{
    for (const auto type : typeValues)
    {
        Settings fast, slow;
        fast.release = 0.0f;
        slow.release = 1.0f;
        const auto defaults = SoundMeasure::measure (type, Settings());
        const auto& curve = defaults.curve;
        for (size_t i = 0; i < curve.size(); ++i)
        {
            // A point counts as settled when its driftDb is under 0.1 dB in magnitude.
            EXPECT_LT (std::abs (curve[i].driftDb), 0.1) << type << " not settled at " << curve[i].inputDb;
            if (i > 0)
            {
                // The 0.05 dB slack allows tiny dips while still requiring the curve to be
                // essentially non-decreasing.
                EXPECT_GT (curve[i].outputDb, curve[i - 1].outputDb - 0.05) << type << " at " << curve[i].inputDb;
            }
        }
        // Less than 1 dB out per dB in over the top 20 dB: compression.
        EXPECT_LT (curve.back().outputDb - curve[curve.size() - 21].outputDb, 15.0f) << type;

        const auto& step = defaults.step;
        // Somewhere in the step, the gain must drop by more than 3 dB.
        EXPECT_LT (*std::min_element (step.gainReductionDb.begin(), step.gainReductionDb.end()), -3.0f) << type;
        EXPECT_GT (step.attackSeconds, 0.0) << type;
        EXPECT_GT (step.releaseSeconds, step.attackSeconds) << type;

        const auto fastRelease = SoundMeasure::measure (type, fast).step.releaseSeconds;
        const auto slowRelease = SoundMeasure::measure (type, slow).step.releaseSeconds;
        EXPECT_GT (fastRelease, 0.0) << type;
        // The slow release must either be unmeasured (negative) or more than 1.5 times the fast
        // one. For example, a fast release of 0.2 s needs a slow release above 0.3 s.
        EXPECT_TRUE (slowRelease < 0.0 || slowRelease > 1.5 * fastRelease) << type << ": " << fastRelease << " s, " << slowRelease << " s";
    }
}

TEST (SoundPlot, EachTypeIsDrawnInItsOwnColourInEveryPanel)
{
    // measureAll draws all three types, so each colour must appear in both panel areas.
    const auto image = SoundPlot::draw (SoundMeasure::measureAll (Settings()), Settings());
    ASSERT_EQ (image.getWidth(), SoundPlot::width);
    ASSERT_EQ (image.getHeight(), SoundPlot::height);
    for (int model = 0; model < 3; ++model)
    {
        EXPECT_GT (pixelsLike (image, SoundPlot::colourFor (model), curvePanel), 300) << model;
        EXPECT_GT (pixelsLike (image, SoundPlot::colourFor (model), stepPanels), 1000) << model;
    }
}

TEST (SoundPlot, PlotCommandWritesAPngOfTheNamedTypeAndPrintsItsTimes)
{
    const juce::TemporaryFile temporary (".png");
    const auto file = temporary.getFile();
    // Asking for the opto type must draw only colour 2 in the step panels and print one summary
    // line.
    const auto [exitCode, output] = runRenderCommand ({ "--plot", file.getFullPathName(), "--type", "opto", "--compressor", "6" });
    ASSERT_EQ (exitCode, 0) << output;
    EXPECT_TRUE (output.startsWith ("Opto  attack ")) << output;
    // After trailing whitespace is trimmed, the output must contain no newline, so exactly one
    // line is printed.
    EXPECT_EQ (output.trimEnd().indexOfChar ('\n'), -1) << output;

    const auto image = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), SoundPlot::width);
    EXPECT_GT (pixelsLike (image, SoundPlot::colourFor (2), stepPanels), 1000);
    // The other two types' colours must be completely absent from the step panels.
    EXPECT_EQ (pixelsLike (image, SoundPlot::colourFor (0), stepPanels), 0);
    EXPECT_EQ (pixelsLike (image, SoundPlot::colourFor (1), stepPanels), 0);
}

// Computes the mean square over every channel in the sample range [from, to) and returns it in dB.
// For example, 0.0 to 2.5 s at 48000 Hz covers samples 0 to 119999. An all-zero range yields minus
// infinity.
float rmsDb (const juce::AudioBuffer<float>& audio, double fromSeconds, double toSeconds, double rate)
{
    const int start = (int)(fromSeconds * rate), end = (int)(toSeconds * rate);
    double sum = 0.0;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = start; i < end; ++i)
            sum += (double)audio.getSample (c, i) * audio.getSample (c, i);
    return (float)(10.0 * std::log10 (sum / (audio.getNumChannels() * (end - start))));
}

TEST (DemoPhrase, DemoCommandWritesThePhraseWithItsDynamics)
{
    const juce::TemporaryFile temporary (".wav");
    const auto [exitCode, output] = runRenderCommand ({ "--demo", temporary.getFile().getFullPathName() });
    ASSERT_EQ (exitCode, 0) << output;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (temporary.getFile()));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    juce::AudioBuffer<float> written (2, (int)reader->lengthInSamples);
    // Reads the whole file into both channels, starting at sample 0.
    reader->read (&written, 0, written.getNumSamples(), 0, true, true);

    const auto expected = DemoPhrase::generate (48000.0);
    ASSERT_EQ (written.getNumSamples(), expected.getNumSamples());
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (written.getSample (c, i), expected.getSample (c, i)) << c << " " << i;

    // The phrase's peak across both channels must sit at referencePeakDbfs within 0.01 dB.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (expected.getMagnitude (0, expected.getNumSamples())), (float) DemoPhrase::referencePeakDbfs, 0.01f);
    // Fingerpicked start, strummed middle, a held note at the end that fades.
    const auto soft = rmsDb (expected, 0.0, 2.5, 48000.0);
    const auto strums = rmsDb (expected, 2.6, 4.8, 48000.0);
    const auto heldNote = rmsDb (expected, 6.4, 7.4, 48000.0);
    const auto fading = rmsDb (expected, 8.5, 9.4, 48000.0);
    // The strummed middle must be more than 12 dB louder than the soft start. The held note must
    // fade by over 3 dB but stay above -67 dB.
    EXPECT_GT (strums - soft, 12.0f);
    EXPECT_GT (heldNote - fading, 3.0f);
    EXPECT_GT (fading, -67.0f);
}

TEST (RenderOptions, DemoAndPlotArgumentsAreChecked)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* message;
    };
    // Each case pairs bad arguments with the message the tool must print. Every case must exit
    // with code 2.
    const Case cases[] = {
        { { "--demo" }, "--demo needs a file" },
        { { "--plot=" }, "--plot needs a file" },
        { { "--demo", "a.wav", "--plot", "b.png" }, "--demo and --plot cannot be combined" },
        { { "--plot", "b.png", "in.wav" }, "--plot takes no other file names" },
        { { "--demo", "a.wav", "in.wav", "out.wav" }, "--demo takes no other file names" },
    };
    for (const auto& c : cases)
    {
        const auto [exitCode, output] = runRenderCommand (c.arguments);
        EXPECT_EQ (exitCode, 2) << c.message;
        EXPECT_TRUE (output.contains (c.message)) << output;
    }
}
} // namespace
