#include "dsp/models/BossCompressor.h"
#include "tests/common/MusicLikeSignal.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// The VCA model on ten seconds of plucked notes at a given compressor setting, with the Newton iteration
// counts of its detector per solve (one solve per channel and oversampled sample).
void vcaSolverIterations (benchmark::State& state)
{
    static const MusicLikeSignal music (rate, (int) rate * 10);
    BossCompressor model;
    model.setSampleRate ((float) rate);
    model.setBlockSize (16384);
    model.reset();
    model.setParameter (0, 1.0f);
    model.setParameter (1, 0.0f);
    model.setParameter (2, 0.5f);
    model.setParameter (3, (float) state.range (0) / 100.0f);
    model.setParameter (4, 0.5f);
    model.updateAll();
    model.getDetector().resetSolverStats();

    std::vector<float> left (blockSize), right (blockSize);
    size_t position = 0;
    for (auto _ : state)
    {
        if (position + blockSize > music.left.size())
            position = 0;
        std::copy_n (music.left.begin() + (long) position, blockSize, left.begin());
        std::copy_n (music.right.begin() + (long) position, blockSize, right.begin());
        model.processStereo (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        position += blockSize;
    }

    const auto& stats = model.getDetector().getSolverStats();
    const double solves = (double) std::max (stats.solves, 1LL);
    state.counters["node_iters_avg"] = (double) stats.nodeIterations / solves;
    state.counters["node_iters_max"] = stats.maxNodeIterations;
    state.counters["current_iters_avg"] = (double) stats.currentIterations / solves;
    state.counters["current_iters_max"] = stats.maxCurrentIterations;
}
} // namespace

BENCHMARK (vcaSolverIterations)->Arg (0)->Arg (50)->Arg (100);
