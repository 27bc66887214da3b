#pragma once

#include "dsp/DspBase.h"
#include "dsp/LinearRamp.h"
#include "dsp/RampLength.h"

// The Opto model's amplifier: a first-order shelf (g + K s) / (g + h s) whose high-frequency gain K / h
// is set by the lamp's resistance X and the comp resistance b. Bilinear transform without prewarping.
class DODGainStageMK3 : public DspBase
{
public:
    void setSampleRate (float rate) override
    {
        sampleRate = rate;
        bilinearConstant = 2.0 * (double)rate;
        comp.length = rampLengthForRate (rate);
    }

    void clearState() override
    {
        previousInput = 0.0;
        previousOutput = 0.0;
    }

    void initCoefficients() override { comp.current = 0.0f; }

    // Restarts the comp glide towards the target.
    void update() override { comp.restart(); }

    void setCompTarget (float ohms) { comp.target = ohms; }
    void jumpToCompTarget() { comp.jumpToTarget(); }

    float getCompOhms() const { return comp.current; }
    int getCompRampLength() const { return comp.length; }

    // lampOhms = lampPerControlOhms × controlOhms. The output is affine in the lamp's resistance over
    // affine in it, y = (X n1 + n0) / (X d1 + d0); everything but X is known before the detector has
    // settled, so the step that waits for it is one product, one sum and the division.
    double process (double x, double controlOhms)
    {
        const double compOhms = comp.step();
        const double k = bilinearConstant;
        // g = X + 3 MOhm, h = X (5e-8 b) + 0.15 b, K = 0.15 X + h: 3 MOhm and the 0.15 / 5e-8 time
        // constants are the stage's feedback network.
        const double hPerX = 5e-8 * compOhms, hAtZero = 0.15 * compOhms;
        const double kPerX = k * (0.15 + hPerX), kAtZero = k * hAtZero;
        const double n1 = lampPerControlOhms * ((1.0 - kPerX) * previousInput + (1.0 + kPerX) * x - (1.0 - k * hPerX) * previousOutput);
        const double n0 = (3000000.0 - kAtZero) * (previousInput - previousOutput) + (3000000.0 + kAtZero) * x;
        const double d1 = lampPerControlOhms * (1.0 + k * hPerX);
        const double d0 = 3000000.0 + kAtZero;

        const double y = (controlOhms * n1 + n0) / (controlOhms * d1 + d0) - 1e-20;
        previousInput = x;
        previousOutput = y + 1e-20;
        return y;
    }

    static constexpr double lampPerControlOhms = 3.0;

private:
    LinearRamp comp; // in ohms
    double bilinearConstant = 2.0 * 44100.0;
    double previousInput = 0.0;
    double previousOutput = 0.0;
};
