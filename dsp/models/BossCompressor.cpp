/*
 * Hooks that the ModelSkeleton base reaches as a friend. They pass the oversampled rate to every
 * RC section and to the detector, clear and re-initialise them, and drive a warm-up. The warm-up
 * runs the silent circuit, in slices, until it settles, then captures that state as a snapshot.
 * Each later clear restores the snapshot instead of zeros.
 */
#include "dsp/models/BossCompressor.h"

#include "dsp/models/CompressionTaper.h"

#include <cmath>

BossCompressor::BossCompressor()
{
    name = "BossCompressor";
    initialiseModel();
}

int BossCompressor::warmupStepsForRate (float oversampledRate)
{
    // Example: 176.4 kHz needs ceil (6000 x 2) = 12000 steps and 96 kHz needs 6531, while 44.1 kHz
    // would give 3000 and is raised to 6000.
    const auto sameTime = (int)std::ceil (minimumWarmupSteps * (double)oversampledRate / warmupReferenceRate);
    return std::max (minimumWarmupSteps, sameTime);
}

void BossCompressor::setCircuitSampleRate (float oversampledRate)
{
    blocking.setSampleRate (oversampledRate);
    preVcaFilter.setSampleRate (oversampledRate);
    smoothing.setSampleRate (oversampledRate);
    detector.setSampleRate (oversampledRate);
    outputFilter.setSampleRate (oversampledRate);
    warmupSteps = warmupStepsForRate (oversampledRate);
}

void BossCompressor::clearCircuitState()
{
    blocking.clearState();
    preVcaFilter.clearState();
    smoothing.clearState();
    detector.clearState();
    outputFilter.clearState();
    // The VCA currents return to the warm-up's values, or to the quiescent current before any
    // warm-up has run.
    vcaCurrent[0] = warmupVcaCurrent[0];
    vcaCurrent[1] = warmupVcaCurrent[1];
}

void BossCompressor::initCircuitCoefficients()
{
    blocking.initCoefficients();
    preVcaFilter.initCoefficients();
    smoothing.initCoefficients();
    detector.initCoefficients();
    outputFilter.initCoefficients();
    // Restarts the warm-up count, so the next settleCircuit calls run it again at the present
    // rate.
    warmupCounter = 0;
}

void BossCompressor::updateCircuit()
{
    blocking.setCutoff (blockingHz);
    smoothing.setCutoff ((float)(1.0 / (2.0 * juce::MathConstants<double>::pi * smoothingOhms * smoothingFarads)));
    outputFilter.setCutoff (outputBlockingHz);
    preVcaFilter.update();
    detector.setRelease (releaseValue);
    detector.setSustain (compressionTaper (sustainValue));
    detector.update();
}

int BossCompressor::settleCircuit (int maxSteps)
{
    // The silent circuit settles from the last snapshot at the present rate; the result is the new
    // snapshot. The steps are the same however they are sliced.
    const int steps = std::min (maxSteps, std::max (warmupSteps - warmupCounter, 0));
    for (int i = 0; i < steps; ++i)
    {
        double left = 0.0, right = 0.0;
        // Unlinked and with zero input, so the circuit only decays toward its resting state.
        stepStereo<false> (left, right);
    }
    warmupCounter += steps;
    if (warmupCounter == warmupSteps)
    {
        captureWarmupSnapshot();
        // Moving past warmupSteps keeps later calls from capturing again; e.g. with 6000 steps and
        // slices of 4096, the first call returns 1904, the second captures and returns 0, and
        // later ones step nothing.
        warmupCounter = warmupSteps + 1;
        ++warmupsRun;
    }
    return std::max (warmupSteps - warmupCounter, 0);
}

void BossCompressor::captureWarmupSnapshot()
{
    blocking.captureState();
    smoothing.captureState();
    outputFilter.captureState();
    preVcaFilter.captureSnapshot();
    detector.captureSnapshot();
    warmupVcaCurrent[0] = vcaCurrent[0];
    warmupVcaCurrent[1] = vcaCurrent[1];
}

void BossCompressor::setCircuitParameter (int slot, float value)
{
    // The first circuit slot is release and the other is sustain, matching circuitParameterName;
    // sustain reaches the detector through the compression taper.
    if (slot == ModelSlot::circuitFirst)
    {
        releaseValue = value;
        detector.setRelease (value);
    }
    else
    {
        sustainValue = value;
        detector.setSustain (compressionTaper (value));
    }
}

void BossCompressor::circuitParameterChanged (int slot)
{
    // The detector applies a new release at once but restarts its ramp toward a new sustain
    // resistance.
    if (slot == ModelSlot::circuitFirst)
        detector.releaseChanged();
    else
        detector.sustainChanged();
}
