#pragma once

#include "dsp/models/ModelSkeleton.h"

// Circuit stand-ins for exercising the skeleton on its own.
class IdentityModel final : public ModelSkeleton<IdentityModel>
{
public:
    IdentityModel()
    {
        name = "IdentityModel";
        initialiseModel();
    }

    int circuitCalls = 0;
    int nonZeroSecondSubSamples = 0;
    bool lastBlockLinked = false;

private:
    friend class ModelSkeleton<IdentityModel>;

    const char* circuitParameterName (int slot) const { return slot == ModelSlot::circuitFirst ? "Two" : "Three"; }
    void beginBlock() { lastBlockLinked = blockLinked; }
    void processCircuitStereo (double&, double&) { ++circuitCalls; }
    void processCircuitMono (double&) { ++circuitCalls; }
};

// Outputs the level itself, so fades and ramps can be read off exactly.
class LevelModel final : public ModelSkeleton<LevelModel>
{
public:
    LevelModel()
    {
        name = "LevelModel";
        initialiseModel();
    }

private:
    friend class ModelSkeleton<LevelModel>;

    float outputSample (double, float level) const { return level; }
};

// The processor's preparation sequence, with the engage switch and level given.
template <class Model> void prepareModel (Model& model, float rate, int blockSize, float engaged = 1.0f, float level = 0.5f)
{
    model.setSampleRate (rate);
    model.setBlockSize (blockSize);
    model.reset();
    model.setParameter (ModelSlot::engage, engaged);
    model.setParameter (ModelSlot::link, 0.0f);
    model.setParameter (ModelSlot::circuitFirst, 0.2f);
    model.setParameter (ModelSlot::circuitSecond, 0.2f);
    model.setParameter (ModelSlot::level, level);
    model.updateAll();
}
