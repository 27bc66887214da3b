/*
 * Second-order sections whose coefficients come from a three-term analog prototype through the
 * bilinear transform at the current sample rate, normalised by the leading denominator term.
 * SZBase holds the shared conversion and the direct-form difference equation. SZBase2s switches to
 * a new prototype at once, while SZBase2x glides towards it one sample at a time over a length set
 * by the rate. Each keeps one history per channel, and clearState empties it without touching the
 * coefficients.
 */
#pragma once

#include "dsp/BilinearTransform.h"
#include "dsp/ModuleBase.h"
#include "dsp/RampLength.h"

// Second-order section set from an analog prototype through the bilinear transform.
class SZBase : public ModuleBase
{
public:
    virtual void onCoefficientsChanged() = 0;

    // den and num: three coefficients each of H(s), in ascending powers of s.
    virtual void setAnalogCoefficients (const double* denominator, const double* numerator) = 0;

protected:
    struct Coefficients
    {
        double a0, a1, a2, b0, b1, b2;
    };

    struct History
    {
        double x1, x2, y1, y2;
    };

    Coefficients fromPrototype (const double* denominator, const double* numerator) const
    {
        const double rate = (double)sampleRate;
        const double A0 = bilinearCoefficient (denominator, 2, 0, rate);
        const double A1 = bilinearCoefficient (denominator, 2, 1, rate);
        const double A2 = bilinearCoefficient (denominator, 2, 2, rate);
        const double B0 = bilinearCoefficient (numerator, 2, 0, rate);
        const double B1 = bilinearCoefficient (numerator, 2, 1, rate);
        const double B2 = bilinearCoefficient (numerator, 2, 2, rate);
        // Each term comes from bilinearCoefficient over the three prototype coefficients; all but
        // the first are divided by A0, whose raw value is kept in a0 and not read by section.
        return { A0, A1 / A0, A2 / A0, B0 / A0, B1 / A0, B2 / A0 };
    }

    // The ±1e-20 step keeps the recursion out of the denormal range.
    static double section (const Coefficients& c, History& h, double x)
    {
        // Direct form I: the two previous inputs and outputs of this channel, weighted by the
        // normalised coefficients.
        double y = c.b1 * h.x1 + c.b2 * h.x2 + c.b0 * x - c.a2 * h.y2 - c.a1 * h.y1;
        y -= 1.0e-20;
        y += 1.0e-20;
        h.x2 = h.x1;
        h.x1 = x;
        h.y2 = h.y1;
        h.y1 = y;
        return y;
    }
};

// Switches to a new prototype at once.
class SZBase2s : public SZBase
{
public:
    SZBase2s()
    {
        // Qualified calls name this class's versions; a new section starts with empty history and
        // silent output.
        SZBase2s::clearState();
        SZBase2s::initCoefficients();
    }

    void onCoefficientsChanged() override { }

    void setAnalogCoefficients (const double* denominator, const double* numerator) override
    {
        // The history is kept, so the next sample runs the new coefficients on the old memory.
        coefficients = fromPrototype (denominator, numerator);
    }

    void clearState() override
    {
        left = {};
        right = {};
    }

    // Outputs silence until a prototype is set.
    void initCoefficients() override { coefficients = { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 }; }

    void processMono (double& x) override { x = section (coefficients, left, x); }

    void processStereo (double& l, double& r) override
    {
        l = section (coefficients, left, l);
        r = section (coefficients, right, r);
    }

    const Coefficients& getCoefficients() const { return coefficients; }

protected:
    Coefficients coefficients {};
    History left {};
    History right {};
};

// Glides linearly, in coefficient space, from the current to a new prototype over the glide length.
class SZBase2x : public SZBase
{
public:
    SZBase2x()
    {
        SZBase2x::clearState();
        SZBase2x::initCoefficients();
    }

    void onCoefficientsChanged() override { }

    void setSampleRate (float rate) override
    {
        sampleRate = rate;
        // At 48000 Hz this gives 2048 samples, at 96000 Hz 4096.
        glideLength = rampLengthForRate (rate);
        glideLengthDouble = (double)glideLength;
    }

    void setAnalogCoefficients (const double* denominator, const double* numerator) override
    {
        target = fromPrototype (denominator, numerator);
        // A fresh section takes the first prototype at once instead of gliding from silence.
        if (firstUpdate)
        {
            current.a1 = target.a1;
            current.a2 = target.a2;
            current.b0 = target.b0;
            current.b1 = target.b1;
            current.b2 = target.b2;
            firstUpdate = false;
        }
        // A new target restarts the glide from wherever current now stands, over the full length:
        // at 2048 samples each step is one 2048th of the remaining distance.
        glideCounter = 0;
        const double scale = 1.0 / glideLengthDouble;
        increment = { (target.a0 - current.a0) * scale, (target.a1 - current.a1) * scale, (target.a2 - current.a2) * scale,
                      (target.b0 - current.b0) * scale, (target.b1 - current.b1) * scale, (target.b2 - current.b2) * scale };
    }

    void clearState() override
    {
        left = {};
        right = {};
    }

    void initCoefficients() override
    {
        // Setting firstUpdate again makes the next prototype apply without a glide.
        target = current = increment = { 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
        glideCounter = 0;
        firstUpdate = true;
    }

    void processMono (double& x) override
    {
        glide();
        x = section (current, left, x);
    }

    void processStereo (double& l, double& r) override
    {
        glide();
        l = section (current, left, l);
        r = section (current, right, r);
    }

    const Coefficients& getCurrent() const { return current; }
    const Coefficients& getTarget() const { return target; }
    int getGlideLength() const { return glideLength; }
    // True from a new prototype until glide has run for the glide length in samples.
    bool isGliding() const { return glideCounter < glideLength; }

protected:
    void glide()
    {
        // Only the five coefficients that section reads are stepped; once the counter reaches the
        // length, current stays where the steps left it.
        if (glideCounter < glideLength)
        {
            ++glideCounter;
            current.a1 += increment.a1;
            current.a2 += increment.a2;
            current.b0 += increment.b0;
            current.b1 += increment.b1;
            current.b2 += increment.b2;
        }
    }

    Coefficients target {};
    Coefficients current {};
    Coefficients increment {};
    History left {};
    History right {};
    // A short holds the longest glide length, 8192.
    short glideCounter = 0;
    bool firstUpdate = true;
    // A fresh section glides as if running at 44100 Hz until its rate is set.
    int glideLength = 2048;
    double glideLengthDouble = 2048.0;
};
