#pragma once

#include "dsp/SZBase.h"

// The network in front of the VCA, (15150 s + 1e6) / (0.3 s^2 + 17180.3 s + 1002000). Its cleared
// histories are a snapshot of a settled circuit rather than zero.
class BossPreVCAFilter : public SZBase2s
{
public:
    void update() override
    {
        const double denominator[3] = { 1002000.0, 17180.3, 0.3 };
        const double numerator[3] = { 1000000.0, 15150.0, 0.0 };
        setAnalogCoefficients (denominator, numerator);
    }

    void clearState() override
    {
        left = snapshot[0];
        right = snapshot[1];
    }

    void captureSnapshot()
    {
        snapshot[0] = left;
        snapshot[1] = right;
    }

private:
    // x1, x2, y1, y2 of the quiescent circuit, until the first warm-up replaces them.
    History snapshot[2] = { { 4.1385613e-05, 4.74026703e-05, 4.379321e-05, 4.79275355e-05 },
                            { 4.1385613e-05, 4.74026703e-05, 4.379321e-05, 4.79275355e-05 } };
};
