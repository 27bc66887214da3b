#include "dsp/models/BossCompressor.h"
#include "dsp/models/DODCompressor.h"
#include "dsp/models/OS2Compressor.h"
#include "processor/PluginProcessor.h"
#include "tests/common/MusicLikeSignal.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double rate = 48000.0;

// Up-sampling, a circuit that does nothing, down-sampling: the floor under every model.
class BareFrame final : public ModelSkeleton<BareFrame>
{
public:
    BareFrame() { initialiseModel(); }

private:
    friend class ModelSkeleton<BareFrame>;
    void setCircuitSampleRate (float) {}
    void clearCircuitState() {}
    void initCircuitCoefficients() {}
    void updateCircuit() {}
    void setCircuitParameter (int, float) {}
    void circuitParameterChanged (int) {}
    const char* circuitParameterName (int) const { return ""; }
    void processCircuitStereo (double&, double&) {}
    void processCircuitMono (double&) {}
    float outputSample (double y, float level) const { return (float) y * level; }
};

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

const Input& input (bool silent)
{
    static const Input music (false), silence (true);
    return silent ? silence : music;
}

void addCounters (benchmark::State& state, int64_t frames)
{
    state.counters["ns_per_frame"] = benchmark::Counter ((double) frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter ((double) frames / rate, benchmark::Counter::kIsRate);
}

template <class Model>
void prepare (Model& model)
{
    model.setSampleRate ((float) rate);
    model.setBlockSize (16384);
    model.reset();
    model.setParameter (0, 1.0f);
    model.setParameter (1, 0.0f);
    model.setParameter (2, 0.5f);
    model.setParameter (3, 0.5f);
    model.setParameter (4, 0.5f);
    model.updateAll();
}

template <class Model>
void modelAlone (benchmark::State& state, bool silent)
{
    const int blockSize = (int) state.range (0);
    Model model;
    prepare (model);
    const auto& source = input (silent);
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
    addCounters (state, frames);
}

void processor (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, 0.5f);
    processor.setParameter (ParameterTable::compressor, 0.5f);
    processor.setParameter (ParameterTable::release, 0.5f);
    processor.timerCallback();
    processor.prepareToPlay (rate, blockSize);
    const auto& source = input (false);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    size_t position = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        if (position + (size_t) blockSize > source.left.size())
            position = 0;
        buffer.copyFrom (0, 0, source.left.data() + position, blockSize);
        buffer.copyFrom (1, 0, source.right.data() + position, blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        position += (size_t) blockSize;
        frames += blockSize;
    }
    addCounters (state, frames);
}

void bareFrame (benchmark::State& state) { modelAlone<BareFrame> (state, false); }
void fet (benchmark::State& state) { modelAlone<OS2Compressor> (state, false); }
void fetSilence (benchmark::State& state) { modelAlone<OS2Compressor> (state, true); }
void vca (benchmark::State& state) { modelAlone<BossCompressor> (state, false); }
void opto (benchmark::State& state) { modelAlone<DODCompressor> (state, false); }
} // namespace

BENCHMARK (bareFrame)->Arg (64)->Arg (512);
BENCHMARK (fet)->Arg (64)->Arg (512);
BENCHMARK (fetSilence)->Arg (64)->Arg (512);
BENCHMARK (vca)->Arg (64)->Arg (512);
BENCHMARK (opto)->Arg (64)->Arg (512);
BENCHMARK (processor)->Arg (64)->Arg (512);
