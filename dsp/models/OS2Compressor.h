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
        using Lanes = OS2FullRectifier::Lanes;
        const Lanes x = clampToRails (gainStage.processLanes (Lanes { left, right } * dividerGain (share)));
        const Lanes nextShare = OS2FullRectifier::conductanceShare (rectifier.solveStereo (x));
        if (blockLinked)
            share = Lanes {} + (nextShare[0] < nextShare[1] ? nextShare[1] : nextShare[0]);
        else
            share = nextShare;
        left = x[0];
        right = x[1];
        outputHighpass.processStereo (left, right);
    }

    void processCircuitMono (double& x)
    {
        x = x * dividerGain (share)[0];
        x = gainStage.processMonoLikeLanes (x);
        x = std::clamp (x, -railVolts, railVolts);
        share[0] = OS2FullRectifier::conductanceShare (OS2FullRectifier::Lanes {} + rectifier.solveMono (x))[0];
        outputHighpass.processMono (x);
    }

    static OS2FullRectifier::Lanes dividerGain (OS2FullRectifier::Lanes conductanceShare)
    {
        return OS2FullRectifier::fullyOnOhms / (OS2FullRectifier::fullyOnOhms + seriesOhms * conductanceShare);
    }

    // std::clamp's result in each lane, a non-finite value included.
    static OS2FullRectifier::Lanes clampToRails (OS2FullRectifier::Lanes x)
    {
        const OS2FullRectifier::Lanes low = x < -railVolts ? OS2FullRectifier::Lanes {} - railVolts : x;
        return railVolts < low ? OS2FullRectifier::Lanes {} + railVolts : low;
    }

    float outputSample (double y, float level) const { return (float)y * level * 1.5f; }

    OS2GainStage gainStage;
    OS2FullRectifier rectifier;
    OnePoleHighpass outputHighpass;
    float compValue = 0.0f;
    float releaseValue = 0.0f;
    // o^2 of each channel's FET; 324 / 2500 at the start.
    OS2FullRectifier::Lanes share { startShare, startShare };
};
