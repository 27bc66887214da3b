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

    double getFetResistanceOhms (int channel) const { return fetOhms[channel]; }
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
    const char* circuitParameterName (int slot) const { return slot == 2 ? "Comp" : "Release"; }

    void processCircuitStereo (double& left, double& right)
    {
        left = fetOhms[0] * left / (fetOhms[0] + seriesOhms);
        right = fetOhms[1] * right / (fetOhms[1] + seriesOhms);
        gainStage.processStereo (left, right);
        left = std::clamp (left, -railVolts, railVolts);
        right = std::clamp (right, -railVolts, railVolts);
        fetOhms[0] = left;
        fetOhms[1] = right;
        rectifier.rectify (fetOhms[0], fetOhms[1]);
        if (blockLinked)
            fetOhms[0] = fetOhms[1] = std::min (fetOhms[0], fetOhms[1]);
        outputHighpass.processStereo (left, right);
    }

    void processCircuitMono (double& x)
    {
        x = fetOhms[0] * x / (fetOhms[0] + seriesOhms);
        gainStage.processMono (x);
        x = std::clamp (x, -railVolts, railVolts);
        fetOhms[0] = x;
        rectifier.rectify (fetOhms[0]);
        outputHighpass.processMono (x);
    }

    float outputSample (double y, float level) const { return (float)y * level * 1.5f; }

    OS2GainStage gainStage;
    OS2FullRectifier rectifier;
    OnePoleHighpass outputHighpass;
    float compValue = 0.0f;
    float releaseValue = 0.0f;
    double fetOhms[2] { startFetOhms, startFetOhms };
};
