/*
 * Runs the production stereo compressor and a plain reference circuit on the same music-like
 * input, block by block, and requires their outputs to agree within a millionth of each channel's
 * peak. A second test feeds identical signals into the stereo path and the mono path and requires
 * bit-identical results. The two helpers reduce whole vectors to a largest magnitude or a largest
 * pairwise gap, so each tolerance scales with the signal level.
 */
#include "dsp/models/OS2Compressor.h"
#include "testsupport/MusicLikeSignal.h"
#include "tests/dsp/ReferenceFet.h"
#include "tests/dsp/TestModels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Returns 0 for an empty vector; the caller guards against that by asserting the scale exceeds
// 0.05.
float largestMagnitude (const std::vector<float>& v)
{
    float m = 0.0f;
    for (float x : v)
        m = std::max (m, std::abs (x));
    return m;
}

// Walks the length of a, so b must hold at least as many samples; here both are copies of the same
// input.
float largestDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float m = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
        m = std::max (m, std::abs (a[i] - b[i]));
    return m;
}

// The production circuit (channels side by side, one exponential per iteration, solver state in
// registers) against the plain form, on music-like input at several settings.
TEST (FetArithmetic, FastFormAgreesWithThePlainCircuit)
{
    struct Case
    {
        float comp, release;
        bool link;
    };
    // Three settings: light comp with fast release unlinked, middle settings linked, and full comp
    // with zero release.
    for (auto [comp, release, link] : { Case { 0.2f, 0.2f, false }, Case { 0.5f, 0.5f, true }, Case { 1.0f, 0.0f, false } })
    {
        MusicLikeSignal music (48000.0, 5 * 48000, 11);
        OS2Compressor fast;
        ReferenceFet plain;
        // Both models get the identical preparation sequence, so only their arithmetic can differ.
        for (auto* model : { (FxBase*)&fast, (FxBase*)&plain })
        {
            model->setSampleRate (48000.0f);
            model->setBlockSize (512);
            model->reset();
            model->setParameter (0, 1.0f);
            model->setParameter (1, link ? 1.0f : 0.0f);
            model->setParameter (2, comp);
            model->setParameter (3, release);
            model->setParameter (4, 0.5f);
            model->updateAll();
        }
        // Four separate copies, because processStereo overwrites its buffers in place.
        auto fastLeft = music.left, fastRight = music.right, plainLeft = music.left, plainRight = music.right;
        for (size_t start = 0; start < music.left.size(); start += 512)
        {
            // The last block is shorter when the length is not a multiple of 512: 5 × 48000 =
            // 240000 = 468 × 512 + 384, so it holds 384 samples.
            const int n = (int)std::min ((size_t)512, music.left.size() - start);
            fast.processStereo (fastLeft.data() + start, fastRight.data() + start, n);
            plain.processStereo (plainLeft.data() + start, plainRight.data() + start, n);
        }
        const float scale = largestMagnitude (plainLeft);
        ASSERT_GT (scale, 0.05f);
        // The tolerance is relative: with a left peak of 0.5 the outputs may differ by at most
        // 5e-7.
        EXPECT_LT (largestDifference (fastLeft, plainLeft), 1e-6f * scale) << comp;
        EXPECT_LT (largestDifference (fastRight, plainRight), 1e-6f * largestMagnitude (plainRight)) << comp;
    }
}

// Side by side changes nothing: each channel's solve stops on its own test, as in the mono path.
TEST (FetArithmetic, StereoSolveIsBitIdenticalToTheMonoSolve)
{
    MusicLikeSignal music (44100.0, 3 * 44100, 5);
    OS2Compressor stereo, mono;
    prepareModel (stereo, 44100.0f, 44100 * 3);
    prepareModel (mono, 44100.0f, 44100 * 3);
    // right copies the left signal, not music.right, so both stereo channels and the mono run see
    // the same samples.
    auto left = music.left, right = music.left, single = music.left;
    stereo.processStereo (left.data(), right.data(), (int)left.size());
    mono.processMono (single.data(), (int)single.size());
    // Exact vector equality rather than a tolerance: the stereo solve must produce the very same
    // floats as the mono one.
    EXPECT_EQ (left, single);
    EXPECT_EQ (right, single);
}
} // namespace
