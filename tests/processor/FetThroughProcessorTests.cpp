/*
 * Runs the FET type through the full processor at 44.1 kHz with a 1 kHz sine on both channels, and
 * compares settled levels with circuit values. Small inputs are measured as one DFT bin over the
 * last 100 ms; large inputs as the peak over the 100 ms just before the one-second mark. A second
 * test checks that silence stays exactly zero at full compressor and level.
 */
#include "tests/dsp/ResponseMeasure.h"
#include "tests/processor/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using namespace Harness;

struct FetCase
{
    float comp, release, level;
    double amplitude;
    // The tolerance is relative, so the allowed error is tolerance × expected.
    double expected; // small signals: the 1 kHz amplitude; large: the settled output peak
    double tolerance;
};

// The processor's preparation sequence at 44100 Hz, then a 1 kHz sine on both channels.
TEST (FetThroughProcessor, SettledLevelsMatchTheCircuit)
{
    const FetCase cases[] = {
        { 0.5f, 0.2f, 0.5f, 0.001, 0.004875, 0.001 }, // 6.5 stage gain x 0.5 level x 1.5
        { 0.2f, 0.2f, 0.5f, 1.0, 0.278, 0.01 }, // the model's slot defaults
        { 0.5f, 0.2f, 0.5f, 1.0, 0.338, 0.01 },
    };
    const double rate = 44100.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.comp << " " << c.amplitude);
        VantrelTR8140AudioProcessor processor;
        processor.setParameter (ParameterTable::compressorType, fetType);
        processor.setParameter (ParameterTable::compressor, c.comp);
        processor.setParameter (ParameterTable::release, c.release);
        processor.setParameter (ParameterTable::level, c.level);
        processor.switchTypeWithoutWaiting();
        processor.prepareToPlay (rate, 512);

        // One second of settling, then 4410 samples, exactly 100 periods at 1 kHz, for
        // measurement.
        const auto x = sine (c.amplitude, 1000.0, rate, 44100 + 4410);
        const auto y = run (processor, Stereo (x, x), 512);
        if (c.amplitude < 0.01)
        {
            // One DFT bin over the last 100 ms (100 whole periods).
            std::complex<double> sum;
            for (size_t i = 44100; i < y.size(); ++i)
                sum += (double)y.left[i] * std::polar (1.0, -2.0 * ResponseMeasure::pi * 1000.0 * (double)i / rate);
            // A sine of amplitude A gives a bin magnitude of A·N/2, so multiplying by 2/4410
            // recovers A.
            EXPECT_NEAR (std::abs (sum) * 2.0 / 4410.0, c.expected, c.tolerance * c.expected);
        }
        else
        {
            float peak = 0.0f;
            // Samples 39690 to 44099 cover the tenth of a second before the one-second mark.
            for (size_t i = 44100 - 4410; i < 44100; ++i)
                peak = std::max (peak, std::abs (y.left[i]));
            EXPECT_NEAR (peak, c.expected, c.tolerance * c.expected) << "settled within one second";
        }
        // Identical inputs must give bit-identical channels.
        EXPECT_EQ (y.left, y.right);
    }
}

TEST (FetThroughProcessor, SilenceInIsExactlySilenceOut)
{
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, fetType);
    processor.setParameter (ParameterTable::compressor, 1.0f);
    processor.setParameter (ParameterTable::level, 1.0f);
    processor.switchTypeWithoutWaiting();
    processor.prepareToPlay (44100.0, 512);
    // Two seconds of zeros.
    const auto y = run (processor, Stereo (88200), 512);
    for (size_t i = 0; i < y.size(); ++i)
    {
        ASSERT_EQ (y.left[i], 0.0f) << i;
        ASSERT_EQ (y.right[i], 0.0f) << i;
    }
}
} // namespace
