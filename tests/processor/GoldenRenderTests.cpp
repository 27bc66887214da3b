#include "testsupport/MusicLikeSignal.h"
#include "tests/dsp/ResponseMeasure.h"
#include "tests/processor/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstdlib>
#include <cstring>

// Pins the sound of each type through the real processor: music with the footswitch turned on
// midway, at several settings, compared with a committed render. Any change of sound, polarity,
// filter, ramp or fade beyond 1e-6 of the peak fails here.
//
// To accept a deliberate change of sound, regenerate the renders and commit them for review:
//   VANTREL_UPDATE_GOLDEN=1 build/tests/test_processor --gtest_filter='GoldenRender.*'
namespace
{
using namespace Harness;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int numBlocks = 164; // 1.75 s
constexpr int footswitchOnBlock = 24;
// Every 32nd frame is kept: the renders stay small, and no fault of sound spares whole frames.
constexpr int decimation = 32;

struct Setting
{
    float compressor, release, level, link;
};

constexpr Setting settings[] = {
    { 0.2f, 0.5f, 0.5f, 0.0f },
    { 0.9f, 0.0f, 0.8f, 1.0f },
    { 0.5f, 1.0f, 0.3f, 0.0f },
};

struct Type
{
    const char* name;
    float value;
};

constexpr Type types[] = { { "vca", vcaType }, { "fet", fetType }, { "opto", optoType } };

juce::File goldenFile (const char* type)
{
    return juce::File (VANTREL_SOURCE_DIR).getChildFile ("tests/processor/golden").getChildFile (juce::String (type) + ".f32");
}

// One setting's render, decimated, left and right interleaved.
std::vector<float> render (float type, const Setting& s)
{
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, type);
    processor.setParameter (ParameterTable::onBypass, 0.0f);
    processor.setParameter (ParameterTable::compressor, s.compressor);
    processor.setParameter (ParameterTable::release, s.release);
    processor.setParameter (ParameterTable::level, s.level);
    processor.setParameter (ParameterTable::linkOn, s.link);
    processor.switchTypeWithoutWaiting();
    processor.prepareToPlay (rate, blockSize);

    const MusicLikeSignal music (rate, numBlocks * blockSize, 11);
    Stereo output (music.left, music.right);
    juce::MidiBuffer midi;
    for (int block = 0; block < numBlocks; ++block)
    {
        if (block == footswitchOnBlock)
            processor.setParameter (ParameterTable::onBypass, 1.0f);
        float* channels[] = { output.left.data() + block * blockSize, output.right.data() + block * blockSize };
        juce::AudioBuffer<float> buffer (channels, 2, blockSize);
        processor.processBlock (buffer, midi);
    }

    std::vector<float> kept;
    for (size_t i = 0; i < output.size(); i += decimation)
    {
        kept.push_back (output.left[i]);
        kept.push_back (output.right[i]);
    }
    return kept;
}

bool writeAtomically (const juce::File& file, const std::vector<float>& values)
{
    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (!out.openedOk())
            return false;
        for (float v : values)
            out.writeFloat (v); // little-endian
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

std::vector<float> readGolden (const juce::File& file)
{
    juce::MemoryBlock data;
    if (!file.loadFileAsData (data))
        return {};
    std::vector<float> values (data.getSize() / sizeof (float));
    juce::MemoryInputStream in (data, false);
    for (auto& v : values)
        v = in.readFloat();
    return values;
}

TEST (GoldenRender, EachTypeSoundsAsCommitted)
{
    const bool update = std::getenv ("VANTREL_UPDATE_GOLDEN") != nullptr;
    for (const auto& type : types)
    {
        SCOPED_TRACE (type.name);
        std::vector<float> rendered;
        for (const auto& s : settings)
        {
            const auto one = render (type.value, s);
            rendered.insert (rendered.end(), one.begin(), one.end());
        }
        const auto file = goldenFile (type.name);
        if (update)
        {
            ASSERT_TRUE (writeAtomically (file, rendered)) << file.getFullPathName();
        }

        const auto golden = readGolden (file);
        ASSERT_EQ (golden.size(), rendered.size()) << "missing or stale render: " << file.getFullPathName();
        const size_t perSetting = golden.size() / std::size (settings);
        for (size_t k = 0; k < std::size (settings); ++k)
        {
            float peak = 0.0f, worst = 0.0f;
            size_t worstAt = 0;
            for (size_t i = k * perSetting; i < (k + 1) * perSetting; ++i)
            {
                peak = std::max (peak, std::abs (golden[i]));
                if (std::abs (rendered[i] - golden[i]) > worst)
                {
                    worst = std::abs (rendered[i] - golden[i]);
                    worstAt = i - k * perSetting;
                }
            }
            EXPECT_GT (peak, 0.05f) << "setting " << k;
            EXPECT_LE (worst, 1e-6f * peak) << "setting " << k << ", frame " << (worstAt / 2) * decimation
                                            << (worstAt % 2 == 0 ? " left" : " right");
        }
    }
}

// Small tones pass each type in phase: an inverted output would cancel the dry signal during the
// on/off ramp. The complex gain at each frequency must lie within 60 degrees of the positive axis.
TEST (Polarity, EachTypeKeepsTheSignOfTheInput)
{
    for (const auto& type : types)
        for (double hz : { 200.0, 1000.0 })
        {
            SCOPED_TRACE (juce::String (type.name) + " at " + juce::String (hz) + " Hz");
            VantrelTR8140AudioProcessor processor;
            processor.setParameter (ParameterTable::compressorType, type.value);
            processor.switchTypeWithoutWaiting();
            processor.prepareToPlay (rate, blockSize);

            const int settle = (int)rate, length = (int)rate;
            const auto tone = sine (0.01, hz, rate, (size_t)(settle + length));
            const auto output = run (processor, Stereo (tone, tone), blockSize);
            std::complex<double> in, out;
            for (int n = settle; n < settle + length; ++n)
            {
                const auto rotation = std::polar (1.0, -2.0 * ResponseMeasure::pi * hz * n / rate);
                in += (double)tone[(size_t)n] * rotation;
                out += (double)output.left[(size_t)n] * rotation;
            }
            const auto gain = out / in;
            EXPECT_GT (std::abs (gain), 0.05);
            EXPECT_GT (gain.real(), 0.5 * std::abs (gain)) << "phase " << std::arg (gain) * 180.0 / ResponseMeasure::pi << " degrees";
        }
}
} // namespace
