#pragma once

// Root of every signal-processing object: per-sample components and block effects.
class DspBase
{
public:
    DspBase() = default;
    virtual ~DspBase() = default;

    virtual void setSampleRate (float rate) { sampleRate = rate; }
    virtual float getSampleRate() const { return sampleRate; }
    virtual const char* getName() const { return name != nullptr ? name : ""; }

    // Always clearState() then initCoefficients(); subclasses override those two, not this.
    virtual void reset()
    {
        clearState();
        initCoefficients();
    }

    virtual void clearState() {}
    virtual void initCoefficients() {}
    virtual void update() {}

protected:
    float sampleRate = 44100.0f;
    const char* name = "DspBase";
};
