#pragma once

#include "dsp/DspBase.h"

// Block effect working on single-precision blocks in place.
class FxModuleBase : public DspBase
{
public:
    FxModuleBase() { name = "FxModuleBase"; }
};
