#pragma once

#include "dsp/SZBase.h"

// Non-inverting gain stage whose feedback pot sets the gain: (Ra + Rb) / Ra above its corners,
// 0 at DC.
class OS2GainStage : public SZBase2x
{
public:
    void update() override
    {
        // Feedback network constants of the stage's RC values.
        constexpr double K1 = 0.010017558139534883;
        constexpr double K2 = 4.7082523255813945e-08;
        constexpr double couplingFarads = 4.7e-06;

        const double lowerOhms = (double)(1.0f - pot) * 100000.0 + 10000.0;
        const double upperOhms = (double)pot * 100000.0 + 150000.0;
        const double numerator[3] = { 0.0, K1, upperOhms * K2 + lowerOhms * K2 };
        const double denominator[3] = { 1.0, lowerOhms * couplingFarads + K1, lowerOhms * K2 };
        setAnalogCoefficients (denominator, numerator);
    }

    float pot = 0.0f;
};
