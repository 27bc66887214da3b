#pragma once

#include "tests/clap/host/ClapEvents.h"
#include "tests/clap/host/ClapHost.h"

#include <string>
#include <vector>

// Running audio through an instance as a host's engine does: one stereo input port, one stereo output
// port, blocks of any size, parameter values at their sample positions.
namespace ClapTest
{
struct Stereo
{
    std::vector<float> left, right;

    Stereo() = default;
    explicit Stereo (size_t frames, float value = 0.0f) : left (frames, value), right (frames, value) { }
    size_t frames() const { return left.size(); }
};

// A value set at a position counted from the start of the render.
struct TimedValue
{
    uint64_t position;
    clap_id id;
    double value;
};

struct RenderOptions
{
    std::vector<uint32_t> blocks { 512 }; // block sizes, repeated until the input ends
    bool inPlace = false; // output written over the input buffers, as hosts may
    double sampleRate = 48000.0;
};

// One process() call on the calling thread. in and out may be the same buffers.
clap_process_status processBlock (const clap_plugin_t* plugin, float* const* in, float* const* out, uint32_t frames,
                                  const InputEvents& events, OutputEvents* outputEvents = nullptr, int64_t steadyTime = -1);

// Activates, processes every block on the audio thread between start and stop processing, and
// deactivates. An error names the first block the plug-in refused.
Stereo render (Instance& instance, const Stereo& input, const std::vector<TimedValue>& values, const RenderOptions& options,
               std::string& error);
} // namespace ClapTest
