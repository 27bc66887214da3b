#pragma once

#include "dsp/FxBase.h"

#include <juce_events/juce_events.h>

// A compressor model. The broadcaster base is part of the model's interface; nothing is sent through it.
class ModuleModel : public FxBase,
                    public juce::ActionBroadcaster
{
public:
    ModuleModel() { name = "ModuleModel"; }
};
