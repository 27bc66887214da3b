/*
 * Helpers that drive a VantrelTR8140AudioProcessor as a host would and build standalone models to
 * compare it against. Signals travel as a Stereo pair of float vectors. run and runMono cut them
 * into host-sized blocks, each wrapped in a juce::AudioBuffer over the vector's own memory, so
 * processBlock edits the copy passed in and that copy is returned. prepareReference and
 * prepareAsProcessor set a model's rate, block size and parameters and call updateAll last, before
 * runReference pushes audio through it.
 */
#pragma once

#include "dsp/models/OS2Compressor.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <vector>

namespace Harness
{
// Values sent to ParameterTable::compressorType to pick each circuit type.
constexpr float vcaType = 0.0f;
constexpr float fetType = 0.5f;
constexpr float optoType = 1.0f;

struct Stereo
{
    std::vector<float> left, right;

    // Both channels are zero-filled to the same length; size() reads only the left one, so callers
    // must keep the two equal.
    explicit Stereo (size_t n = 0) : left (n, 0.0f), right (n, 0.0f) { }
    Stereo (std::vector<float> l, std::vector<float> r) : left (std::move (l)), right (std::move (r)) { }
    size_t size() const { return left.size(); }
};

inline std::vector<float> sine (double amplitude, double hz, double rate, size_t n)
{
    std::vector<float> v (n);
    for (size_t i = 0; i < n; ++i)
        v[i] = (float)(amplitude * std::sin (2.0 * 3.141592653589793 * hz * (double)i / rate));
    return v;
}

inline void setType (VantrelTR8140AudioProcessor& processor, float type)
{
    processor.setParameter (ParameterTable::compressorType, type);
    // Without this the processor keeps running the old circuit for some blocks after the type
    // changes; see AProgramChangeSwitchesTheTypeAfterTheDelay.
    processor.switchTypeWithoutWaiting();
}

// Runs a stereo signal through the processor in blocks of the given size, as a host would.
inline Stereo run (VantrelTR8140AudioProcessor& processor, Stereo signal, int blockSize)
{
    juce::MidiBuffer midi;
    for (size_t start = 0; start < signal.size(); start += (size_t)blockSize)
    {
        // The last block may be short: 1000 samples at 512 give blocks of 512 and 488.
        const int n = (int)std::min ((size_t)blockSize, signal.size() - start);
        float* channels[] = { signal.left.data() + start, signal.right.data() + start };
        // The buffer points into the vectors' memory instead of holding its own, so processBlock
        // writes straight into signal.
        juce::AudioBuffer<float> buffer (channels, 2, n);
        processor.processBlock (buffer, midi);
    }
    return signal;
}

inline std::vector<float> runMono (VantrelTR8140AudioProcessor& processor, std::vector<float> signal, int blockSize)
{
    juce::MidiBuffer midi;
    for (size_t start = 0; start < signal.size(); start += (size_t)blockSize)
    {
        const int n = (int)std::min ((size_t)blockSize, signal.size() - start);
        float* channels[] = { signal.data() + start };
        juce::AudioBuffer<float> buffer (channels, 1, n);
        processor.processBlock (buffer, midi);
    }
    return signal;
}

// A FET model prepared the way the processor prepares its models.
inline void prepareReference (OS2Compressor& model, float rate, float comp, float release, float level, bool link = false)
{
    model.setSampleRate (rate);
    model.setBlockSize (16384);
    model.reset();
    model.setParameter (ModelSlot::engage, 1.0f);
    model.setParameter (ModelSlot::link, link ? 1.0f : 0.0f);
    model.setParameter (ModelSlot::circuitFirst, comp);
    model.setParameter (ModelSlot::circuitSecond, release);
    model.setParameter (ModelSlot::level, level);
    // Called after every slot is written.
    model.updateAll();
}

// Any model prepared as the processor prepares model index `index`.
inline void prepareAsProcessor (FxBase& model, int index, float rate, float compressor, float release, float level)
{
    model.setSampleRate (rate);
    model.setBlockSize (16384);
    model.reset();
    model.setParameter (ModelSlot::engage, 1.0f);
    model.setParameter (ModelSlot::link, 0.0f);
    // Compressor and release go to the slots ParameterTable assigns to model index, not to the
    // FET-specific circuitFirst and circuitSecond.
    model.setParameter (ParameterTable::compressorSlot (index), compressor);
    model.setParameter (ParameterTable::releaseSlot (index), release);
    model.setParameter (ModelSlot::level, level);
    model.updateAll();
}

inline Stereo runReference (FxBase& model, Stereo signal)
{
    // Fixed 4096-sample chunks, whatever block size the processor was run with.
    for (size_t start = 0; start < signal.size(); start += 4096)
    {
        const int n = (int)std::min ((size_t)4096, signal.size() - start);
        model.processStereo (signal.left.data() + start, signal.right.data() + start, n);
    }
    return signal;
}

// A reference dynamic_cast throws std::bad_cast if the model at ParameterTable::fet is not an
// OS2Compressor.
inline OS2Compressor& fetOf (VantrelTR8140AudioProcessor& processor) { return dynamic_cast<OS2Compressor&> (*processor.getModel (ParameterTable::fet)); }
} // namespace Harness
