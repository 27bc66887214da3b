#include "tools/render/DemoPhrase.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace DemoPhrase
{
namespace
{
// Its own noise source, so the phrase is the same with every standard library.
class Noise
{
public:
    double next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (double)(state >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

private:
    unsigned long long state = 0x5eed1234abcdull;
};

struct Note
{
    double startSeconds;
    int midiNote;
    double velocity; // 0 to 1: loudness and brightness of the pick
    double ringSeconds; // until the string is damped
    double decaySeconds; // time to fall by 60 dB while ringing
    int string; // 0 (low E) to 5 (high E): pan position
};

double hzFor (int midiNote) { return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0); }

// Karplus-Strong string with a two-point loop average, an all-pass for the fractional part of the
// period, and an excitation shaped by pick hardness and pick position.
void pluck (const Note& note, double sampleRate, Noise& noise, juce::AudioBuffer<float>& out)
{
    const double period = sampleRate / hzFor (note.midiNote);
    // The averaging filter adds half a sample of delay; the all-pass takes the fraction.
    const int length = std::max (2, (int)std::floor (period - 0.5 - 0.1));
    const double fraction = period - 0.5 - length;
    const double allpass = (1.0 - fraction) / (1.0 + fraction);

    std::vector<double> line ((size_t)length);
    // Soft picks are darker: a one-pole low-pass on the noise burst, opened by velocity.
    const double brightness = 0.15 + 0.8 * note.velocity;
    double low = 0.0;
    for (auto& x : line)
    {
        low += brightness * (noise.next() - low);
        x = low;
    }
    // Picking a fifth of the way along the string cancels the harmonics with a node there.
    const int pickOffset = std::max (1, (int)std::lround (length * 0.2));
    std::vector<double> excitation (line);
    for (int i = 0; i < length; ++i)
        excitation[(size_t)i] -= line[(size_t)((i + length - pickOffset) % length)];
    double peak = 0.0;
    for (auto x : excitation)
        peak = std::max (peak, std::abs (x));
    const double amplitude = 0.05 + 0.95 * note.velocity * note.velocity;
    for (int i = 0; i < length; ++i)
        line[(size_t)i] = excitation[(size_t)i] * amplitude / std::max (peak, 1e-9);

    const double loopGain = std::pow (10.0, -3.0 / (note.decaySeconds * hzFor (note.midiNote)));
    const double pan = 0.2 + 0.12 * note.string;
    const double leftGain = std::cos (pan * juce::MathConstants<double>::halfPi);
    const double rightGain = std::sin (pan * juce::MathConstants<double>::halfPi);

    const int start = (int)std::lround (note.startSeconds * sampleRate);
    const int ring = (int)std::lround (note.ringSeconds * sampleRate);
    const int damp = (int)std::lround (0.02 * sampleRate);
    const int end = std::min (out.getNumSamples(), start + ring + damp);
    auto* left = out.getWritePointer (0);
    auto* right = out.getWritePointer (1);

    double previous = 0.0, allpassIn = 0.0, allpassOut = 0.0;
    for (int i = start, k = 0; i < end; ++i, k = (k + 1) % length)
    {
        const double x = line[(size_t)k];
        const double averaged = 0.5 * (x + previous) * loopGain;
        previous = x;
        allpassOut = allpass * (averaged - allpassOut) + allpassIn;
        allpassIn = averaged;
        line[(size_t)k] = allpassOut;

        const double fade = i < start + ring ? 1.0 : 1.0 - (double)(i - start - ring) / damp;
        left[i] += (float)(x * fade * leftGain);
        right[i] += (float)(x * fade * rightGain);
    }
}

// A chord strummed from one side to the other, a few milliseconds per string.
void strum (std::vector<Note>& notes, double at, std::initializer_list<int> chord, double velocity, double ring, bool down)
{
    const std::vector<int> pitches (chord);
    const int count = (int)pitches.size();
    for (int i = 0; i < count; ++i)
    {
        const int index = down ? i : count - 1 - i;
        const double accent = down ? 1.0 - 0.04 * i : 0.85;
        notes.push_back ({ at + 0.012 * i, pitches[(size_t)index], velocity * accent, ring - 0.012 * i, 2.5, 6 - count + index });
    }
}

std::vector<Note> score()
{
    std::vector<Note> notes;
    // Fingerpicked A minor, soft, each string left to ring.
    const int arpeggio[] = { 45, 52, 57, 60, 64, 60, 57, 52 };
    for (int i = 0; i < 8; ++i)
        notes.push_back ({ 0.05 + 0.3 * i, arpeggio[i], 0.3 + 0.08 * (i % 4 == 0), 2.6 - 0.3 * i, 3.0, i % 4 + 1 });

    // Hard strums: C, G, A minor, then a short choked E.
    strum (notes, 2.6, { 48, 52, 55, 60, 64 }, 0.95, 0.55, true);
    strum (notes, 3.2, { 48, 52, 55, 60, 64 }, 0.75, 0.25, false);
    strum (notes, 3.5, { 43, 47, 50, 55, 59, 67 }, 0.95, 0.55, true);
    strum (notes, 4.1, { 45, 52, 57, 60, 64 }, 1.0, 0.55, true);
    strum (notes, 4.7, { 40, 47, 52, 56, 59, 64 }, 0.9, 0.12, true);

    // A single-note line with alternating accents.
    const int line[] = { 64, 67, 69, 71, 69, 67 };
    for (int i = 0; i < 6; ++i)
        notes.push_back ({ 5.0 + 0.2 * i, line[i], i % 2 == 0 ? 0.85 : 0.45, 0.19, 1.5, 4 });

    // One hard-picked note, left to decay to the end.
    notes.push_back ({ 6.3, 69, 0.9, 3.2, 9.0, 4 });
    return notes;
}
} // namespace

juce::AudioBuffer<float> generate (double sampleRate)
{
    juce::AudioBuffer<float> out (2, (int)std::lround (lengthSeconds * sampleRate));
    out.clear();
    Noise noise;
    for (const auto& note : score())
        pluck (note, sampleRate, noise, out);

    const float peak = std::max (out.getMagnitude (0, 0, out.getNumSamples()), 1e-9f);
    out.applyGain (juce::Decibels::decibelsToGain ((float) referencePeakDbfs) / peak);
    return out;
}
} // namespace DemoPhrase
