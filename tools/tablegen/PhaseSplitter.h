#pragma once

#include "tools/tablegen/EbersMollTransistor.h"

// One NPN splitting the input into collector and emitter outputs: base fed through baseResistanceOhms,
// collector load to the supply, emitter load to ground.
struct PhaseSplitter
{
    EbersMollTransistor transistor;
    double supplyVolts = 9.0;
    double baseResistanceOhms = 1.0;
    double collectorResistanceOhms = 10000.0;
    double emitterResistanceOhms = 10000.0;

    struct Solution
    {
        double collectorVolts = 0.0, emitterVolts = 0.0;
        double baseEmitterVolts = 0.0, baseCollectorVolts = 0.0;
        int iterations = 0;
        bool converged = false;
    };

    // Newton on the two junction voltages, starting from a neighbouring solution.
    Solution solve (double inputVolts, const Solution& start) const;
};
