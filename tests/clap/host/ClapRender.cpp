/*
 * Drives a plug-in the way a host engine does: processBlock wraps caller buffers into one stereo
 * input port and one stereo output port for a single process call, and render activates the
 * instance, runs start_processing, cuts the take into blocks, attaches each timed parameter value
 * to the block that holds its frame, copies audio through block-sized working buffers, then stops
 * processing and deactivates. The whole block loop runs inside onAudioThread, so every process
 * call lands on the audio thread the instance records.
 */
#include "tests/clap/host/ClapRender.h"

#include <algorithm>

namespace ClapTest
{
clap_process_status processBlock (const clap_plugin_t* plugin, float* const* in, float* const* out, uint32_t frames,
                                  const InputEvents& events, OutputEvents* outputEvents, int64_t steadyTime)
{
    // With no caller list, output events go here, so the plug-in always receives a valid
    // out_events; it lives until process returns.
    OutputEvents discarded;
    clap_audio_buffer_t input {};
    // The CLAP buffer field is a non-const pointer; when in and out are the same arrays, the
    // plug-in works in place.
    input.data32 = const_cast<float**> (in);
    input.channel_count = 2;
    clap_audio_buffer_t output {};
    output.data32 = const_cast<float**> (out);
    output.channel_count = 2;

    clap_process_t process {};
    process.steady_time = steadyTime;
    process.frames_count = frames;
    process.transport = nullptr;
    process.audio_inputs = &input;
    process.audio_outputs = &output;
    process.audio_inputs_count = 1;
    process.audio_outputs_count = 1;
    process.in_events = events.list();
    process.out_events = (outputEvents != nullptr ? outputEvents : &discarded)->list();
    return plugin->process (plugin, &process);
}

Stereo render (Instance& instance, const Stereo& input, const std::vector<TimedValue>& values, const RenderOptions& options,
               std::string& error)
{
    const auto frames = input.frames();
    Stereo output (frames);
    if (instance.plugin == nullptr)
    {
        error = "no plug-in";
        return output;
    }
    // Activation declares the largest block as the maximum frame count, so no later block exceeds
    // what the plug-in prepared for.
    const auto largest = *std::max_element (options.blocks.begin(), options.blocks.end());
    if (!instance.activate (options.sampleRate, 1, largest))
    {
        error = "activate refused";
        return output;
    }

    // Working buffers the size of the largest block, as an engine has, so the plug-in never sees
    // pointers into the whole take.
    Stereo work (largest);
    Stereo workOut (largest);
    auto sorted = values;
    // Stable, so values at the same frame reach the plug-in in the order the caller gave them.
    std::stable_sort (sorted.begin(), sorted.end(), [] (const auto& a, const auto& b) { return a.position < b.position; });

    instance.onAudioThread (
        [&]
        {
            const auto* plugin = instance.plugin;
            if (!plugin->start_processing (plugin))
            {
                error = "start_processing refused";
                return;
            }
            size_t next = 0;
            size_t position = 0;
            for (size_t block = 0; position < frames; ++block)
            {
                // Block sizes cycle and the last block is cut to what remains: blocks {512, 100}
                // over 1000 frames give 512, 100, then 388.
                const auto n = (uint32_t)std::min<size_t> (options.blocks[block % options.blocks.size()], frames - position);
                InputEvents events;
                // Each value whose frame falls in this block is sent with its time relative to the
                // block start: a value at frame 600, in a block starting at 512, arrives at time
                // 88. Values at or past the end of the take are never sent.
                for (; next < sorted.size() && sorted[next].position < position + n; ++next)
                    events.add (parameterValue (sorted[next].id, sorted[next].value, (uint32_t)(sorted[next].position - position)));

                std::copy_n (input.left.begin() + (ptrdiff_t)position, n, work.left.begin());
                std::copy_n (input.right.begin() + (ptrdiff_t)position, n, work.right.begin());
                float* in[] = { work.left.data(), work.right.data() };
                float* separate[] = { workOut.left.data(), workOut.right.data() };
                float* const* out = options.inPlace ? in : separate;
                // steady_time counts frames from the start of the render. On a refused block the
                // loop stops, every frame from there on stays silent in the output, and
                // stop_processing still runs.
                if (processBlock (plugin, in, out, n, events, nullptr, (int64_t)position) == CLAP_PROCESS_ERROR)
                {
                    error = "process refused the block at frame " + std::to_string (position);
                    break;
                }
                std::copy_n (out[0], n, output.left.begin() + (ptrdiff_t)position);
                std::copy_n (out[1], n, output.right.begin() + (ptrdiff_t)position);
                position += n;
            }
            plugin->stop_processing (plugin);
        });
    instance.deactivate();
    return output;
}
} // namespace ClapTest
