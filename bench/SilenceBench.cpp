#include "bench/BenchFixture.h"
#include "dsp/models/BossCompressor.h"
#include "dsp/models/DODCompressor.h"
#include "dsp/models/OS2Compressor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using namespace BenchFixture;

constexpr int blockSize = 512;

template <class Model> constexpr int releaseSlot() { return std::is_same_v<Model, BossCompressor> ? 2 : 3; }

template <class Model> void play (Model& model, const Input& source, double seconds)
{
    std::vector<float> left (blockSize), right (blockSize);
    const int blocks = (int)(seconds * rate / blockSize);
    size_t position = 0;
    for (int i = 0; i < blocks; ++i)
    {
        if (position + blockSize > source.left.size())
            position = 0;
        std::copy_n (source.left.begin() + (long)position, blockSize, left.begin());
        std::copy_n (source.right.begin() + (long)position, blockSize, right.begin());
        model.processStereo (left.data(), right.data(), blockSize);
        position += blockSize;
    }
}

// Music, then silence for the given minutes, then timed: more silence (phase 0) or music again
// (phase 1). Arguments: release x 10, minutes of silence before timing, phase. A state that decays
// into the subnormal range during the silence shows here as a cost that grows with the minutes.
template <class Model> void afterSilence (benchmark::State& state)
{
    auto model = std::make_unique<Model>();
    prepare (*model, 0.5f);
    model->setParameter (releaseSlot<Model>(), (float)state.range (0) / 10.0f);
    model->updateAll();
    play (*model, input (false), 10.0);
    play (*model, input (true), 60.0 * (double)state.range (1));
    const auto frames = playInLoop (state, *model, input (state.range (2) == 0), blockSize);
    state.counters["ns_per_frame"] = benchmark::Counter ((double)frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Eight instances of one model in turn, each with its own state: the cost per instance and frame.
template <class Model> void eightInstances (benchmark::State& state)
{
    std::vector<std::unique_ptr<Model>> models;
    for (int i = 0; i < 8; ++i)
    {
        models.push_back (std::make_unique<Model>());
        prepare (*models.back(), 0.5f);
    }
    const auto& source = input (false);
    std::vector<float> left (blockSize), right (blockSize);
    size_t position = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        if (position + blockSize > source.left.size())
            position = 0;
        for (auto& model : models)
        {
            std::copy_n (source.left.begin() + (long)position, blockSize, left.begin());
            std::copy_n (source.right.begin() + (long)position, blockSize, right.begin());
            model->processStereo (left.data(), right.data(), blockSize);
            benchmark::DoNotOptimize (left.data());
            frames += blockSize;
        }
        position += blockSize;
    }
    state.counters["ns_per_frame"] = benchmark::Counter ((double)frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void fetAfterSilence (benchmark::State& state) { afterSilence<OS2Compressor> (state); }
void optoAfterSilence (benchmark::State& state) { afterSilence<DODCompressor> (state); }
void vcaAfterSilence (benchmark::State& state) { afterSilence<BossCompressor> (state); }
void optoEight (benchmark::State& state) { eightInstances<DODCompressor> (state); }
void vcaEight (benchmark::State& state) { eightInstances<BossCompressor> (state); }
void fetEight (benchmark::State& state) { eightInstances<OS2Compressor> (state); }

// A fixed count of iterations (five seconds of audio): the minutes of set-up run once per repetition.
constexpr int timedBlocks = (int)(5 * rate / blockSize);
} // namespace

BENCHMARK (fetAfterSilence)
    ->ArgsProduct ({ { 0, 5 }, { 0, 2, 5, 10 }, { 0 } })
    ->ArgsProduct ({ { 0, 5 }, { 10 }, { 1 } })
    ->Iterations (timedBlocks);
BENCHMARK (optoAfterSilence)->ArgsProduct ({ { 0, 5 }, { 10 }, { 0, 1 } })->Iterations (timedBlocks);
BENCHMARK (vcaAfterSilence)->ArgsProduct ({ { 0, 5 }, { 10 }, { 0, 1 } })->Iterations (timedBlocks);
BENCHMARK (fetEight);
BENCHMARK (optoEight);
BENCHMARK (vcaEight);
