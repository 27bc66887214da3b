/*
 * Measures the processor's static curve and step response with synthetic 1 kHz sines. Each
 * measurement builds a stereo sine under a level envelope, runs it in place through a fresh
 * processor set to one type value and the Settings, and reads levels as sine peaks in dBFS derived
 * from RMS. measureCurve raises the input 1 dB per step from -60 to 0 dBFS and reports the settled
 * output and its drift. measureStep jumps from a quiet level to a loud one and back, and times
 * attack and release from the gain reduction measured against the quiet level. measureAll runs the
 * type values 0, 0.5 and 1.
 */
#include "tools/render/SoundMeasure.h"

#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace SoundMeasure
{
namespace
{
constexpr double sineHz = 1000.0;
constexpr int blockSize = 512;

// Curve: 1 dB steps, each held long enough for the detector to settle, measured over the last
// 100 periods and compared with the 100 before.
constexpr float curveFromDb = -60.0f;
constexpr float curveToDb = 0.0f;
constexpr double holdSeconds = 0.5;
constexpr double windowSeconds = 0.1;
constexpr double curvePrerollSeconds = 1.0;
constexpr double stepPrerollSeconds = 1.5;

// Rounds to the nearest sample rather than truncating.
int samplesFor (double seconds) { return (int)std::lround (seconds * sampleRate); }

// A 1 kHz sine on both channels with the peak level (dBFS) that levelAt gives for each sample.
juce::AudioBuffer<float> sine (int numSamples, const std::function<float (int)>& levelAt)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * sineHz * i / sampleRate;
        const auto x = (float)(juce::Decibels::decibelsToGain ((double)levelAt (i), -200.0) * std::sin (phase));
        buffer.setSample (0, i, x);
        buffer.setSample (1, i, x);
    }
    return buffer;
}

void process (float typeValue, const Settings& settings, juce::AudioBuffer<float>& audio)
{
    // A fresh processor on each call keeps detector state from one measurement out of the next.
    VantrelTR8140AudioProcessor processor;
    processor.setBusesLayout ({ { juce::AudioChannelSet::stereo() }, { juce::AudioChannelSet::stereo() } });
    processor.setParameter (ParameterTable::onBypass, settings.bypass ? 0.0f : 1.0f);
    processor.setParameter (ParameterTable::compressorType, typeValue);
    processor.setParameter (ParameterTable::linkOn, settings.link ? 1.0f : 0.0f);
    processor.setParameter (ParameterTable::compressor, settings.compressor);
    processor.setParameter (ParameterTable::release, settings.release);
    processor.setParameter (ParameterTable::level, settings.level);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        // Each block wraps audio's own memory at offset start, so processing happens in place; the
        // last block may be shorter.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, std::min (blockSize, audio.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
    processor.releaseResources();
}

// Both channels' RMS as the peak of a sine with that RMS, in dBFS.
float sinePeakDb (const juce::AudioBuffer<float>& audio, int start, int numSamples)
{
    double sum = 0.0;
    for (int c = 0; c < 2; ++c)
    {
        const auto* x = audio.getReadPointer (c, start);
        for (int i = 0; i < numSamples; ++i)
            sum += (double)x[i] * x[i];
    }
    // A sine with peak A has a mean square of A²/2, so doubling the mean square gives A², and
    // 10·log10 of that equals 20·log10 A. The 1e-20 floor reads silence as -200 dB.
    const double meanSquare = sum / (2.0 * numSamples);
    return (float)(10.0 * std::log10 (std::max (2.0 * meanSquare, 1e-20)));
}

std::vector<CurvePoint> measureCurve (float typeValue, const Settings& settings)
{
    const int preroll = samplesFor (curvePrerollSeconds);
    const int hold = samplesFor (holdSeconds);
    const int window = samplesFor (windowSeconds);
    // From -60 to 0 inclusive gives 61 steps.
    const int steps = (int)(curveToDb - curveFromDb) + 1;

    // During preroll, (i - preroll) / hold is negative and clamps to 0, so the input holds at -60
    // dB. After that, integer division gives the step: i = preroll + 1.2·hold is step 1, which is
    // -59 dB.
    auto audio = sine (preroll + steps * hold, [&] (int i) { return curveFromDb + (float)std::max (0, (i - preroll) / hold); });
    process (typeValue, settings, audio);

    std::vector<CurvePoint> curve;
    for (int step = 0; step < steps; ++step)
    {
        // Each step is read at the end of its hold. A drift near 0 (last minus before) shows the
        // detector has settled.
        const int end = preroll + (step + 1) * hold;
        const auto last = sinePeakDb (audio, end - window, window);
        const auto before = sinePeakDb (audio, end - 2 * window, window);
        curve.push_back ({ curveFromDb + (float)step, last, last - before });
    }
    return curve;
}

