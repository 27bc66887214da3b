#include "dsp/models/BossCompressor.h"
#include "dsp/models/DODCompressor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float benchRate = 44100.0f;
constexpr int benchBlock = 512;

// The skeleton with a pass-through circuit: the cost of the 2x frame alone.
class BareFrame final : public ModelSkeleton<BareFrame>
{
public:
    BareFrame() { initialiseModel(); }

private:
    friend class ModelSkeleton<BareFrame>;
    void setCircuitSampleRate (float) { }
    void clearCircuitState() { }
    void initCircuitCoefficients() { }
    void updateCircuit() { }
    void setCircuitParameter (int, float) { }
    void circuitParameterChanged (int) { }
    const char* circuitParameterName (int) const { return ""; }
    void processCircuitStereo (double&, double&) { }
    void processCircuitMono (double&) { }
    float outputSample (double y, float level) const { return (float)y * level; }
};

// Two seconds of a plucked-note like signal: decaying partials, loud attacks and quiet tails.
std::vector<float> pluckedSignal (int channelOffset)
{
    std::vector<float> signal ((size_t)benchRate * 2);
    for (size_t n = 0; n < signal.size(); ++n)
    {
        const double t = (double)n / benchRate;
        const double sinceNote = std::fmod (t + 0.1 * channelOffset, 0.5);
        const double envelope = std::exp (-6.0 * sinceNote);
        const double tone
            = std::sin (2 * M_PI * 196.0 * t) + 0.5 * std::sin (2 * M_PI * 392.0 * t) + 0.25 * std::sin (2 * M_PI * 1175.0 * t);
        signal[n] = (float)(0.6 * envelope * tone);
    }
    return signal;
}

template <class Model> void prepare (Model& model, float sustainOrComp)
{
    model.setSampleRate (benchRate);
    model.setBlockSize (benchBlock);
    model.reset();
    model.setParameter (0, 1.0f);
    model.setParameter (1, 0.0f);
    model.setParameter (2, sustainOrComp);
    model.setParameter (3, sustainOrComp);
    model.setParameter (4, 0.5f);
    model.updateAll();
}

template <class Model> void runStereo (benchmark::State& state, Model& model)
{
    const auto sourceLeft = pluckedSignal (0), sourceRight = pluckedSignal (1);
    std::vector<float> left (benchBlock), right (benchBlock);
    size_t position = 0;
    for (auto _ : state)
    {
        if (position + benchBlock > sourceLeft.size())
            position = 0;
        std::copy_n (sourceLeft.begin() + (long)position, benchBlock, left.begin());
        std::copy_n (sourceRight.begin() + (long)position, benchBlock, right.begin());
        model.processStereo (left.data(), right.data(), benchBlock);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        position += benchBlock;
    }
    state.SetItemsProcessed (state.iterations() * benchBlock);
}

void BM_ModelsBareFrameStereo (benchmark::State& state)
{
    BareFrame model;
    prepare (model, 0.5f);
    runStereo (state, model);
}

void BM_OptoStereo (benchmark::State& state)
{
    DODCompressor model;
    prepare (model, (float)state.range (0) / 100.0f);
    runStereo (state, model);
}

void BM_VcaStereo (benchmark::State& state)
{
    BossCompressor model;
    prepare (model, (float)state.range (0) / 100.0f);
    model.getDetector().resetSolverStats();
    runStereo (state, model);

    const auto& stats = model.getDetector().getSolverStats();
    const double solves = (double)std::max (stats.solves, 1LL);
    state.counters["nodeItersAvg"] = (double)stats.nodeIterations / solves;
    state.counters["nodeItersMax"] = stats.maxNodeIterations;
    state.counters["currentItersAvg"] = (double)stats.currentIterations / solves;
    state.counters["currentItersMax"] = stats.maxCurrentIterations;
}
} // namespace

BENCHMARK (BM_ModelsBareFrameStereo);
BENCHMARK (BM_OptoStereo)->Arg (20)->Arg (100);
BENCHMARK (BM_VcaStereo)->Arg (20)->Arg (100);
