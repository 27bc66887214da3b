#pragma once

#include <vector>

// How the compressor treats level, measured through the plug-in's processor with steady 1 kHz sines
// at 48 kHz on both channels: a settled input-output curve, and the envelopes around a level step.
namespace SoundMeasure
{
constexpr double sampleRate = 48000.0;

struct Settings
{
    // Normalised values, as the host parameters take them.
    float compressor = 0.2f;
    float release = 0.5f;
    float level = 0.5f;
    bool link = false;
    bool bypass = false;
};

struct CurvePoint
{
    float inputDb; // sine peak in dBFS
    float outputDb; // output RMS as the peak of a sine with that RMS, in dBFS
    float driftDb; // change over the last two measuring windows: near 0 when settled
};

// Input steps from quietDb to loudDb at stepSeconds and back at stepSeconds + loudSeconds.
struct StepResponse
{
    static constexpr double frameSeconds = 0.002;
    static constexpr double stepSeconds = 0.25;
    static constexpr double loudSeconds = 1.0;
    static constexpr double lengthSeconds = 4.0;
    static constexpr float quietDb = -36.0f;
    static constexpr float loudDb = -6.0f;

    // One value per frame, in dB: input and output envelopes as sine peaks, and the gain relative to the
    // settled gain before the step (0 or less while the compressor reduces).
    std::vector<float> inputDb, outputDb, gainReductionDb;

    // Times for the gain reduction to reach 63 % of its value at the end of the loud part, and to
    // recover 63 % of it for good after the step down. Negative when it does not happen within the record.
    double attackSeconds = -1.0;
    double releaseSeconds = -1.0;
    bool silent = false; // no output at all, as with the level at 0: nothing to time
};

struct TypeResponse
{
    int modelIndex = 0;
    std::vector<CurvePoint> curve;
    StepResponse step;
};

// typeValue as the type parameter takes it: 0 "VCA", 0.5 "FET", 1 "Opto".
TypeResponse measure (float typeValue, const Settings& settings);

// The three types in model order.
std::vector<TypeResponse> measureAll (const Settings& settings);

const char* typeName (int modelIndex);
} // namespace SoundMeasure
