/*
 * Models a FET compressor stage inside the skeleton's oversampled callbacks. Each sample is
 * divided between the previous sample's resistance and 82000, then passes through the gain stage
 * and is clamped to ±9. It then drives a per-channel Newton solve, whose result sets the next
 * sample's resistance. Comp drives the gain stage through the taper, and release sets the
 * conductance b. Left and right run one after the other through one shared gain stage and
 * highpass, and each channel keeps its own e, f and resistance.
 */
#pragma once

#include "dsp/OnePoleHighpass.h"
#include "dsp/models/CompressionTaper.h"
#include "dsp/models/ModelSkeleton.h"
#include "dsp/models/OS2FullRectifier.h"
#include "dsp/models/OS2GainStage.h"

#include <algorithm>
#include <cmath>

// The FET circuit written plainly, one channel after the other with two library exponentials per
// Newton iteration: what the production model's faster arithmetic must agree with.
class ReferenceFet final : public ModelSkeleton<ReferenceFet, PlainOversampler>
{
public:
    ReferenceFet()
    {
        name = "ReferenceFet";
        initialiseModel();
    }

private:
    friend class ModelSkeleton<ReferenceFet, PlainOversampler>;

    void setCircuitSampleRate (float rate)
    {
        gainStage.setSampleRate (rate);
        highpass.setSampleRate (rate);
        // a is the sample period over 5e-6, so at 88200 Hz it is about 2.268; the Newton system
        // below therefore depends on the oversampled rate.
        a = (1.0 / (double)rate) / 5e-6;
    }

    void clearCircuitState()
    {
        gainStage.clearState();
        highpass.clearState();
        for (int c = 0; c < 2; ++c)
        {
            // Start values for the two solver nodes and the divider; the member defaults leave e
            // and f at zero, so a clear is what sets these.
            e[c] = 2.4e-7;
            f[c] = 1e-7;
            resistance[c] = 2500.0;
        }
    }

    void initCircuitCoefficients()
    {
        gainStage.initCoefficients();
        highpass.initCoefficients();
        // b keeps this value only until updateCircuit or circuitParameterChanged derives it from
        // release.
        b = 6.644518272425249e-06;
    }

    void updateCircuit()
    {
        gainStage.pot = compressionTaper (comp);
        gainStage.update();
        // Release 0 gives b = 1/20000 = 5e-5 and release 1 gives 1/300000, about 3.3e-6; a smaller
        // b shrinks the e·b leak term in F1.
        b = 1.0 / ((double)release * 280000.0 + 20000.0);
        highpass.setCoefficients (3.3862753f, std::tan (10.63829757862956 / (double)highpass.getSampleRate()));
    }

    void setCircuitParameter (int slot, float value)
    {
        if (slot == ModelSlot::circuitFirst)
        {
            comp = value;
            // The pot is set here at once, but the gain stage only recomputes in
            // circuitParameterChanged, so both calls are needed before the change is heard.
            gainStage.pot = compressionTaper (value);
        }
        else if (slot == ModelSlot::circuitSecond)
            release = value;
    }

    void circuitParameterChanged (int slot)
    {
        if (slot == ModelSlot::circuitFirst)
            gainStage.update();
        else if (slot == ModelSlot::circuitSecond)
            b = 1.0 / ((double)release * 280000.0 + 20000.0);
    }

    double rectify (double x, int c)
    {
        // eOld keeps the previous sample's e for the (eOld - e) term, which makes each call one
        // implicit time step.
        const double G1 = 0.0006666666666666666, Is = 2.6e-06, eOld = e[c];
        double step;
        int iterations = 0;
        do
        {
            const double D1 = std::exp ((x - f[c]) * 25.0), D2 = std::exp ((-x - f[c]) * 25.0);
            // F1 and F2 are the node residuals; g, t and u are the Jacobian entries and the
            // inverse of its determinant, so the two steps are the explicit 2x2 inverse times the
            // residuals.
            const double F1 = ((f[c] - e[c]) * G1 - e[c] * b) * a + (eOld - e[c]);
            const double F2 = (f[c] - e[c]) * G1 - Is * (D1 + D2 - 2.0);
            const double g = -((b + G1) * a) - 1.0;
            const double t = (D1 + D2) * 6.500000000000001e-05 + G1;
            const double u = 1.0 / (-(a * G1) * G1 - g * t);
            const double stepE = -(u * t) * F1 + u * (a * G1) * F2;
            const double stepF = -(u * g) * F2 + u * (-G1) * F1;
            e[c] -= stepE;
            f[c] -= stepF;
            step = std::max (std::abs (stepE), std::abs (stepF));
        } while (step > 1e-12 && ++iterations < 100000);
        // Resistance is 324/o² with o = 1 + v/1.372: e at 1.372 gives o ≈ 1 and 324, while e near
        // zero gives o near 7e-8 and a huge resistance; the floor on v keeps o above zero.
        const double v = std::max (e[c] - 1.3719999, -1.3719999);
        const double o = 1.0 - v / -1.372;
        return 324.0 / (o * o);
    }

    void processCircuitStereo (double& left, double& right)
    {
        // Uses the resistance from the previous sample, a one-sample delay; at the start value
        // 2500 the divider passes 2500/84500, about 0.03.
        left = resistance[0] * left / (resistance[0] + 82000.0);
        right = resistance[1] * right / (resistance[1] + 82000.0);
        gainStage.processStereo (left, right);
        left = std::clamp (left, -9.0, 9.0);
        right = std::clamp (right, -9.0, 9.0);
        resistance[0] = rectify (left, 0);
        resistance[1] = rectify (right, 1);
        // Linking gives both channels the smaller resistance, the deeper attenuation, while each
        // keeps its own e and f.
        if (blockLinked)
            resistance[0] = resistance[1] = std::min (resistance[0], resistance[1]);
        highpass.processStereo (left, right);
    }

    void processCircuitMono (double& x)
    {
        // Mono uses channel 0 only, and channel 1's state stays where it was.
        x = resistance[0] * x / (resistance[0] + 82000.0);
        gainStage.processMono (x);
        x = std::clamp (x, -9.0, 9.0);
        resistance[0] = rectify (x, 0);
        highpass.processMono (x);
    }

    // Scales the circuit output by the level and a fixed 1.5.
    float outputSample (double y, float level) const { return (float)y * level * 1.5f; }

    OS2GainStage gainStage;
    OnePoleHighpass highpass;
    float comp = 0.0f, release = 0.0f;
    double a = 0.0, b = 0.0;
    double e[2] {}, f[2] {}, resistance[2] { 2500.0, 2500.0 };
};
