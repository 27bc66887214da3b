/*
 * Models an optical compressor. Each sample passes a shelving gain stage whose shape depends on
 * the lamp's control resistance and a ramped comp resistance. The stage output minus its 15 Hz
 * lowpass drives the lamp lookup, whose current maps to a target resistance. Separate attack and
 * release coefficients follow that target, a smoothing one-pole with its own memory smooths it,
 * and the result becomes the next sample's control resistance. Channels keep separate memories and
 * comp ramps but share the lamp reader and every coefficient.
 */
#pragma once

#include "dsp/EmbeddedTableReaders.h"
#include "dsp/LinearRamp.h"
#include "dsp/OnePole.h"
#include "dsp/OnePoleHighpass.h"
#include "dsp/RampLength.h"
#include "dsp/models/DODCompressor.h"
#include "dsp/models/ModelSkeleton.h"

#include <algorithm>
#include <cmath>

// The Opto circuit written plainly, one channel after the other, with the library exponential and the
// table reader's general two-input lookup: what the production model's faster arithmetic must agree with.
class ReferenceOpto final : public ModelSkeleton<ReferenceOpto, PlainOversampler>
{
public:
    ReferenceOpto()
    {
        name = "ReferenceOpto";
        initialiseModel();
    }

private:
    friend class ModelSkeleton<ReferenceOpto, PlainOversampler>;

    // Resistance of a dark lamp; every resistance state starts here and returns here on a clear.
    static constexpr double darkOhms = 1000000.0;

    void setCircuitSampleRate (float rate)
    {
        oversampledRate = rate;
        for (auto& ramp : comp)
            ramp.length = rampLengthForRate (rate);
        blocking.setSampleRate (rate);
        smoothing.setSampleRate (rate);
        outputFilter.setSampleRate (rate);
        lamp.setSampleRate (rate);
        // The lamp table is selected, prepared and swapped in here, so each rate change reloads it
        // before the next lookup.
        lamp.setTable ("TABBD", false);
        lamp.setOversamplingExponent (0);
        lamp.update();
        lamp.swapTable();
    }

    void clearCircuitState()
    {
        for (int c = 0; c < 2; ++c)
        {
            previousInput[c] = previousOutput[c] = 0.0;
            smoothedOhms[c] = darkOhms;
            controlOhms[c] = darkOhms;
        }
        blocking.clearState();
        outputFilter.clearState();
        // The smoothing memory restarts dark as well, so after a clear the control resistance
        // starts high instead of rising from zero.
        smoothingMemory[0] = smoothingMemory[1] = darkOhms;
    }

    void initCircuitCoefficients()
    {
        for (auto& ramp : comp)
            ramp.current = 0.0f;
        blocking.initCoefficients();
        smoothing.initCoefficients();
        outputFilter.initCoefficients();
    }

    void updateCircuit()
    {
        for (auto& ramp : comp)
        {
            // A full update jumps the ramps straight to their targets, whereas a single parameter
            // change restarts them to glide.
            ramp.target = DODCompressor::compOhmsForValue (compValue);
            ramp.jumpToTarget();
        }
        blocking.setCutoff (15.0f);
        smoothing.setCutoff (100.0f);
        // Chosen so the follower covers all but 0.368 of a step in 3.5 ms: at 88200 Hz that is
        // about 309 samples, with coefficient^309 = 0.368.
        attack = std::exp (std::log (0.368) / ((double)oversampledRate * 3.5 * 0.001));
        setReleaseCoefficient();
        // 5000 times 1e-6 as an RC product, giving a cutoff of about 31.8.
        outputFilter.setCutoff ((float)(1.0 / (2.0 * 3.141592653589793 * 5000.0 * 1e-6)));
    }

    void setReleaseCoefficient()
    {
        const float releaseMilliseconds = releaseValue * 1400.0f;
        // Release time runs from 100 to 1500 ms: releaseValue 0.2 gives 280 + 100 = 380 ms, about
        // 33500 samples at 88200 Hz.
        release = std::exp (std::log (0.368) / (((double)releaseMilliseconds + 100.0) * (double)oversampledRate * 0.001));
    }

    void setCircuitParameter (int slot, float value)
    {
        if (slot == ModelSlot::circuitFirst)
        {
            // Any slot other than circuitFirst is taken as release, here and in
            // circuitParameterChanged.
            compValue = value;
            for (auto& ramp : comp)
                ramp.target = DODCompressor::compOhmsForValue (value);
        }
        else
            releaseValue = value;
    }

