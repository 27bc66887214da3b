#pragma once

#include "dsp/DspBase.h"

// Per-sample component working in double precision, in place.
class ModuleBase : public DspBase
{
public:
    ModuleBase() { name = "ModuleBase"; }

    virtual void processStereo (double& left, double& right) = 0;
    virtual void processMono (double& sample) = 0;
};
