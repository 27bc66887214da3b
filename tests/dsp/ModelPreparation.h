/*
 * Shared helpers for model tests: a settings struct and a function that runs a model through the
 * processor's preparation sequence, plus a sine generator, block-wise mono and stereo processing,
 * and peak and RMS measurements over sample ranges.
 */
#pragma once

#include "dsp/FxBase.h"
#include "dsp/ModelSlot.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Defaults used when a test passes {}: 44.1 kHz, 512-sample blocks, unlinked, both circuit slots
// at 0.2, and level 0.5.
struct ModelSettings
{
    float rate = 44100.0f;
    int blockSize = 512;
    float link = 0.0f;
    float slot2 = 0.2f;
    float slot3 = 0.2f;
    float level = 0.5f;
};

// The processor's preparation sequence with the model's own slot values.
inline void prepareWithSettings (FxBase& model, const ModelSettings& s)
{
    model.setSampleRate (s.rate);
    model.setBlockSize (s.blockSize);
    model.reset();
    // Rate and block size are set before reset, and a single updateAll follows all five parameter
    // writes.
    model.setParameter (ModelSlot::engage, 1.0f);
    model.setParameter (ModelSlot::link, s.link);
    model.setParameter (ModelSlot::circuitFirst, s.slot2);
    model.setParameter (ModelSlot::circuitSecond, s.slot3);
    model.setParameter (ModelSlot::level, s.level);
    model.updateAll();
}

// start shifts the phase by whole samples, so a signal can be continued across separate calls;
// frequency comes before amplitude in the arguments.
inline std::vector<float> sine (double hz, double amplitude, double rate, int length, int start = 0)
{
    std::vector<float> samples ((size_t)length);
    for (int n = 0; n < length; ++n)
        samples[(size_t)n] = (float)(amplitude * std::sin (2.0 * 3.141592653589793 * hz * (n + start) / rate));
    return samples;
}

// Runs a mono signal through in blocks of at most blockSize.
inline void processMonoInBlocks (FxBase& model, std::vector<float>& samples, int blockSize)
{
    // The last block holds whatever remains when the length is not a multiple of blockSize.
    for (size_t start = 0; start < samples.size(); start += (size_t)blockSize)
        model.processMono (samples.data() + start, (int)std::min ((size_t)blockSize, samples.size() - start));
}

// Block boundaries follow the left channel's length, so right must be at least as long.
inline void processStereoInBlocks (FxBase& model, std::vector<float>& left, std::vector<float>& right, int blockSize)
{
    for (size_t start = 0; start < left.size(); start += (size_t)blockSize)
    {
        const int n = (int)std::min ((size_t)blockSize, left.size() - start);
        model.processStereo (left.data() + start, right.data() + start, n);
    }
}

// Scans the half-open range from, to.
inline double peakOf (const std::vector<float>& samples, size_t from, size_t to)
{
    double peak = 0.0;
    for (size_t i = from; i < to; ++i)
        peak = std::max (peak, (double)std::abs (samples[i]));
    return peak;
}

inline double rmsOf (const std::vector<float>& samples, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double)samples[i] * samples[i];
    // Divides by to - from, so the range must not be empty.
    return std::sqrt (sum / (double)(to - from));
}
