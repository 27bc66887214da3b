/*
 * Solves the phase splitter for one input voltage by damped Newton iteration on the base-emitter
 * and base-collector junction voltages, starting from a nearby solution. It then derives the
 * collector and emitter node voltages from the final junction currents.
 */
#include "tools/tablegen/PhaseSplitter.h"

#include "tools/tablegen/NewtonLimits.h"

#include <algorithm>

PhaseSplitter::Solution PhaseSplitter::solve (double inputVolts, const Solution& start) const
{
    double vbe = start.baseEmitterVolts;
    double vbc = start.baseCollectorVolts;
    Solution result;

    for (int iteration = 1; iteration <= NewtonLimits::maxIterations; ++iteration)
    {
        const auto c = transistor.evaluate (vbe, vbc);
        // Loop equations: base node minus emitter node, base node minus collector node.
        const double baseVolts = inputVolts - baseResistanceOhms * c.baseAmps;
        const double f1 = baseVolts - emitterResistanceOhms * c.emitterAmps - vbe;
        const double f2 = baseVolts - (supplyVolts - collectorResistanceOhms * c.collectorAmps) - vbc;

        // Jacobian of the two loop residuals with respect to vbe and vbc, built from the
        // transistor's current derivatives.
        const double j11 = -baseResistanceOhms * c.dBaseByVbe - emitterResistanceOhms * c.dEmitterByVbe - 1.0;
        const double j12 = -baseResistanceOhms * c.dBaseByVbc - emitterResistanceOhms * c.dEmitterByVbc;
        const double j21 = -baseResistanceOhms * c.dBaseByVbe + collectorResistanceOhms * c.dCollectorByVbe;
        const double j22 = -baseResistanceOhms * c.dBaseByVbc + collectorResistanceOhms * c.dCollectorByVbc - 1.0;
        const double det = j11 * j22 - j12 * j21;

        // Cramer's rule for the 2 by 2 Newton step that solves J * step = -f.
        double stepVbe = -(f1 * j22 - f2 * j12) / det;
        double stepVbc = -(j11 * f2 - j21 * f1) / det;
        // Both steps take the smaller scale, which keeps the step's direction: a rise of 0.2 V
        // into forward bias gives a scale of 0.05 / 0.2 = 0.25.
        const double scale = std::min (NewtonLimits::stepScale (vbe, stepVbe), NewtonLimits::stepScale (vbc, stepVbc));
        stepVbe *= scale;
        stepVbc *= scale;
        vbe += stepVbe;
        vbc += stepVbc;

        result.iterations = iteration;
        // A damped step never counts as converged.
        if (scale == 1.0 && NewtonLimits::converged (vbe, stepVbe) && NewtonLimits::converged (vbc, stepVbc))
        {
            result.converged = true;
            break;
        }
    }

    // The outputs come from the last junction voltages even when the loop ran out of iterations;
    // converged then stays false.
    const auto c = transistor.evaluate (vbe, vbc);
    result.baseEmitterVolts = vbe;
    result.baseCollectorVolts = vbc;
    result.collectorVolts = supplyVolts - collectorResistanceOhms * c.collectorAmps;
    result.emitterVolts = emitterResistanceOhms * c.emitterAmps;
    return result;
}
