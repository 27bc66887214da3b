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

    using Lanes = double __attribute__ ((vector_size (16)));

    // processStereo with the channels in the lanes of one register and the sum re-ordered (a rounding
    // apart): the history's part is formed while the new input is still on its way round the compressor's
    // feedback loop, which the input then joins in one addition. The histories are flushed towards zero as
    // the plain section flushes its output.
    // The input arrives with a gain still to apply; the product with b0 is formed before the gain is known.
    Lanes processLanes (Lanes x, Lanes gain)
    {
        glide();
        return sectionLanes (x, gain, left, right);
    }

    // The left lane of processLanes, bit for bit; the right channel's history stays as it is.
    double processMonoLikeLanes (double x, double gain)
    {
        glide();
        History unused = left;
        return sectionLanes (Lanes { x, x }, Lanes { gain, gain }, left, unused)[0];
    }

private:
    Lanes sectionLanes (Lanes input, Lanes gain, History& l, History& r) const
    {
        const Coefficients& c = current;
        const Lanes x1 = { l.x1, r.x1 }, x2 = { l.x2, r.x2 };
        const Lanes y1 = { l.y1, r.y1 }, y2 = { l.y2, r.y2 };
        const Lanes history = (c.b1 * x1 + c.b2 * x2) - (c.a2 * y2 + c.a1 * y1);
        const Lanes y = history + (c.b0 * input) * gain;
        const Lanes x = input * gain;
        Lanes flushed = y - 1.0e-20;
        flushed += 1.0e-20;
        l = { x[0], x1[0], flushed[0], y1[0] };
        r = { x[1], x1[1], flushed[1], y1[1] };
        return y;
    }

public:
    float pot = 0.0f;
};
