/*
 * Trapezoidal one-pole high-pass run per sample on one or two channels. setCutoff or
 * setCoefficients fixes g and G = 1 / (1 + g). Each step splits the input into a low-pass part and
 * returns the rest, and each channel keeps one state value.
 */
#pragma once

#include "dsp/ModuleBase.h"

#include <cmath>

// Trapezoidal (zero-delay) one-pole high-pass; with g = G = 0 the output equals the input.
class OnePoleHighpass : public ModuleBase
{
public:
    OnePoleHighpass()
    {
        OnePoleHighpass::clearState();
        OnePoleHighpass::initCoefficients();
    }

    void clearState() override
    {
        leftState = 0.0;
        rightState = 0.0;
    }

    void initCoefficients() override
    {
        cutoff = 0.0f;
        g = 0.0;
        G = 0.0;
    }

    void setCutoff (float hz)
    {
        cutoff = hz;
        // Prewarped: at a cutoff of a quarter of the rate, g = tan (pi / 4) = 1 and G = 0.5.
        g = std::tan ((double)hz * 3.141592653589793 / (double)sampleRate);
        G = 1.0 / (g + 1.0);
    }

    // For owners that derive g from their own cutoff expression.
    void setCoefficients (float hz, double newG)
    {
        cutoff = hz;
        g = newG;
        G = 1.0 / (g + 1.0);
    }

    float getCutoff() const { return cutoff; }

    void processMono (double& x) override { x = step (x, leftState); }

    void processStereo (double& left, double& right) override
    {
        left = step (left, leftState);
        right = step (right, rightState);
    }

private:
    double step (double x, double& s) const
    {
        // With g = 1, G = 0.5, s = 0 and x = 1: lp = 0.5, the state becomes 1 and the output is
        // 0.5.
        const double lp = (x * g + s) * G;
        s = (x - lp) * g + lp;
        return x - lp;
    }

    float cutoff = 0.0f;
    double g = 0.0;
    double G = 0.0;
    double leftState = 0.0;
    double rightState = 0.0;
};
