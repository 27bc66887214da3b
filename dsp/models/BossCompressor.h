#pragma once

#include "dsp/OnePole.h"
#include "dsp/models/BossPreVCAFilter.h"
#include "dsp/models/BossTransistorRectifier.h"
#include "dsp/models/ModelSkeleton.h"
#include "dsp/models/TanhTable.h"

#include <algorithm>

// "VCA": a feedback compressor. A tanh gain cell driven by a control current, transistor curves on its
// smoothed output, and a detector whose storage node sets the control current of the next sample.
class BossCompressor : public ModelSkeleton<BossCompressor>
{
public:
    // Settling steps of the silent circuit after each preparation: at least 6000, and never less time
    // than 6000 steps take at 88.2 kHz, so that high rates settle as fully. 68 ms leave the output's
    // DC block settled below -150 dBFS, so digital silence in gives silence out from the start
    // (3000 steps left -96 dBFS, decaying over the first 80 ms).
    static constexpr int minimumWarmupSteps = 6000;

    // Corner frequencies of the circuit's RC sections: the input's DC block, the VCA output's smoothing
    // (15 kOhm into 10 nF: 1061.033 Hz) and the output's DC block (a 3 ms section, 53.052 Hz as designed).
    static constexpr float blockingHz = 10.0f;
    static constexpr double smoothingOhms = 15000.0;
    static constexpr double smoothingFarads = 10e-9;
    static constexpr float outputBlockingHz = 53.052f;
    static constexpr double warmupReferenceRate = 88200.0;

    BossCompressor();

    void update() override { }

    static int warmupStepsForRate (float oversampledRate);

    double getVcaCurrent (int channel) const { return vcaCurrent[channel]; }
    const BossTransistorRectifier& getDetector() const { return detector; }
    BossTransistorRectifier& getDetector() { return detector; }
    int getWarmupsRun() const { return warmupsRun; }

private:
    friend class ModelSkeleton<BossCompressor>;

    void setCircuitSampleRate (float oversampledRate);
    void clearCircuitState();
    void initCircuitCoefficients();
    void updateCircuit();
    int settleCircuit (int maxSteps);
    void setCircuitParameter (int slot, float value);
    void circuitParameterChanged (int slot);
    const char* circuitParameterName (int slot) const { return slot == ModelSlot::circuitFirst ? "Release" : "Sustain"; }

    void captureWarmupSnapshot();

    // VCA: v = -150000 I tanh(20 (u - a)), held within +-12 V.
    double vca (double blocked, double preVca, double& current) const
    {
        current = std::max (current, 1e-20);
        return std::clamp (-150000.0 * current * tanhTable (20.0 * (blocked - preVca)), -12.0, 12.0);
    }

    template <bool linked> void stepStereo (double& left, double& right)
    {
        double lowLeft = left, lowRight = right;
        blocking.processStereo (lowLeft, lowRight);
        const double blockedLeft = left - lowLeft, blockedRight = right - lowRight;

        double preLeft = blockedLeft, preRight = blockedRight;
        preVcaFilter.processStereo (preLeft, preRight);

        double biasedLeft = vca (blockedLeft, preLeft, vcaCurrent[0]);
        double biasedRight = vca (blockedRight, preRight, vcaCurrent[1]);
        smoothing.processStereo (biasedLeft, biasedRight);
        biasedLeft += 2.75;
        biasedRight += 2.75;

        detector.processStereo (biasedLeft, biasedRight);
        vcaCurrent[0] = detector.getControlCurrent (0);
        vcaCurrent[1] = detector.getControlCurrent (1);
        if constexpr (linked)
            vcaCurrent[0] = vcaCurrent[1] = std::min (vcaCurrent[0], vcaCurrent[1]);

        double outputLowLeft = biasedLeft, outputLowRight = biasedRight;
        outputFilter.processStereo (outputLowLeft, outputLowRight);
        left = biasedLeft - outputLowLeft;
        right = biasedRight - outputLowRight;
    }

    void processCircuitStereo (double& left, double& right)
    {
        if (blockLinked)
            stepStereo<true> (left, right);
        else
            stepStereo<false> (left, right);
    }

    void processCircuitMono (double& sample)
    {
        double low = sample;
        blocking.processMono (low);
        const double blocked = sample - low;
        double pre = blocked;
        preVcaFilter.processMono (pre);

        double biased = vca (blocked, pre, vcaCurrent[0]);
        smoothing.processMono (biased);
        biased += 2.75;

        detector.processMono (biased);
        vcaCurrent[0] = detector.getControlCurrent (0);

        double outputLow = biased;
        outputFilter.processMono (outputLow);
        sample = biased - outputLow;
    }

    float outputSample (double y, float level) const { return -((float)y * level); }

    OnePoleV2 blocking;
    BossPreVCAFilter preVcaFilter;
    const TanhTable& tanhTable = TanhTable::shared();
    double vcaCurrent[2] = { BossTransistorRectifier::quiescentControlAmps, BossTransistorRectifier::quiescentControlAmps };
    OnePoleV2 smoothing;
    BossTransistorRectifier detector;
    OnePoleV2 outputFilter;
    float releaseValue = 0.2f;
    float sustainValue = 0.2f;
    int warmupCounter = 0;
    int warmupSteps = minimumWarmupSteps;
    int warmupsRun = 0;
    double warmupVcaCurrent[2] = { BossTransistorRectifier::quiescentControlAmps, BossTransistorRectifier::quiescentControlAmps };
};
