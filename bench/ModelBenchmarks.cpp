/*
 * Times each compressor model alone and the whole processor on looped music or on silence, at
 * blocks of 64 and 512 frames. modelAlone prepares one model through the shared fixture. For
 * silent runs it first feeds zero-initialised buffers through the model in place for
 * silencePreRollSeconds, so timing starts after that long stretch of silence. runProcessor does
 * the same through the processor's parameters and processBlock. Both report nanoseconds per frame
 * and how many times faster than real time the audio was processed.
 */
#include "bench/BenchFixture.h"
#include "dsp/models/BossCompressor.h"
#include "dsp/models/DODCompressor.h"
#include "dsp/models/OS2Compressor.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace BenchFixture;

// Up-sampling, a circuit that does nothing, down-sampling: the floor under every model. The plain
// filters (the reference the targets are set against), or the models' own vector form.
// The skeleton's own hooks are that circuit.
template <class Oversampler> class BareFrame final : public ModelSkeleton<BareFrame<Oversampler>, Oversampler>
{
public:
    // The frame is set up through the skeleton's initialiseModel, so prepare and processStereo can
    // drive it like any real model.
    BareFrame() { this->initialiseModel(); }
};

// For ns_per_frame, kIsRate divides by elapsed seconds and kInvert takes the reciprocal, giving
// seconds × 1e9 / frames. For example, 1,000,000 frames in 0.5 s gives 0.001 / 0.5 = 0.002,
// inverted to 500 ns. For realtime_x, frames / rate is seconds of audio over elapsed seconds:
// 480,000 frames (10 s) in 0.1 s gives 100.
void addCounters (benchmark::State& state, int64_t frames)
{
    state.counters["ns_per_frame"] = benchmark::Counter ((double)frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter ((double)frames / rate, benchmark::Counter::kIsRate);
}

// Long silence: the fastest release, run until its capacitor has decayed as far as it goes.
constexpr int silencePreRollSeconds = 100;

// The block size comes from the benchmark's argument, 64 or 512.
template <class Model> void modelAlone (benchmark::State& state, bool silent)
{
    const int blockSize = (int)state.range (0);
    Model model;
    // Slot 3 at 0 is the setting the silence comment above calls the fastest release; music runs
    // use 0.5.
    prepare (model, silent ? 0.0f : 0.5f);
    if (silent)
    {
        std::vector<float> left ((size_t)blockSize), right ((size_t)blockSize);
        // Integer block count: 100 × 48000 / 512 = 9375 blocks, or 75,000 at 64 frames.
        for (int i = 0; i < silencePreRollSeconds * (int)rate / blockSize; ++i)
            model.processStereo (left.data(), right.data(), blockSize);
    }
    const auto frames = playInLoop (state, model, input (silent), blockSize);
    addCounters (state, frames);
}

// The whole plug-in path: the same looped input through processBlock, with the type and release
// set as normalised parameter values.
void runProcessor (benchmark::State& state, bool silent)
{
    const int blockSize = (int)state.range (0);
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, 0.5f);
    processor.setParameter (ParameterTable::compressor, 0.5f);
    processor.setParameter (ParameterTable::release, silent ? 0.0f : 0.5f);
    // Applied before prepareToPlay so the chosen type is in place when timing starts, rather than
    // after the processor's own switching.
    processor.switchTypeWithoutWaiting();
    processor.prepareToPlay (rate, blockSize);
    const auto& source = input (silent);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    if (silent)
        for (int i = 0; i < silencePreRollSeconds * (int)rate / blockSize; ++i)
        {
            // Cleared on every pre-roll block because processBlock overwrites the buffer in place
            // with its output.
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
    size_t position = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        if (position + (size_t)blockSize > source.left.size())
            position = 0;
        buffer.copyFrom (0, 0, source.left.data() + position, blockSize);
        buffer.copyFrom (1, 0, source.right.data() + position, blockSize);
        processor.processBlock (buffer, midi);
        // Keeps the output observable so the work is not optimised away.
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        position += (size_t)blockSize;
        frames += blockSize;
    }
    addCounters (state, frames);
}

void processor (benchmark::State& state) { runProcessor (state, false); }
void processorSilence (benchmark::State& state) { runProcessor (state, true); }
void bareFrame (benchmark::State& state) { modelAlone<BareFrame<PlainOversampler>> (state, false); }
void bareFrameVector (benchmark::State& state) { modelAlone<BareFrame<VectorOversampler>> (state, false); }
void fet (benchmark::State& state) { modelAlone<OS2Compressor> (state, false); }
void fetSilence (benchmark::State& state) { modelAlone<OS2Compressor> (state, true); }
void vca (benchmark::State& state) { modelAlone<BossCompressor> (state, false); }
void opto (benchmark::State& state) { modelAlone<DODCompressor> (state, false); }
} // namespace

// Each registration runs twice, with state.range (0) as 64 and then 512.
BENCHMARK (bareFrame)->Arg (64)->Arg (512);
BENCHMARK (bareFrameVector)->Arg (64)->Arg (512);
BENCHMARK (fet)->Arg (64)->Arg (512);
BENCHMARK (fetSilence)->Arg (64)->Arg (512);
BENCHMARK (vca)->Arg (64)->Arg (512);
BENCHMARK (opto)->Arg (64)->Arg (512);
BENCHMARK (processor)->Arg (64)->Arg (512);
BENCHMARK (processorSilence)->Arg (64)->Arg (512);
