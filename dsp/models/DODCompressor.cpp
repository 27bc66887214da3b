/*
 * Connects the Opto model's two gain stages, lamp detector and DC-blocking output filter to the
 * skeleton's hooks. Rate, state and coefficient calls go to every component at the oversampled
 * rate. A parameter's value is only stored when it is set, and it takes effect through the change
 * call that follows. updateCircuit applies everything at once.
 */
#include "dsp/models/DODCompressor.h"

#include "dsp/models/CompressionTaper.h"

DODCompressor::DODCompressor()
{
    name = "DODCompressor";
    initialiseModel();
}

// Through the shared taper, 0.5 maps to 0.70001, which gives (1 - 0.70001) × 500000 + 22000 ≈ 172
// kOhm.
float DODCompressor::compOhmsForValue (float value) { return (1.0f - compressionTaper (value)) * 500000.0f + 22000.0f; }

void DODCompressor::setCircuitSampleRate (float oversampledRate)
{
    for (auto& stage : gainStages)
        stage.setSampleRate (oversampledRate);
    detector.setSampleRate (oversampledRate);
    outputFilter.setSampleRate (oversampledRate);
}

void DODCompressor::clearCircuitState()
{
    for (auto& stage : gainStages)
        stage.clearState();
    detector.clearState();
    outputFilter.clearState();
    // This matches the detector's cleared channels, so the first sample after a clear sees the
    // lamp dark.
    controlOhms[0] = controlOhms[1] = DODRectifierLDR::darkOhms;
}

void DODCompressor::initCircuitCoefficients()
{
    for (auto& stage : gainStages)
        stage.initCoefficients();
    detector.initCoefficients();
    outputFilter.initCoefficients();
}

void DODCompressor::updateCircuit()
{
    for (auto& stage : gainStages)
    {
        stage.setCompTarget (compOhmsForValue (compValue));
        // updateAll sets the resistance outright instead of gliding to it.
        stage.jumpToCompTarget();
    }
    detector.setRelease (releaseValue);
    detector.update();
    // 1 / (2π × 5 kOhm × 1 µF) ≈ 31.83 Hz.
    outputFilter.setCutoff ((float)(1.0 / (2.0 * juce::MathConstants<double>::pi * outputOhms * outputFarads)));
}

void DODCompressor::setCircuitParameter (int slot, float value)
{
    if (slot == ModelSlot::circuitFirst)
    {
        compValue = value;
        for (auto& stage : gainStages)
            stage.setCompTarget (compOhmsForValue (value));
    }
    else
    {
        // Any slot other than the first lands here. The release coefficient waits for
        // circuitParameterChanged.
        releaseValue = value;
        detector.setRelease (value);
    }
}

void DODCompressor::circuitParameterChanged (int slot)
{
    if (slot == ModelSlot::circuitFirst)
    {
        for (auto& stage : gainStages)
            stage.update();
    }
    else
    {
        detector.updateRelease();
    }
}
