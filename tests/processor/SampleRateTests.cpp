#include "processor/SampleRateRange.h"
#include "tests/processor/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace
{
using namespace Harness;

// A host may prepare at any double it likes. The circuits are built for SampleRateRange; at any
// other rate the audio must come back as it went in, and within the range it must stay finite and
// no louder than the circuits' own gain allows.
const double rates[] = {
    0.0,
    -48000.0,
    1.0,
    30.0,
    7999.0,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::denorm_min(),
    SampleRateRange::minHz,
    44100.0,
    SampleRateRange::maxHz,
    384001.0,
    1e9,
    std::numeric_limits<double>::max(),
};

// Full scale and well above it: a sine of 48 samples a period (1 kHz at 48 kHz), whatever the rate.
Stereo loudInput (size_t n)
{
    Stereo s (n);
    for (size_t i = 0; i < n; ++i)
    {
        s.left[i] = (float)(4.0 * std::sin (2.0 * 3.141592653589793 * (double)i / 48.0));
        s.right[i] = (float)(1.0 * std::sin (2.0 * 3.141592653589793 * (double)i / 31.0));
    }
    return s;
}

float peakOf (const std::vector<float>& v)
{
    float peak = 0.0f;
    for (float x : v)
        peak = std::max (peak, std::abs (x));
    return peak;
}

// The first sample, of either channel, where a differs from b; -1 when they are equal.
long firstDifference (const Stereo& a, const Stereo& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a.left[i] != b.left[i] || a.right[i] != b.right[i])
            return (long)i;
    return -1;
}

bool allFinite (const Stereo& s)
{
    return std::all_of (s.left.begin(), s.left.end(), [] (float x) { return std::isfinite (x); })
        && std::all_of (s.right.begin(), s.right.end(), [] (float x) { return std::isfinite (x); });
}

TEST (SampleRate, AnyRateAHostPassesGivesFiniteBoundedOutputAndOutsideTheRangeTheInputItself)
{
    // 100 blocks: the absurd rates used to blow up within the first block and as late as the 64th.
    constexpr int blockSize = 512;
    const auto input = loudInput (100 * blockSize);
    const float inputPeak = std::max (peakOf (input.left), peakOf (input.right));
    for (float type : { vcaType, fetType, optoType })
        for (double rate : rates)
        {
            SCOPED_TRACE (testing::Message() << "type " << type << " at " << rate << " Hz");
            VantrelTR8140AudioProcessor processor;
            processor.setParameter (ParameterTable::compressorType, type);
            processor.setParameter (ParameterTable::compressor, 1.0f);
            processor.setParameter (ParameterTable::level, 1.0f);
            processor.switchTypeWithoutWaiting();
            processor.prepareToPlay (rate, blockSize);
            const auto output = run (processor, input, blockSize);

            const float outputPeak = std::max (peakOf (output.left), peakOf (output.right));
            if (!SampleRateRange::supports (rate))
            {
                EXPECT_EQ (firstDifference (output, input), -1) << "output peak " << outputPeak;
                continue;
            }
            ASSERT_TRUE (allFinite (output));
            // The circuits clip at their rails. The loudest is the FET at full compression and level:
            // 15 for this input (its 9 V rails times its output gain of 1.5, and the output coupling's
            // overshoot), at every rate of the range.
            EXPECT_LT (outputPeak, inputPeak * 5.0f);
            EXPECT_GT (peakOf (output.left), 0.01f) << "still processing, not silent";
        }
}

// A host that moves from an absurd rate to a real one gets the circuits back.
TEST (SampleRate, PreparingAgainAtASupportedRateProcessesOnceMore)
{
    VantrelTR8140AudioProcessor processor;
    processor.prepareToPlay (1.0, 512);
    processor.prepareToPlay (48000.0, 512);
    const auto input = loudInput (8 * 512);
    const auto output = run (processor, input, 512);
    EXPECT_NE (output.left, input.left);
    EXPECT_TRUE (allFinite (output));
}
} // namespace
