/*
 * Declares the Opto model on the shared skeleton. On each oversampled sample, each channel's gain
 * stage filters the input using the control resistance from the previous sample. The detector then
 * turns the clamped output into the next resistance, and a one-pole high-pass removes DC before
 * output. The link flag, read at block start, makes both channels share the lower resistance. Comp
 * and release values are kept here so that updateCircuit can apply them again.
 */
#pragma once

#include "dsp/OnePoleHighpass.h"
#include "dsp/models/DODGainStageMK3.h"
#include "dsp/models/DODRectifierLDR.h"
#include "dsp/models/ModelSkeleton.h"

#include <algorithm>

// "Opto": an optical feedback compressor. The lamp's resistance sets the gain stage's treble gain on the
// next oversampled sample.
class DODCompressor : public ModelSkeleton<DODCompressor>
{
public:
    DODCompressor();

    // Left empty, because the circuit's coefficients are set through updateCircuit.
    void update() override { }

    // The output's DC block: 5 kOhm into 1 uF, 31.830988 Hz.
    static constexpr double outputOhms = 5000.0;
    static constexpr double outputFarads = 1e-6;

    // Comp slot mapping: 522 kOhm at 0 down to 22 kOhm at 1.
    static float compOhmsForValue (float value);

    double getControlOhms (int channel) const { return controlOhms[channel]; }
    const DODGainStageMK3& getGainStage (int channel) const { return gainStages[channel]; }
    const DODRectifierLDR& getDetector() const { return detector; }

private:
    friend class ModelSkeleton<DODCompressor>;

    void setCircuitSampleRate (float oversampledRate);
    void clearCircuitState();
    void initCircuitCoefficients();
    void updateCircuit();
    void setCircuitParameter (int slot, float value);
    void circuitParameterChanged (int slot);
    const char* circuitParameterName (int slot) const { return slot == ModelSlot::circuitFirst ? "Comp" : "Release"; }

    void processCircuitStereo (double& left, double& right)
    {
        // The clamp bounds each stage's output to ±5 before the detector and the filter see it.
        left = std::clamp (gainStages[0].process (left, controlOhms[0]), -5.0, 5.0);
        right = std::clamp (gainStages[1].process (right, controlOhms[1]), -5.0, 5.0);

        double leftOhms = left, rightOhms = right;
        detector.processStereo (leftOhms, rightOhms);
        // A lower resistance means a brighter lamp, so the louder channel sets both gains.
        if (blockLinked)
            leftOhms = rightOhms = std::min (leftOhms, rightOhms);
        controlOhms[0] = leftOhms;
        controlOhms[1] = rightOhms;

        // The detector reads the signal before the DC block; only the output is filtered.
        outputFilter.processStereo (left, right);
    }

    // Mono uses channel 0 only, and the link has no effect here.
    void processCircuitMono (double& sample)
    {
        sample = std::clamp (gainStages[0].process (sample, controlOhms[0]), -5.0, 5.0);
        double ohms = sample;
        detector.processMono (ohms);
        controlOhms[0] = ohms;
        outputFilter.processMono (sample);
    }

    float outputSample (double y, float level) const { return ((float)y * level) * 0.8f; }

    DODGainStageMK3 gainStages[2];
    DODRectifierLDR detector;
    // Starts dark, like clearCircuitState.
    double controlOhms[2] = { DODRectifierLDR::darkOhms, DODRectifierLDR::darkOhms };
    OnePoleHighpass outputFilter;
    float compValue = 0.2f;
    float releaseValue = 0.2f;
};
