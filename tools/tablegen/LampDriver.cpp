/*
 * Solves the lamp driver's DC operating point by damped Newton on the lamp voltage and the two
 * base voltages. Each iteration derives the collector voltage from the lamp voltage, evaluates
 * both transistors, and forms the Kirchhoff current residuals and their Jacobian. It solves them
 * by elimination and scales the step with NewtonLimits. The last iterate is returned even when the
 * limit is reached, with converged false.
 */
#include "tools/tablegen/LampDriver.h"

#include "tools/tablegen/NewtonLimits.h"

#include <algorithm>
#include <cmath>

LampDriver::Solution LampDriver::solve (double firstInputVolts, double secondInputVolts, const Solution& start) const
{
    double lampVolts = start.lampVolts;
    double base1 = start.firstBaseVolts;
    double base2 = start.secondBaseVolts;
    Solution result;

    for (int iteration = 1; iteration <= NewtonLimits::maxIterations; ++iteration)
    {
        const double lampAmps = lamp.currentAmps (lampVolts);
        const double lampSiemens = lamp.conductanceSiemens (lampVolts);
        // The collector sits below the supply by the lamp voltage plus the drop across the series
        // resistor; its derivative by the lamp voltage is −1 − R · g.
        const double collectorVolts = supplyVolts - lampVolts - seriesResistanceOhms * lampAmps;
        const double collectorByLampVolts = -1.0 - seriesResistanceOhms * lampSiemens;

        const auto t1 = transistor.evaluate (base1, base1 - collectorVolts);
        const auto t2 = transistor.evaluate (base2, base2 - collectorVolts);

        // Collector node, then each base node (currents in amperes).
        const double f[3]
            = { lampAmps - t1.collectorAmps - t2.collectorAmps, (firstInputVolts - base1) / firstBaseResistanceOhms - t1.baseAmps,
                (secondInputVolts - base2) / secondBaseResistanceOhms - t2.baseAmps };
        double j[3][3]
            = { { lampSiemens + (t1.dCollectorByVbc + t2.dCollectorByVbc) * collectorByLampVolts,
                  -(t1.dCollectorByVbe + t1.dCollectorByVbc), -(t2.dCollectorByVbe + t2.dCollectorByVbc) },
                { t1.dBaseByVbc * collectorByLampVolts, -1.0 / firstBaseResistanceOhms - (t1.dBaseByVbe + t1.dBaseByVbc), 0.0 },
                { t2.dBaseByVbc * collectorByLampVolts, 0.0, -1.0 / secondBaseResistanceOhms - (t2.dBaseByVbe + t2.dBaseByVbc) } };

        // The base rows couple only to the lamp voltage: eliminate them into the collector row.
        const double e1 = j[0][1] / j[1][1];
        // This works because j[1][2] and j[2][1] are zero. After stepLamp is found, each base step
        // follows by back substitution through its own row.
        const double e2 = j[0][2] / j[2][2];
        const double pivot = j[0][0] - e1 * j[1][0] - e2 * j[2][0];
        double stepLamp = -(f[0] - e1 * f[1] - e2 * f[2]) / pivot;
        double step1 = -(f[1] + j[1][0] * stepLamp) / j[1][1];
        double step2 = -(f[2] + j[2][0] * stepLamp) / j[2][2];

        const double collectorRise = collectorByLampVolts * stepLamp;
        // One common scale keeps the Newton direction. It also limits each base-collector voltage,
        // whose step is the base step minus the collector rise.
        const double scale
            = std::min ({ NewtonLimits::stepScale (lampVolts, stepLamp), NewtonLimits::stepScale (base1, step1),
                          NewtonLimits::stepScale (base2, step2), NewtonLimits::stepScale (base1 - collectorVolts, step1 - collectorRise),
                          NewtonLimits::stepScale (base2 - collectorVolts, step2 - collectorRise) });
        stepLamp *= scale;
        step1 *= scale;
        step2 *= scale;
        lampVolts += stepLamp;
        base1 += step1;
        base2 += step2;

        result.iterations = iteration;
        // A damped step never counts as converged; only a full step with all three changes small
        // ends the loop.
        if (scale == 1.0 && NewtonLimits::converged (lampVolts, stepLamp) && NewtonLimits::converged (base1, step1)
            && NewtonLimits::converged (base2, step2))
        {
            result.converged = true;
            break;
        }
    }

    result.lampVolts = lampVolts;
    result.firstBaseVolts = base1;
    result.secondBaseVolts = base2;
    // The lamp current is recomputed from the final lamp voltage rather than taken from the last
    // iteration.
    result.lampAmps = lamp.currentAmps (lampVolts);
    return result;
}
