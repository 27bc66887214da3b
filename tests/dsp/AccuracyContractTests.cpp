#include "dsp/models/BossCompressor.h"
#include "dsp/models/DODCompressor.h"
#include "dsp/models/OS2Compressor.h"
#include "testsupport/MusicLikeSignal.h"
#include "tests/dsp/ModelPreparation.h"
#include "tests/dsp/ReferenceFet.h"
#include "tests/dsp/ReferenceOpto.h"
#include "tests/dsp/ReferenceVca.h"

#include <gtest/gtest.h>

#include <memory>

// Faster arithmetic may move a model's output by at most 1e-6 of the peak against the circuit written
// plainly, on music and on full-scale sines, at the ends and the middle of the compressor control, at
// both ends of the release, at 44.1 and 96 kHz.
namespace
{
struct Signal
{
    const char* name;
    std::vector<float> left, right;
};

std::vector<Signal> signalsAt (double rate)
{
    const MusicLikeSignal music (rate, (int)(2.0 * rate), 3);
    const int n = (int)rate;
    return { { "music", music.left, music.right },
             { "full-scale 100 Hz / 1 kHz", sine (100.0, 1.0, rate, n), sine (1000.0, 1.0, rate, n) },
             { "full-scale 3 kHz", sine (3000.0, 1.0, rate, n), sine (3000.0, 1.0, rate, n, 7) } };
}

float largestDifferenceOverPeak (const std::vector<float>& fast, const std::vector<float>& plain)
{
    float peak = 0.0f, worst = 0.0f;
    for (size_t i = 0; i < plain.size(); ++i)
    {
        peak = std::max (peak, std::abs (plain[i]));
        worst = std::max (worst, std::abs (fast[i] - plain[i]));
    }
    return peak > 0.0f ? worst / peak : worst;
}

// compressorSlot: where the model takes the compression control (the other of 2 and 3 is the release).
// adjustPlain may change the plain form's bounds before it runs.
template <class Fast, class Plain> void expectWithinContract (int compressorSlot, void (*adjustPlain) (Plain&) = nullptr)
{
    for (double rate : { 44100.0, 96000.0 })
        for (const auto& signal : signalsAt (rate))
            for (float compressor : { 0.0f, 0.5f, 1.0f })
                for (float release : { 0.0f, 1.0f })
                {
                    SCOPED_TRACE (juce::String (signal.name) + " at " + juce::String (rate) + " Hz, compressor " + juce::String (compressor)
                                  + ", release " + juce::String (release));
                    auto fast = std::make_unique<Fast>();
                    auto plain = std::make_unique<Plain>();
                    ModelSettings settings;
                    settings.rate = (float)rate;
                    settings.slot2 = compressorSlot == 2 ? compressor : release;
                    settings.slot3 = compressorSlot == 2 ? release : compressor;
                    prepareWithSettings (*fast, settings);
                    if (adjustPlain != nullptr)
                        adjustPlain (*plain);
                    prepareWithSettings (*plain, settings);
                    auto fastLeft = signal.left, fastRight = signal.right, plainLeft = signal.left, plainRight = signal.right;
                    processStereoInBlocks (*fast, fastLeft, fastRight, 512);
                    processStereoInBlocks (*plain, plainLeft, plainRight, 512);
                    EXPECT_LE (largestDifferenceOverPeak (fastLeft, plainLeft), 1e-6f);
                    EXPECT_LE (largestDifferenceOverPeak (fastRight, plainRight), 1e-6f);
                }
}

TEST (AccuracyContract, FetAgreesWithThePlainCircuit) { expectWithinContract<OS2Compressor, ReferenceFet> (2); }

TEST (AccuracyContract, OptoAgreesWithThePlainCircuit) { expectWithinContract<DODCompressor, ReferenceOpto> (2); }

// The circuit's node solve stops after 32 iterations of its own matrix, and at compressor 1 it often
// stops there unconverged; the production solve (exact Jacobian) converges. So the reference here is
// the circuit iterated to convergence: no cap that is ever reached, and a stop at 1e-12 V.
void converged (ReferenceVca& plain)
{
    plain.getDetector().nodeIterationCap = 100000;
    plain.getDetector().nodeStopVolts = 1e-12;
}

TEST (AccuracyContract, VcaAgreesWithThePlainCircuitSolvedToConvergence)
{
    expectWithinContract<BossCompressor, ReferenceVca> (3, converged);
}

// Where the circuit's own iteration stops at its cap, the production solve lands no farther from the
// converged circuit than the capped iteration does.
TEST (AccuracyContract, VcaIsNoFartherFromTheConvergedCircuitThanTheCappedIteration)
{
    for (double rate : { 44100.0, 96000.0 })
        for (const auto& signal : signalsAt (rate))
        {
            SCOPED_TRACE (juce::String (signal.name) + " at " + juce::String (rate) + " Hz");
            ModelSettings settings;
            settings.rate = (float)rate;
            settings.slot2 = 0.0f;
            settings.slot3 = 1.0f;
            auto fast = std::make_unique<BossCompressor>();
            auto capped = std::make_unique<ReferenceVca>();
            auto exact = std::make_unique<ReferenceVca>();
            converged (*exact);
            for (FxBase* model : { (FxBase*)fast.get(), (FxBase*)capped.get(), (FxBase*)exact.get() })
                prepareWithSettings (*model, settings);
            auto fastOut = signal.left, cappedOut = signal.left, exactOut = signal.left;
            auto fastRight = signal.right, cappedRight = signal.right, exactRight = signal.right;
            processStereoInBlocks (*fast, fastOut, fastRight, 512);
            processStereoInBlocks (*capped, cappedOut, cappedRight, 512);
            processStereoInBlocks (*exact, exactOut, exactRight, 512);
            const float fastError = largestDifferenceOverPeak (fastOut, exactOut);
            const float cappedError = largestDifferenceOverPeak (cappedOut, exactOut);
            // Compared up to one step of the single-precision output at its peak (2^-23): below
            // that, the two differ only in rounding.
            if (capped->getDetector().cappedSolves > 0)
            {
                EXPECT_LE (fastError, cappedError + 1.2e-7f) << capped->getDetector().cappedSolves << " capped solves";
            }
            EXPECT_LE (fastError, 1e-6f);
        }
}
} // namespace
