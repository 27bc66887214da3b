/*
 * Builds two channels of plucked notes from a seeded generator, so the same seed, rate and length
 * always give the same signal. The constructor steps through time in note groups. Each group adds
 * one to three voices through pluck, which mixes a decaying delay line into both channels.
 */
#pragma once

#include <cmath>
#include <random>
#include <vector>

// Plucked-string notes (Karplus-Strong) with changing loudness, chords and rests: a stand-in for
// guitar music that exercises the compressors' attack, release and silence paths.
struct MusicLikeSignal
{
    std::vector<float> left, right;

    MusicLikeSignal (double sampleRate, int numSamples, unsigned seed = 7) :
        left ((size_t)numSamples, 0.0f), right ((size_t)numSamples, 0.0f)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<double> unit (0.0, 1.0);
        int start = 0;
        while (start < numSamples)
        {
            // unit returns values below 1, so this gives 1, 2 or 3 voices.
            const int voices = 1 + (int)(unit (random) * 3.0);
            // Multiplying two uniforms skews loudness toward quiet, and one group in five gets an
            // extra 0.1. The range is 0.05 up to just under 1.0.
            const double loudness = 0.05 + 0.85 * unit (random) * unit (random) + (unit (random) < 0.2 ? 0.1 : 0.0);
            // Groups last 0.15 to 0.75 s. Each note rings for twice that, clipped to numSamples,
            // so consecutive groups overlap.
            const int length = (int)(sampleRate * (0.15 + 0.6 * unit (random)));
            for (int v = 0; v < voices; ++v)
            {
                // Pitches are whole semitones 0 to 29 above 82 Hz.
                const double hz = 82.0 * std::pow (2.0, std::floor (unit (random) * 30.0) / 12.0);
                const double pan = unit (random);
                // Loudness is split between the voices so that chords are not louder than single
                // notes.
                pluck (random, hz, sampleRate, loudness / voices, pan, start, std::min (numSamples, start + length * 2));
            }
            start += length;
            // A group is followed by a rest of up to half a second 15% of the time.
            if (unit (random) < 0.15)
                start += (int)(sampleRate * 0.5 * unit (random));
        }
    }

private:
    void pluck (std::mt19937& random, double hz, double sampleRate, double amplitude, double pan, int from, int to)
    {
        // The delay-line length in samples sets the pitch, with a minimum of 2. For example, 48000
        // / 82 gives 585.
        const int period = std::max (2, (int)std::lround (sampleRate / hz));
        std::uniform_real_distribution<double> noise (-1.0, 1.0);
        std::vector<double> line ((size_t)period);
        for (auto& x : line)
            x = noise (random) * amplitude;
        // Equal-power pan: the squares of the two gains always sum to 1.
        const double leftGain = std::sqrt (1.0 - pan), rightGain = std::sqrt (pan);
        for (int i = from, k = 0; i < to; ++i, k = (k + 1) % period)
        {
            const double y = line[(size_t)k];
            // Averaging each entry with its neighbour dulls the tone, and the 0.996 factor makes
            // each pass round the line quieter, so the note decays.
            line[(size_t)k] = 0.996 * 0.5 * (y + line[(size_t)((k + 1) % period)]);
            left[(size_t)i] += (float)(y * leftGain);
            right[(size_t)i] += (float)(y * rightGain);
        }
    }
};
