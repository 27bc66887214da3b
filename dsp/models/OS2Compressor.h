#pragma once

#include "dsp/OnePoleHighpass.h"
#include "dsp/models/ModelSkeleton.h"
#include "dsp/models/OS2FullRectifier.h"
#include "dsp/models/OS2GainStage.h"

#include <algorithm>

// "FET": feedback compressor. The input meets a divider of 82 kohm and a FET; a gain stage
// amplifies, its output is clipped to the +-9 V rails, rectified onto a capacitor whose voltage
// sets the FET resistance for the next oversampled step, and leaves through a 3.4 Hz high-pass.
class OS2Compressor final : public ModelSkeleton<OS2Compressor>
{
public:
    OS2Compressor();

    static constexpr double seriesOhms = 82000.0;
    static constexpr double railVolts = 9.0;
    static constexpr double startFetOhms = 2500.0;
    static constexpr double startShare = OS2FullRectifier::fullyOnOhms / startFetOhms;

    double getFetResistanceOhms (int channel) const { return OS2FullRectifier::fullyOnOhms / share[channel]; }
    const OS2GainStage& getGainStage() const { return gainStage; }
    const OS2FullRectifier& getRectifier() const { return rectifier; }

private:
    friend class ModelSkeleton<OS2Compressor>;

    void setCircuitSampleRate (float oversampledRate);
    void clearCircuitState();
    void initCircuitCoefficients();
    void updateCircuit();
    void setCircuitParameter (int slot, float value);
    void circuitParameterChanged (int slot);
    const char* circuitParameterName (int slot) const { return slot == ModelSlot::circuitFirst ? "Comp" : "Release"; }

    // The divider R x / (R + 82000) with R = 324 / o^2 is 324 x / (324 + 82000 o^2): one division
    // on the feedback path instead of three. The smaller resistance is the larger o^2.
    void processCircuitStereo (double& left, double& right)
    {
        left = left * dividerGain (share[0]);
        right = right * dividerGain (share[1]);
        gainStage.processStereo (left, right);
        left = std::clamp (left, -railVolts, railVolts);
        right = std::clamp (right, -railVolts, railVolts);
        double capacitorLeft = left, capacitorRight = right;
        rectifier.solveStereo (capacitorLeft, capacitorRight);
        share[0] = OS2FullRectifier::conductanceShare (capacitorLeft);
        share[1] = OS2FullRectifier::conductanceShare (capacitorRight);
        if (blockLinked)
            share[0] = share[1] = std::max (share[0], share[1]);
        outputHighpass.processStereo (left, right);
    }

    void processCircuitMono (double& x)
    {
        x = x * dividerGain (share[0]);
        gainStage.processMono (x);
        x = std::clamp (x, -railVolts, railVolts);
        share[0] = OS2FullRectifier::conductanceShare (rectifier.solveMono (x));
        outputHighpass.processMono (x);
    }

    static double dividerGain (double conductanceShare)
    {
        return OS2FullRectifier::fullyOnOhms / (OS2FullRectifier::fullyOnOhms + seriesOhms * conductanceShare);
    }

    float outputSample (double y, float level) const { return (float)y * level * 1.5f; }

    OS2GainStage gainStage;
    OS2FullRectifier rectifier;
    OnePoleHighpass outputHighpass;
    float compValue = 0.0f;
    float releaseValue = 0.0f;
    // o^2 of each channel's FET; 324 / 2500 at the start.
    double share[2] { startShare, startShare };
};
