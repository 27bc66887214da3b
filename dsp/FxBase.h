#pragma once

#include "dsp/FxModuleBase.h"

// Block effect with parameters addressed by slot. The concrete model owns the value array.
class FxBase : public FxModuleBase
{
public:
    virtual void processStereo (float* left, float* right, int numSamples) = 0;
    virtual void processMono (float* samples, int numSamples) = 0;

    // Stores a normalised value and its direct mapping; recomputes nothing, starts no ramp.
    virtual void setParameter (int slot, float value) = 0;
    // Recomputes what depends on one slot, starting a ramp where that setting ramps.
    virtual void parameterChanged (int slot) = 0;
    virtual float getDefaultParameterValue (int slot) const = 0;

    virtual float getParameter (int slot) const
    {
        return parameterValues != nullptr ? parameterValues[slot] : 0.0f;
    }

    virtual float* getParameterValues() const { return parameterValues; }
    virtual const char* getParameterName (int slot) const = 0;
    virtual int getNumParameters() const { return numParameters; }

    virtual void setBlockSize (int size) { blockSize = size; }
    virtual int getBlockSize() const { return blockSize; }

    // Recomputes every derived value from all stored settings, jumping to targets.
    virtual void updateAll() = 0;

    // A circuit that settles by running silence after a reset (a warm-up) does that in updateAll().
    // A caller on a deadline calls updateAllButSettling() instead and then settle() once a block: each
    // call runs up to maxSteps of the warm-up and returns how many steps are left; a later updateAll()
    // completes whatever is left. Circuits with nothing to settle return 0.
    virtual void updateAllButSettling() { updateAll(); }
    virtual int settle (int /*maxSteps*/) { return 0; }

protected:
    float* parameterValues = nullptr;
    int numParameters = 0;
    int blockSize = 0;
};
