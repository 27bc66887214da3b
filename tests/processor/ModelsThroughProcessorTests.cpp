#include "tests/processor/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace Harness;

constexpr double rate = 44100.0;
constexpr float typeValues[] = { 0.0f, fetType, 1.0f };
const char* const typeNames[] = { "VCA", "FET", "Opto" };

double dbOf (double ratio) { return 20.0 * std::log10 (ratio); }

double rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double)x[i] * x[i];
    return std::sqrt (sum / (double)(to - from));
}

bool allFinite (const Stereo& s)
{
    const auto finite = [] (float x) { return std::isfinite (x); };
    return std::all_of (s.left.begin(), s.left.end(), finite) && std::all_of (s.right.begin(), s.right.end(), finite);
}

struct Settled
{
    double leftGainDb, rightGainDb;
    bool finite;
};

// 1.1 s of 1 kHz on both channels through a freshly prepared processor; gains over the last 100 ms
// (100 whole periods).
Settled settledGain (float type, float compressor, double leftDbfs, double rightDbfs, bool link)
{
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, type);
    processor.setParameter (ParameterTable::compressor, compressor);
    processor.setParameter (ParameterTable::linkOn, link ? 1.0f : 0.0f);
    processor.switchTypeWithoutWaiting();
    processor.prepareToPlay (rate, 512);

    const size_t length = 44100 + 4410;
    const double leftAmplitude = std::pow (10.0, leftDbfs / 20.0), rightAmplitude = std::pow (10.0, rightDbfs / 20.0);
    const auto y = run (processor, Stereo (sine (leftAmplitude, 1000.0, rate, length), sine (rightAmplitude, 1000.0, rate, length)), 512);
    const double inputRms = 1.0 / std::sqrt (2.0);
    return { dbOf (rms (y.left, 44100, length) / (leftAmplitude * inputRms)),
             dbOf (rms (y.right, 44100, length) / (rightAmplitude * inputRms)), allFinite (y) };
}

// Gain reduction: the drop in gain from a -60 dBFS signal to a louder one, at the same settings.
TEST (ModelsThroughProcessor, EveryTypeCompressesMoreWhenLouderAndWhenTurnedUp)
{
    for (int type = 0; type < 3; ++type)
    {
        double reduction[2][2]; // [compressor 0.2, 1.0][-20 dBFS, 0 dBFS]
        for (int setting = 0; setting < 2; ++setting)
        {
            const float compressor = setting == 0 ? 0.2f : 1.0f;
            const auto quiet = settledGain (typeValues[type], compressor, -60.0, -60.0, false);
            for (int loudness = 0; loudness < 2; ++loudness)
            {
                const double dbfs = loudness == 0 ? -20.0 : 0.0;
                const auto loud = settledGain (typeValues[type], compressor, dbfs, dbfs, false);
                SCOPED_TRACE (testing::Message() << typeNames[type] << " compressor " << compressor << " at " << dbfs << " dBFS");
                ASSERT_TRUE (quiet.finite && loud.finite);
                EXPECT_NEAR (loud.leftGainDb, loud.rightGainDb, 1e-6);
                reduction[setting][loudness] = quiet.leftGainDb - loud.leftGainDb;
            }
        }
        SCOPED_TRACE (typeNames[type]);
        for (int setting = 0; setting < 2; ++setting)
        {
            EXPECT_GT (reduction[setting][1], reduction[setting][0] + 3.0);
            EXPECT_GT (reduction[setting][1], 6.0);
        }
        EXPECT_GT (reduction[1][1], reduction[0][1]);
    }
}

TEST (ModelsThroughProcessor, LinkCompressesBothChannelsAlike)
{
    for (int type = 0; type < 3; ++type)
    {
        SCOPED_TRACE (typeNames[type]);
        // Loud left, quiet right: linked, the quiet side is held down with the loud one. The VCA links its
        // control currents; its tanh cell still limits the loud side a little more on its own.
        const auto unlinked = settledGain (typeValues[type], 0.6f, 0.0, -20.0, false);
        const auto linked = settledGain (typeValues[type], 0.6f, 0.0, -20.0, true);
        ASSERT_TRUE (unlinked.finite && linked.finite);
        EXPECT_NEAR (linked.leftGainDb, unlinked.leftGainDb, 0.1) << "the louder side sets the gain";
        EXPECT_LT (linked.rightGainDb, unlinked.rightGainDb - 6.0);
        const double linkedSpread = std::abs (linked.rightGainDb - linked.leftGainDb);
        EXPECT_LT (linkedSpread, 0.5 * std::abs (unlinked.rightGainDb - unlinked.leftGainDb));
        if (type != 0)
        {
            EXPECT_LT (linkedSpread, 0.1);
        }
    }
}
} // namespace

// Digital silence in is silence out from the first sample, at every rate's warm-up and however
// often the processor was prepared before, so renders do not depend on a processor's history.
TEST (ModelsThroughProcessor, SilenceInIsSilenceOutFromTheStart)
{
    for (double sampleRate : { 44100.0, 48000.0, 96000.0 })
        for (int t = 0; t < 3; ++t)
        {
            SCOPED_TRACE (juce::String (typeNames[t]) + " at " + juce::String (sampleRate));
            VantrelTR8140AudioProcessor processor;
            processor.setParameter (ParameterTable::compressorType, typeValues[t]);
            processor.prepareToPlay (sampleRate, 512);
            const auto y = run (processor, Stereo (std::vector<float> (24000, 0.0f), std::vector<float> (24000, 0.0f)), 512);
            float peak = 0.0f;
            for (size_t i = 0; i < y.left.size(); ++i)
                peak = std::max ({ peak, std::abs (y.left[i]), std::abs (y.right[i]) });
            EXPECT_LT (peak, 1.0e-6f) << "-120 dBFS";
        }
}