    void circuitParameterChanged (int slot)
    {
        if (slot == ModelSlot::circuitFirst)
            for (auto& ramp : comp)
                ramp.restart();
        else
            setReleaseCoefficient();
    }

    // The shelf (g + K s) / (g + h s) by the bilinear transform at 2 fs.
    double gainStage (double x, int c)
    {
        // Reads the previous sample's control resistance, so the loop from gain stage to lamp has
        // one sample of delay.
        const double lampOhms = 3.0 * controlOhms[c];
        const double compOhms = comp[c].step();
        const double g = lampOhms + 3000000.0;
        const double h = lampOhms * 5e-8 * compOhms + compOhms * 0.15;
        const double bigK = lampOhms * 0.15 + h;
        const double k = 2.0 * (double)oversampledRate;
        // For a steady input X with a steady output, y·2g = 2gX, so DC passes at unity whatever
        // the resistances, while the gain at high frequencies tends to K/h.
        const double y = ((g - k * bigK) * previousInput[c] + (g + k * bigK) * x - (g - k * h) * previousOutput[c]) / (g + k * h) - 1e-20;
        previousInput[c] = x;
        // The state keeps the unclamped output; only the value returned is limited to ±5.
        previousOutput[c] = y + 1e-20;
        return std::clamp (y, -5.0, 5.0);
    }

    static double lampResistanceOhms (double lampAmps)
    {
        // At low current the resistance decays from about 999837, close to dark; the second fit
        // takes over from 1.9818e-4 amps.
        if (lampAmps < 1.9818e-4)
            return 999837.280601 * std::exp (-11766.7068506 * lampAmps);
        return 0.111140925425 / (1.0 - 1.00000387486 * std::exp (-0.025328226669 * lampAmps));
    }

    double followLamp (double blocked, int c)
    {
        // The reader gets the signal and its negation, and its result is read as lamp current.
        const double target = lampResistanceOhms (lamp.lookup (blocked, -blocked));
        // A rising resistance, the lamp dimming, follows the release coefficient, and a falling
        // one follows attack.
        const double coefficient = target > smoothedOhms[c] ? release : attack;
        smoothedOhms[c] = target + (smoothedOhms[c] - target) * coefficient;
        // The smoothing one-pole, b0 x - a1 y[n-1], from a dark memory.
        smoothingMemory[c] = smoothing.getB0() * smoothedOhms[c] - smoothing.getA1() * smoothingMemory[c];
        return smoothingMemory[c];
    }

    void processCircuitStereo (double& left, double& right)
    {
        left = gainStage (left, 0);
        right = gainStage (right, 1);
        double lowLeft = left, lowRight = right;
        blocking.processStereo (lowLeft, lowRight);
        // The lamp sees only the stage output minus its lowpass, the part above the blocking
        // cutoff.
        controlOhms[0] = followLamp (left - lowLeft, 0);
        controlOhms[1] = followLamp (right - lowRight, 1);
        // Linked channels both take the lower resistance, and each keeps its own follower state.
        if (blockLinked)
            controlOhms[0] = controlOhms[1] = std::min (controlOhms[0], controlOhms[1]);
        outputFilter.processStereo (left, right);
    }

    void processCircuitMono (double& x)
    {
        x = gainStage (x, 0);
        double low = x;
        blocking.processMono (low);
        controlOhms[0] = followLamp (x - low, 0);
        outputFilter.processMono (x);
    }

    // Fixed 0.8 trim after the level.
    float outputSample (double y, float level) const { return ((float)y * level) * 0.8f; }

    LinearRamp comp[2];
    OnePole blocking;
    OnePole smoothing; // its coefficients only: the memory, which starts dark, is smoothingMemory
    OnePoleHighpass outputFilter;
    DODTABBDTableReader lamp;
    float oversampledRate = 88200.0f;
    float compValue = 0.2f, releaseValue = 0.2f;
    double attack = 0.0, release = 0.0;
    double previousInput[2] {}, previousOutput[2] {};
    double smoothedOhms[2] { darkOhms, darkOhms }, smoothingMemory[2] { darkOhms, darkOhms }, controlOhms[2] { darkOhms, darkOhms };
};
