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
    using Lanes = OS2FullRectifier::Lanes;

    OS2Compressor();

    static constexpr double seriesOhms = 82000.0;
    static constexpr double railVolts = 9.0;
    static constexpr double startFetOhms = 2500.0;
    static constexpr double startShare = OS2FullRectifier::fullyOnOhms / startFetOhms;

    static constexpr double rootOfSeriesOhms = 286.35642126552705; // sqrt (82000)
    // sqrt (82000) o at the start: o = sqrt (324 / 2500) = 0.36.
    static Lanes startScaledConductance() { return Lanes {} + rootOfSeriesOhms * 0.36; }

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

    // The divider R x / (R + 82000) with R = 324 / o^2 is 324 x / (324 + 82000 o^2): one division on the
    // feedback path instead of three. It is formed from sqrt (82000) o, which follows the capacitor in one
    // multiply-add and a floor; the smaller resistance is the larger o.
    [[gnu::always_inline]] void processCircuitStereo (double& left, double& right)
    {
        const Lanes x = clampToRails (gainStage.processLanes (Lanes { left, right }, dividerGain (scaledConductance)));
        const Lanes next = scaledConductanceFor (rectifier.solveStereo (x));
        scaledConductance = blockLinked ? Lanes {} + (next[0] < next[1] ? next[1] : next[0]) : next;
        left = x[0];
        right = x[1];
        outputHighpass.processStereo (left, right);
    }

    // The left lane of the stereo step, bit for bit.
    void processCircuitMono (double& x)
    {
        x = clampToRails (Lanes {} + gainStage.processMonoLikeLanes (x, dividerGain (scaledConductance)[0]))[0];
        scaledConductance[0] = scaledConductanceFor (Lanes {} + rectifier.solveMono (x))[0];
        outputHighpass.processMono (x);
    }

    // o^2 is only read from outside, so it is brought up to date once a block rather than every step.
    void endBlock() { share = scaledConductance * scaledConductance * (1.0 / seriesOhms); }

    static Lanes dividerGain (Lanes scaledConductanceNow)
    {
        return OS2FullRectifier::fullyOnOhms / (OS2FullRectifier::fullyOnOhms + scaledConductanceNow * scaledConductanceNow);
    }

    // sqrt (82000) o, o = 1 + max (e - 1.3719999, -1.3719999) / 1.372: OS2FullRectifier::conductanceShare's
    // root, scaled, a rounding apart. A non-finite capacitor voltage stays non-finite.
    static Lanes scaledConductanceFor (Lanes capacitorVolts)
    {
        constexpr double perVolt = rootOfSeriesOhms / 1.372;
        constexpr double floor = rootOfSeriesOhms * (1.0 - 1.3719999 / 1.372);
        const Lanes o = capacitorVolts * perVolt + floor;
        return o < floor ? Lanes {} + floor : o;
    }

    // std::clamp's result in each lane, a non-finite value included.
    static Lanes clampToRails (Lanes x)
    {
        const Lanes low = x < -railVolts ? Lanes {} - railVolts : x;
        return railVolts < low ? Lanes {} + railVolts : low;
    }

    float outputSample (double y, float level) const { return (float)y * level * 1.5f; }

    OS2GainStage gainStage;
    OS2FullRectifier rectifier;
    OnePoleHighpass outputHighpass;
    float compValue = 0.0f;
    float releaseValue = 0.0f;
    // o^2 of each channel's FET as of the last block's end, 324 / 2500 at the start, and sqrt (82000) o.
    Lanes share { startShare, startShare };
    Lanes scaledConductance = startScaledConductance();
};
