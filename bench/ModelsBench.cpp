#include "bench/BenchFixture.h"
#include "dsp/models/BossCompressor.h"
#include "dsp/models/OS2Compressor.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace BenchFixture;

// The VCA model on ten seconds of plucked notes at a given compressor setting, with the Newton iteration
// counts of its detector per solve (one solve per channel and oversampled sample).
void vcaSolverIterations (benchmark::State& state)
{
    BossCompressor model;
    prepare (model, (float)state.range (0) / 100.0f);
    model.getDetector().resetSolverStats();
    playInLoop (state, model, input (false), 512);

    const auto& stats = model.getDetector().getSolverStats();
    const double solves = (double)std::max (stats.solves, 1LL);
    state.counters["node_iters_avg"] = (double)stats.nodeIterations / solves;
    state.counters["node_iters_max"] = stats.maxNodeIterations;
    state.counters["current_iters_avg"] = (double)stats.currentIterations / solves;
    state.counters["current_iters_max"] = stats.maxCurrentIterations;
    state.counters["node_capped"] = (double)stats.cappedSolves;
}
// The FET model likewise, with its rectifier's Newton iterations per solve.
void fetSolverIterations (benchmark::State& state)
{
    OS2Compressor model;
    prepare (model, 0.5f);
    model.setParameter (ModelSlot::circuitFirst, (float)state.range (0) / 100.0f);
    model.updateAll();
    const auto& rectifier = model.getRectifier();
    const auto solvesBefore = rectifier.solves, iterationsBefore = rectifier.totalIterations;
    playInLoop (state, model, input (false), 512);
    const double solves = (double)std::max (rectifier.solves - solvesBefore, 1LL);
    state.counters["iters_avg"] = (double)(rectifier.totalIterations - iterationsBefore) / solves;
    state.counters["iters_max"] = rectifier.peakIterations;
}
} // namespace

BENCHMARK (fetSolverIterations)->Arg (0)->Arg (50)->Arg (100);
BENCHMARK (vcaSolverIterations)->Arg (0)->Arg (50)->Arg (100);
