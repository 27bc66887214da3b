#pragma once

#include "dsp/ModuleBase.h"

#include <cmath>

// First-order low-pass: y = b0 * x - a1 * y[n-1].
class OnePole : public ModuleBase
{
public:
    void clearState() override
    {
        leftState = 0.0;
        rightState = 0.0;
    }

    // A pass-through until a cutoff is set.
    void initCoefficients() override
    {
        b0 = 1.0;
        a1 = 0.0;
        cutoff = 0.0f;
    }

    void setCutoff (float hz)
    {
        cutoff = hz;
        const double c = poleForCutoff (hz, sampleRate);
        a1 = -c;
        b0 = 1.0 - c;
    }

    // The pole p of y = (1 - p) x + p y[n-1] for a cutoff at the given rate.
    static double poleForCutoff (float hz, float rate) { return std::exp ((double)hz * -6.283185307179586 / (double)rate); }

    float getCutoff() const { return cutoff; }
    double getB0() const { return b0; }
    double getA1() const { return a1; }

    void processMono (double& x) override { x = step (x, leftState); }

    void processStereo (double& left, double& right) override
    {
        left = step (left, leftState);
        right = step (right, rightState);
    }

protected:
    double step (double x, double& state) const
    {
        const double y = b0 * x - a1 * state;
        state = y;
        return y;
    }

    float cutoff = 0.0f;
    double b0 = 1.0;
    double a1 = 0.0;
    double leftState = 0.0;
    double rightState = 0.0;
};

// A one-pole whose cleared state is a captured memory rather than zero.
class OnePoleV2 : public OnePole
{
public:
    void clearState() override
    {
        leftState = leftStartState;
        rightState = rightStartState;
    }

    // Makes the present memory the value that later clearState() calls return to.
    void captureState()
    {
        leftStartState = leftState;
        rightStartState = rightState;
    }

private:
    double leftStartState = 0.0;
    double rightStartState = 0.0;
};
