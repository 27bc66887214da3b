#include "bench/BenchFixture.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
using namespace BenchFixture;

constexpr int blockSize = 64;
constexpr int blocksBefore = 16;
// The 50 ms delay (38 blocks), the switch, the 2048-sample fade (32 blocks) and some steady blocks.
constexpr int blocksAround = 100;

constexpr int iterations = 200;

// The dearest callback around a change of type, as a user turning the type knob makes it: each
// iteration prepares the processor on another type, plays music, changes the type and times each of
// the blocks that follow. Each block's time is the median over the iterations, so a block that is
// dear every time shows and one the scheduler happened to interrupt does not; worst_block_us is the
// dearest of those, median_block_us their median. The argument is the incoming model's index
// (0 VCA, 1 FET, 2 Opto); the second is 1 when the type comes with a loaded state (the host's
// setStateInformation, which does not wait the 50 ms) instead of the knob.
void worstCallbackAroundTypeSwitch (benchmark::State& state)
{
    const int incoming = (int)state.range (0);
    const bool loadedState = state.range (1) != 0;
    const float typeValues[] = { 0.0f, 0.5f, 1.0f };
    const float outgoingType = typeValues[incoming == 0 ? 1 : 0];
    VantrelTR8140AudioProcessor stateSource;
    stateSource.setParameter (ParameterTable::compressorType, typeValues[incoming]);
    juce::MemoryBlock incomingState;
    stateSource.getStateInformation (incomingState);
    const auto& source = input (false);

    VantrelTR8140AudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<std::vector<double>> blockSeconds ((size_t)blocksAround, std::vector<double> ((size_t)iterations));
    size_t position = 0;
    size_t iteration = 0;
    auto play = [&]
    {
        if (position + (size_t)blockSize > source.left.size())
            position = 0;
        buffer.copyFrom (0, 0, source.left.data() + position, blockSize);
        buffer.copyFrom (1, 0, source.right.data() + position, blockSize);
        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, midi);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        position += (size_t)blockSize;
        return std::chrono::duration<double> (end - start).count();
    };

    for (auto _ : state)
    {
        processor.setParameter (ParameterTable::compressorType, outgoingType);
        processor.switchTypeWithoutWaiting();
        processor.prepareToPlay (rate, blockSize);
        for (int b = 0; b < blocksBefore; ++b)
            play();
        if (loadedState)
            processor.setStateInformation (incomingState.getData(), (int)incomingState.getSize());
        else
            processor.setParameter (ParameterTable::compressorType, typeValues[incoming]);
        for (auto& times : blockSeconds)
            times[iteration] = play();
        ++iteration;
    }

    auto median = [] (std::vector<double> values)
    {
        std::nth_element (values.begin(), values.begin() + (long)values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    std::vector<double> blockMedians;
    for (const auto& times : blockSeconds)
        blockMedians.push_back (median (times));
    state.counters["worst_block_us"] = *std::max_element (blockMedians.begin(), blockMedians.end()) * 1e6;
    state.counters["median_block_us"] = median (blockMedians) * 1e6;
}
} // namespace

BENCHMARK (worstCallbackAroundTypeSwitch)->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })->Iterations (iterations)->Unit (benchmark::kMillisecond);
