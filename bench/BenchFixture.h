#pragma once

#include "testsupport/MusicLikeSignal.h"

#include "dsp/ModelSlot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// What the model benchmarks share: the rate, the looped input and the model's preparation.
namespace BenchFixture
{
constexpr double rate = 48000.0;

// Ten seconds of plucked notes, or of silence, played in a loop.
struct Input
{
    std::vector<float> left, right;

    explicit Input (bool silent)
    {
        MusicLikeSignal music (rate, (int) rate * 10);
        left = std::move (music.left);
        right = std::move (music.right);
        if (silent)
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);
        }
    }
};

inline const Input& input (bool silent)
{
    static const Input music (false), silence (true);
    return silent ? silence : music;
}

// The processor's preparation of a model: engaged, unlinked, slot 2 at 0.5, slot 3 as given, level 0.5.
template <class Model> void prepare (Model& model, float slot3)
{
    model.setSampleRate ((float) rate);
    model.setBlockSize (16384);
    model.reset();
    model.setParameter (ModelSlot::engage, 1.0f);
    model.setParameter (ModelSlot::link, 0.0f);
    model.setParameter (ModelSlot::circuitFirst, 0.5f);
    model.setParameter (ModelSlot::circuitSecond, slot3);
    model.setParameter (ModelSlot::level, 0.5f);
    model.updateAll();
}

// Plays the input through the model in stereo blocks for as long as the benchmark runs; returns
// the frames processed.
template <class Model> int64_t playInLoop (benchmark::State& state, Model& model, const Input& source, int blockSize)
{
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
    size_t position = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        if (position + (size_t) blockSize > source.left.size())
            position = 0;
        std::copy_n (source.left.begin() + (long) position, blockSize, left.begin());
        std::copy_n (source.right.begin() + (long) position, blockSize, right.begin());
        model.processStereo (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        position += (size_t) blockSize;
        frames += blockSize;
    }
    return frames;
}
} // namespace BenchFixture