StepResponse measureStep (float typeValue, const Settings& settings)
{
    StepResponse response;
    const int preroll = samplesFor (stepPrerollSeconds);
    // Sample positions count from the start of the buffer, including preroll, while frames count
    // from preroll onward.
    const int stepAt = preroll + samplesFor (StepResponse::stepSeconds);
    const int stepEnd = stepAt + samplesFor (StepResponse::loudSeconds);
    const int total = preroll + samplesFor (StepResponse::lengthSeconds);

    auto levelAt = [&] (int i) { return i >= stepAt && i < stepEnd ? StepResponse::loudDb : StepResponse::quietDb; };
    const auto input = sine (total, levelAt);
    auto audio = input;
    process (typeValue, settings, audio);

    // One frame is exactly one period of the sine, so a steady sine reads the same in every frame.
    const int frame = samplesFor (StepResponse::frameSeconds);
    // Frame 0 begins at preroll, so frameAt(seconds) converts a time measured from there.
    for (int start = preroll; start + frame <= total; start += frame)
    {
        response.inputDb.push_back (sinePeakDb (input, start, frame));
        response.outputDb.push_back (sinePeakDb (audio, start, frame));
    }

    const auto frames = response.inputDb.size();
    // A silent output returns with no gain reduction and no timings.
    response.silent = *std::max_element (response.outputDb.begin(), response.outputDb.end()) < -150.0f;
    if (response.silent)
        return response;
    const auto frameAt = [] (double seconds) { return (size_t)std::lround (seconds / StepResponse::frameSeconds); };
    const auto firstLoud = frameAt (StepResponse::stepSeconds);
    const auto firstQuietAgain = frameAt (StepResponse::stepSeconds + StepResponse::loudSeconds);

    // The settled gain is the mean of output minus input over the quiet frames before the step.
    // Gain reduction is measured against it, so the quiet level reads 0 dB.
    double settledGain = 0.0;
    for (size_t i = 0; i < firstLoud; ++i)
        settledGain += response.outputDb[i] - response.inputDb[i];
    settledGain /= (double)firstLoud;
    for (size_t i = 0; i < frames; ++i)
        response.gainReductionDb.push_back ((float)(response.outputDb[i] - response.inputDb[i] - settledGain));

    // The mean over the last 0.05 s of the loud part is taken as the full reduction that the
    // timings are measured against.
    const auto tail = frameAt (0.05);
    double reductionAtEnd = 0.0;
    for (size_t i = firstQuietAgain - tail; i < firstQuietAgain; ++i)
        reductionAtEnd += response.gainReductionDb[i];
    reductionAtEnd /= (double)tail;

    // Under half a decibel is too little to time.
    if (reductionAtEnd > -0.5)
        return response;
    // Attack is the first frame that reaches 63 % of the full reduction, counted including that
    // frame; the loop stops once attackSeconds turns non-negative.
    for (size_t i = firstLoud; i < firstQuietAgain && response.attackSeconds < 0.0; ++i)
        if (response.gainReductionDb[i] <= 0.63 * reductionAtEnd)
            response.attackSeconds = (double)(i + 1 - firstLoud) * StepResponse::frameSeconds;
    // Filters in the signal path carry the loud level on for a moment after the step down, which lifts
    // the gain briefly; the release ends only where the gain stays recovered.
    size_t lastReduced = firstQuietAgain;
    // A frame counts as still reduced while it is below 37 % of the full reduction. For example,
    // with -6 dB at the end, any frame under -2.22 dB counts. lastReduced marks the frame after
    // the last such frame.
    for (size_t i = firstQuietAgain; i < frames; ++i)
        if (response.gainReductionDb[i] < 0.37 * reductionAtEnd)
            lastReduced = i + 1;
    // If the reduction lasts into the final frame, no release time is set.
    if (lastReduced < frames)
        response.releaseSeconds = (double)(lastReduced + 1 - firstQuietAgain) * StepResponse::frameSeconds;
    return response;
}
} // namespace

TypeResponse measure (float typeValue, const Settings& settings)
{
    TypeResponse response;
    response.modelIndex = ParameterTable::modelIndexForType (typeValue);
    response.curve = measureCurve (typeValue, settings);
    response.step = measureStep (typeValue, settings);
    return response;
}

std::vector<TypeResponse> measureAll (const Settings& settings)
{
    std::vector<TypeResponse> all;
    for (const float type : { 0.0f, 0.5f, 1.0f })
        all.push_back (measure (type, settings));
    return all;
}

// Model index maps to type value by halving, so 0, 1 and 2 give 0, 0.5 and 1.0, the values
// measureAll uses.
const char* typeName (int modelIndex) { return ParameterTable::typeText (modelIndex * 0.5f); }
} // namespace SoundMeasure
