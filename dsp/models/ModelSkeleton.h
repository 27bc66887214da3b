#pragma once

#include "dsp/LinearRamp.h"
#include "dsp/ModelSlot.h"
#include "dsp/ModuleModel.h"
#include "dsp/RampLength.h"
#include "dsp/models/OversamplingFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <limits>
#include <memory>

// What the three compressor models share: five slots, engage cross-fade, output-level ramp,
// dry copies and 2x oversampling around the circuit. Circuit is the concrete model (CRTP), so the
// per-sample circuit is a direct, inlinable call. Circuit hides the hooks below that it needs (see
// "Hooks"); the skeleton's own versions do nothing, so a circuit that leaves out the processing
// hooks passes the oversampled signal through, scaled by the level. The hooks may be private when
// the model befriends ModelSkeleton<Model>.
// blockLinked is the link flag as it was when the block started. The concrete model's constructor
// builds its components and then calls initialiseModel(). Oversampler is the form of the 2x filters:
// the plain one (PlainOversampler) or the vector form that computes the same bits faster.
template <class Circuit, class Oversampler = VectorOversampler> class ModelSkeleton : public ModuleModel
{
public:
    enum EngageState
    {
        Bypassed = 0,
        FadingIn = 1,
        Engaged = 2,
        FadingOut = 3
    };

    static constexpr int numSlots = ModelSlot::count;

    void setSampleRate (float rate) override
    {
        sampleRate = rate;
        levelRamp.length = rampLengthForRate (rate);
        circuit().setCircuitSampleRate (2.0f * rate);
    }

    void setBlockSize (int size) override
    {
        blockSize = size;
        const auto length = (size_t)std::max (size, 0);
        dryLeft.reset (new float[length]());
        dryRight.reset (new float[length]());
    }

    void setParameter (int slot, float value) override
    {
        if (slot < 0 || slot >= numSlots)
            return;
        parameterValues[slot] = value;
        switch (slot)
        {
            case ModelSlot::engage:
                engaged = value > 0.0f;
                break;
            case ModelSlot::link:
                linkFlag = value > 0.0f;
                break;
            case ModelSlot::level:
                levelRamp.target = value;
                break;
            default:
                circuit().setCircuitParameter (slot, value);
                break;
        }
    }

    void parameterChanged (int slot) override
    {
        switch (slot)
        {
            case ModelSlot::engage:
                engageTransition();
                break;
            case ModelSlot::circuitFirst:
            case ModelSlot::circuitSecond:
                circuit().circuitParameterChanged (slot);
                break;
            case ModelSlot::level:
                levelRamp.restart();
                break;
            default:
                break;
        }
    }

    float getDefaultParameterValue (int slot) const override
    {
        static constexpr float defaults[numSlots] = { 1.0f, 0.0f, 0.2f, 0.2f, 0.5f };
        return slot >= 0 && slot < numSlots ? defaults[slot] : 0.0f;
    }

    const char* getParameterName (int slot) const override
    {
        switch (slot)
        {
            case ModelSlot::engage:
                return "Bypass";
            case ModelSlot::link:
                return "LinkOn";
            case ModelSlot::circuitFirst:
            case ModelSlot::circuitSecond:
                return circuit().circuitParameterName (slot);
            case ModelSlot::level:
                return "Level";
            default:
                return "";
        }
    }

    void updateAll() override
    {
        updateAllButSettling();
        settle (std::numeric_limits<int>::max());
    }

    void updateAllButSettling() override
    {
        previousEngaged = engaged;
        if (engaged)
        {
            engageState = Engaged;
            wetGain = 1.0f;
            dryGain = 0.0f;
        }
        else
        {
            engageState = Bypassed;
            dryGain = 1.0f;
            wetGain = 0.0f;
        }
        fadeLength = rampLengthForRate (sampleRate);
        fadeStep = 1.0f / (float)fadeLength;
        levelRamp.jumpToTarget();
        circuit().updateCircuit();
    }

    int settle (int maxSteps) override { return circuit().settleCircuit (maxSteps); }

    void clearState() override
    {
        oversampler.clear();
        circuit().clearCircuitState();
    }

    void initCoefficients() override { circuit().initCircuitCoefficients(); }

    void processStereo (float* left, float* right, int numSamples) final { processBlock<true> (left, right, numSamples); }
    void processMono (float* samples, int numSamples) final { processBlock<false> (samples, nullptr, numSamples); }

    EngageState getEngageState() const { return engageState; }
    float getWetGain() const { return wetGain; }
    float getDryGain() const { return dryGain; }
    float getCurrentLevel() const { return levelRamp.current; }
    bool isLinked() const { return linkFlag; }

protected:
    ModelSkeleton() { levelRamp.length = rampLengthForRate (sampleRate); }

    void initialiseModel()
    {
        parameterValues = parameterStore;
        for (int slot = 0; slot < numSlots; ++slot)
            setParameter (slot, getDefaultParameterValue (slot));
        numParameters = numSlots;
        engageState = Bypassed;
        levelRamp.current = 0.0f;
        linkFlag = false;
        clearState();
        initCoefficients();
    }

    // Hooks. Called through the concrete type, so a circuit's own version replaces these without a
    // virtual call. The circuit slots are ModelSlot::circuitFirst and circuitSecond.
    void setCircuitSampleRate (float /*oversampledRate*/) { }
    void clearCircuitState() { }
    void initCircuitCoefficients() { }
    void updateCircuit() { } // the circuit's part of updateAll, but its settling
    int settleCircuit (int /*maxSteps*/) { return 0; } // runs up to maxSteps of the warm-up; returns the steps left
    void setCircuitParameter (int /*slot*/, float /*value*/) { }
    void circuitParameterChanged (int /*slot*/) { }
    const char* circuitParameterName (int /*slot*/) const { return ""; }
    void processCircuitStereo (double& /*left*/, double& /*right*/) { }
    void processCircuitMono (double& /*sample*/) { }
    float outputSample (double y, float gain) const { return (float)y * gain; }
    // Around each block, to hold solver state in locals while it runs.
    void beginBlock() { }
    void endBlock() { }

    bool blockLinked = false;

private:
    Circuit& circuit() { return static_cast<Circuit&> (*this); }
    const Circuit& circuit() const { return static_cast<const Circuit&> (*this); }

    void engageTransition()
    {
        if (engaged == previousEngaged)
            return;
        engageState = engaged ? FadingIn : FadingOut;
        previousEngaged = engaged;
    }

    template <bool stereo> void processBlock (float* left, float* right, int n)
    {
        if (n > blockSize)
            setBlockSize (n);
        if (n <= 0 || engageState == Bypassed)
            return;
        // Decaying states (a release after long silence) would otherwise go subnormal and cost many
        // times a normal step; every caller gets flush-to-zero, the processor and the tools alike.
        const juce::ScopedNoDenormals noDenormals;
        if (engageState == Engaged)
        {
            runCore<stereo> (left, right, n);
            return;
        }

        std::copy (left, left + n, dryLeft.get());
        if constexpr (stereo)
            std::copy (right, right + n, dryRight.get());
        runCore<stereo> (left, right, n);

        for (int i = 0; i < n; ++i)
        {
            left[i] = dryLeft[(size_t)i] * dryGain + left[i] * wetGain;
            if constexpr (stereo)
                right[i] = dryRight[(size_t)i] * dryGain + right[i] * wetGain;
            stepFade();
        }
    }

    void stepFade()
    {
        if (engageState == FadingIn)
        {
            if (wetGain < 1.0f)
            {
                wetGain += fadeStep;
                dryGain -= fadeStep;
            }
            else
            {
                wetGain = 1.0f;
                dryGain = 0.0f;
                engageState = Engaged;
            }
        }
        else if (engageState == FadingOut)
        {
            if (dryGain < 1.0f)
            {
                dryGain += fadeStep;
                wetGain -= fadeStep;
            }
            else
            {
                dryGain = 1.0f;
                wetGain = 0.0f;
                engageState = Bypassed;
            }
        }
    }

    template <bool stereo> void runCore (float* left, float* right, int n)
    {
        auto& c = circuit();
        blockLinked = linkFlag;
        c.beginBlock();
        for (int i = 0; i < n; ++i)
        {
            const float gain = levelRamp.step();
            if constexpr (stereo)
            {
                double l, r;
                oversampler.upStereo ((double)(left[i] * 2.0f), (double)(right[i] * 2.0f), l, r);
                c.processCircuitStereo (l, r);
                oversampler.downStereo (l, r);
                left[i] = c.outputSample (l, gain);
                right[i] = c.outputSample (r, gain);

                oversampler.upStereoZero (l, r);
                c.processCircuitStereo (l, r);
                oversampler.downStereo (l, r);
            }
            else
            {
                double x = oversampler.upMono ((double)(left[i] * 2.0f));
                c.processCircuitMono (x);
                left[i] = c.outputSample (oversampler.downMono (x), gain);

                x = oversampler.upMonoZero();
                c.processCircuitMono (x);
                oversampler.downMono (x);
            }
        }
        c.endBlock();
    }

    float parameterStore[numSlots] {};

    bool engaged = false;
    bool previousEngaged = false;
    bool linkFlag = false;

    LinearRamp levelRamp { 0.0f, 0.0f, 0.0f, 0, 2048 };

    EngageState engageState = Bypassed;
    int fadeLength = 2048;
    float fadeStep = 1.0f / 2048.0f;
    float wetGain = 0.0f;
    float dryGain = 1.0f;

    std::unique_ptr<float[]> dryLeft;
    std::unique_ptr<float[]> dryRight;

    Oversampler oversampler;
};
