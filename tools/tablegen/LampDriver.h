#pragma once

#include "tools/tablegen/EbersMollTransistor.h"

// The lamp of the optical detector: an LED and its series resistor from the supply into the joined
// collectors of two NPNs with grounded emitters, each base fed from one input through its own resistor.
struct LampDriver
{
    EbersMollTransistor transistor;
    ShockleyDiode lamp { 5.686e-15, 2.0 * 0.025 }; // emission coefficient 2
    double supplyVolts = 9.0;
    double seriesResistanceOhms = 4700.0;
    double firstBaseResistanceOhms = 11.0;
    double secondBaseResistanceOhms = 1.0;

    struct Solution
    {
        double lampAmps = 0.0;
        double lampVolts = 0.05, firstBaseVolts = 0.0, secondBaseVolts = 0.0;
        int iterations = 0;
        bool converged = false;
    };

    // Newton on the lamp voltage and the two base voltages, starting from a neighbouring solution.
    Solution solve (double firstInputVolts, double secondInputVolts, const Solution& start) const;
};
