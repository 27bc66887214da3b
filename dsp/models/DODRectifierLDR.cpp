/*
 * Sets up the lamp detector's coefficients: the lamp-driver table at the rate it is given, the 15
 * Hz blocking and 100 Hz smoothing one-poles, and the attack and release follow coefficients.
 * setFollow weights each coefficient by smoothingB0, so the smoothing pole must be set before it
 * runs.
 */
#include "dsp/models/DODRectifierLDR.h"

#include "dsp/OnePole.h"

namespace
{
// Each coefficient covers 63.2 % of a step in its time.
double followCoefficient (double rate, double milliseconds) { return std::exp (std::log (0.368) / (rate * milliseconds * 0.001)); }
} // namespace

DODRectifierLDR::DODRectifierLDR()
{
    DODRectifierLDR::clearState();
    DODRectifierLDR::initCoefficients();
}

void DODRectifierLDR::setSampleRate (float rate)
{
    sampleRate = rate;
    lamp.setSampleRate (rate);
    // With exponent 0 the table runs at the rate given, which the model has already doubled.
    lamp.setTable ("TABBD", false);
    lamp.setOversamplingExponent (0);
    lamp.update();
    lamp.swapTable();
}

void DODRectifierLDR::clearState()
{
    // The smoothing's memory starts dark, like the resistances it smooths, so a cleared detector holds its value.
    for (auto& channel : channels)
        channel = {};
}

void DODRectifierLDR::initCoefficients()
{
    blockingB0 = smoothingB0 = 1.0;
    blockingA1 = smoothingA1 = 0.0;
    blockingPass = 0.0;
    // The attack keeps its coefficient, and its weights are recomputed for smoothingB0 = 1.
    setFollow (attack, attack.coefficient);
    setFollow (release, std::exp (std::log (0.368) / ((double)sampleRate * 800.0 * 0.001)));
}

void DODRectifierLDR::update()
{
    const double blockingPole = OnePole::poleForCutoff (15.0f, sampleRate);
    blockingA1 = -blockingPole;
    blockingB0 = 1.0 - blockingPole;
    // This equals the pole, the (1 - b0) factor of the high-pass in step.
    blockingPass = 1.0 - blockingB0;
    const double smoothingPole = OnePole::poleForCutoff (100.0f, sampleRate);
    smoothingA1 = -smoothingPole;
    smoothingB0 = 1.0 - smoothingPole;
    // At 88.2 kHz: exp (ln 0.368 / 308.7) ≈ 0.99677.
    setFollow (attack, followCoefficient ((double)sampleRate, 3.5));
    updateRelease();
}

void DODRectifierLDR::updateRelease()
{
    // Ranges from 100 ms at 0 to 1500 ms at 1; the default 0.2 gives 380 ms.
    const float releaseMilliseconds = releaseValue * 1400.0f;
    setFollow (release, std::exp (std::log (0.368) / (((double)releaseMilliseconds + 100.0) * (double)sampleRate * 0.001)));
}
