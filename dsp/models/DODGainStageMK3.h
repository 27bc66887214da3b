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

    double process (double x, double lampOhms)
    {
        const double compOhms = comp.step();
        // 3 MOhm and the 0.15 / 5e-8 time constants are the stage's feedback network.
        const double g = lampOhms + 3000000.0;
        const double h = lampOhms * 5e-8 * compOhms + compOhms * 0.15;
        const double bigK = lampOhms * 0.15 + h;
        const double k = bilinearConstant;

        const double y = ((g - k * bigK) * previousInput + (g + k * bigK) * x - (g - k * h) * previousOutput) / (g + k * h) - 1e-20;
        previousInput = x;
        previousOutput = y + 1e-20;
        return y;
    }

private:
    LinearRamp comp; // in ohms
    double bilinearConstant = 2.0 * 44100.0;
    double previousInput = 0.0;
    double previousOutput = 0.0;
};
