/*
 * Measures integrated loudness and true peak of a buffer with libebur128. The samples are copied
 * into one interleaved float vector and fed in a single call; then the global loudness and the
 * highest true peak across channels are read out. If the library state cannot be created, both
 * fields stay at -HUGE_VAL.
 */
#pragma once

// EBU R128 programme loudness (LUFS) and true peak (dBTP) of a stereo buffer, by libebur128.
#include <juce_audio_basics/juce_audio_basics.h>

#include <ebur128.h>

#include <cmath>
#include <vector>

struct Loudness
{
    double integratedLufs = -HUGE_VAL;
    double truePeakDbtp = -HUGE_VAL;

    static Loudness of (const juce::AudioBuffer<float>& audio, double sampleRate)
    {
        Loudness result;
        const auto channels = (unsigned) audio.getNumChannels();
        auto* state = ebur128_init (channels, (unsigned long) sampleRate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
        if (state == nullptr)
            return result;
        // Frame i, channel c lands at i·channels + c, which is the interleaved layout the library
        // reads.
        std::vector<float> interleaved ((size_t) audio.getNumSamples() * channels);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            for (unsigned c = 0; c < channels; ++c)
                interleaved[(size_t) i * channels + c] = audio.getSample ((int) c, i);
        ebur128_add_frames_float (state, interleaved.data(), (size_t) audio.getNumSamples());
        ebur128_loudness_global (state, &result.integratedLufs);
        double peak = 0.0;
        for (unsigned c = 0; c < channels; ++c)
        {
            double channelPeak = 0.0;
            ebur128_true_peak (state, c, &channelPeak);
            peak = std::max (peak, channelPeak);
        }
        // A zero peak stays at minus infinity instead of taking log10(0). A linear peak of 0.5
        // gives about -6.02 dBTP.
        result.truePeakDbtp = peak > 0.0 ? 20.0 * std::log10 (peak) : -HUGE_VAL;
        ebur128_destroy (&state);
        return result;
    }
};
