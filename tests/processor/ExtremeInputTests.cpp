#include "tests/processor/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace Harness;

// A pedal driven far too hard clips; it never goes quiet and never runs away. Sine bursts from 0 to
// +40 dBFS, up to 20 kHz, into each type at its default settings, fresh as a burst after silence.
TEST (ExtremeInput, LoudInputGivesLoudBoundedFiniteOutputForEveryTypeLevelAndFrequency)
{
    constexpr int blockSize = 256;
    for (double rate : { 44100.0, 48000.0 })
        for (float type : { vcaType, fetType, optoType })
            for (double amplitude : { 1.0, 4.0, 8.0, 16.0, 100.0 })
                for (double hz : { 100.0, 1000.0, 5000.0, 10000.0, 15000.0, 20000.0 })
                {
                    VantrelTR8140AudioProcessor processor;
                    processor.setParameter (ParameterTable::compressorType, type);
                    processor.switchTypeWithoutWaiting();
                    processor.prepareToPlay (rate, blockSize);
                    SCOPED_TRACE (testing::Message()
                                  << "type " << type << " at " << rate << " Hz, amplitude " << amplitude << ", " << hz << " Hz");
                    // A quarter second: the detectors have charged well before its second half.
                    const auto n = (size_t)(rate / 4.0);
                    const auto tone = sine (amplitude, hz, rate, n);
                    const auto output = run (processor, Stereo (tone, tone), blockSize);

                    float peak = 0.0f, lastHalfPeak = 0.0f;
                    for (size_t i = 0; i < n; ++i)
                    {
                        ASSERT_TRUE (std::isfinite (output.left[i]) && std::isfinite (output.right[i])) << "sample " << i;
                        const float magnitude = std::max (std::abs (output.left[i]), std::abs (output.right[i]));
                        peak = std::max (peak, magnitude);
                        if (i >= n / 2)
                            lastHalfPeak = std::max (lastHalfPeak, std::abs (output.left[i]));
                    }
                    // The quietest loud case is the VCA's 20 kHz sine at 44.1 kHz, 2 kHz below the band's
                    // edge, where the oversampling filters leave it at about -40 dBFS; a solver that
                    // breaks down leaves nothing (the model is cleared every block).
                    EXPECT_GT (lastHalfPeak, 0.005f);
                    EXPECT_LT (peak, 20.0f);
                }
}
} // namespace
