#include "dsp/models/BossTransistorRectifier.h"

#include "dsp/RampLength.h"
#include "dsp/models/FastExp40.h"

#include <algorithm>
#include <cmath>

BossTransistorRectifier::BossTransistorRectifier()
{
    channels[0] = snapshot[0];
    channels[1] = snapshot[1];
}

void BossTransistorRectifier::setSampleRate (float rate)
{
    sampleRate = rate;
    // A sixteenth of the other glides at the same rate.
    sustainRamp.length = rampLengthForRate (rate) / 16;

    collectorCurve.setSampleRate (rate);
    collectorCurve.setTable ("TransistorB", false);
    collectorCurve.setOversamplingExponent (0);
    collectorCurve.update();
    collectorCurve.swapTable();
    emitterCurve.setSampleRate (rate);
    emitterCurve.setTable ("TransistorC", false);
    emitterCurve.setOversamplingExponent (0);
    emitterCurve.update();
    emitterCurve.swapTable();

    const double h = 1.0 / (double)rate;
    const double nodeStep = h / nodeFarads;
    storageStep = h / storageFarads;
    nodeLeak = nodeStep * nodeLeakSiemens;
    diodeAmps = nodeStep * diodeSaturationAmps;
    forwardLeakAmps = nodeStep * (transistorSaturationAmps / forwardBeta);
    reverseLeakAmps = nodeStep * (transistorSaturationAmps / reverseBeta);
    collectorAmps = storageStep * transistorSaturationAmps;
    storageLeakAmps = storageStep * (transistorSaturationAmps / reverseBeta);
    // Where a junction's current starts to dominate its node: Vt ln (Vt / (sqrt 2 Is)), with the node's own
    // conductance of 1 (the capacitor's) and Is its saturation current scaled alike.
    constexpr double thermalVolts = 1.0 / junctionSlopePerVolt;
    diodeCriticalVolts = thermalVolts * std::log (thermalVolts / (std::sqrt (2.0) * diodeAmps));
    baseCriticalVolts = thermalVolts * std::log (thermalVolts / (std::sqrt (2.0) * forwardLeakAmps));
}

void BossTransistorRectifier::clearState()
{
    channels[0] = snapshot[0];
    channels[1] = snapshot[1];
    collectorCurve.clearState();
    emitterCurve.clearState();
}

void BossTransistorRectifier::initCoefficients()
{
    sustainRamp.target = sustainRamp.current = 1.0f;
    sustainRamp.increment = 0.0f;
    sustainRamp.counter = 0;
    collectorCurve.initCoefficients();
    emitterCurve.initCoefficients();
}

void BossTransistorRectifier::update()
{
    sustainRamp.target = sustainOhmsForTaper (sustainValue);
    sustainRamp.jumpToTarget();
    releaseChanged();
}

void BossTransistorRectifier::releaseChanged()
{
    releaseConductance = 1.0 / (double)releaseOhmsForValue (releaseValue);
    releaseStep = releaseConductance * storageStep;
}

void BossTransistorRectifier::sustainChanged()
{
    sustainRamp.target = sustainOhmsForTaper (sustainValue);
    sustainRamp.restart();
}

// SPICE's junction limit: a Newton step that would raise a junction voltage far up the steep side of
// its exponential is shortened to the step of the junction's current instead, so a start on the flat side
// reaches a conducting junction in a few iterations rather than creeping down from far beyond it.
static double limitJunctionVolts (double newVolts, double oldVolts, double criticalVolts)
{
    constexpr double thermalVolts = 1.0 / BossTransistorRectifier::junctionSlopePerVolt;
    if (newVolts <= criticalVolts || std::abs (newVolts - oldVolts) <= 2.0 * thermalVolts)
        return newVolts;
    if (oldVolts > 0.0)
    {
        const double ratio = 1.0 + (newVolts - oldVolts) / thermalVolts;
        return ratio > 0.0 ? oldVolts + thermalVolts * std::log (ratio) : criticalVolts;
    }
    return thermalVolts * std::log (newVolts / thermalVolts);
}

void BossTransistorRectifier::solve (Lanes collectorInput, Lanes emitterInput)
{
    using Mask = long long __attribute__ ((vector_size (16)));
    const Lanes previousCollectorInput = { channels[0].previousCollectorInput, channels[1].previousCollectorInput };
    const Lanes previousEmitterInput = { channels[0].previousEmitterInput, channels[1].previousEmitterInput };
    const Lanes previousCollectorNode = { channels[0].collectorNodeVolts, channels[1].collectorNodeVolts };
    const Lanes previousEmitterNode = { channels[0].emitterNodeVolts, channels[1].emitterNodeVolts };
    const Lanes previousStorage = { channels[0].storageNodeVolts, channels[1].storageNodeVolts };
    const Lanes zero = { 0.0, 0.0 }, one = { 1.0, 1.0 };

    // The start: each diode node moves with its input, plus the drift it had against its input over the last
    // step (the diode's and the base's share). Where that would put a junction farther up its exponential than
    // both the last solution and its critical voltage, the start stays at the nearer of the two: Newton from
    // the steep side of an exponential creeps down by about 25 mV per iteration.
    const auto predict = [&] (Lanes node, Lanes input, Lanes previousInput, Lanes nodeBefore, Lanes inputBefore) {
        const Lanes predicted = node + (input - previousInput) + ((node - nodeBefore) - (previousInput - inputBefore));
        const Lanes diodeCritical = -diodeCriticalVolts + zero, baseCritical = baseCriticalVolts + zero;
        const Lanes lowest = node < diodeCritical ? node : diodeCritical;
        const Lanes highest = node > baseCritical ? node : baseCritical;
        const Lanes aboveLowest = predicted > lowest ? predicted : lowest;
        return aboveLowest < highest ? aboveLowest : highest;
    };
    Lanes collectorNode = predict (previousCollectorNode, collectorInput, previousCollectorInput,
                                   Lanes { channels[0].collectorNodeVoltsBefore, channels[1].collectorNodeVoltsBefore },
                                   Lanes { channels[0].collectorInputBefore, channels[1].collectorInputBefore });
    Lanes emitterNode = predict (previousEmitterNode, emitterInput, previousEmitterInput,
                                 Lanes { channels[0].emitterNodeVoltsBefore, channels[1].emitterNodeVoltsBefore },
                                 Lanes { channels[0].emitterInputBefore, channels[1].emitterInputBefore });
    Lanes storage = previousStorage;

    // Each node's charge balance over the step (backward Euler), as a residual to drive to zero:
    //   node 1: (s1 - x1) + (x1p - s1p) + leak s1 - diode (E(-s1) - 1) + forward (E(s1) - 1) + reverse (E(s1 - s3) - 1)
    //   node 2: the same with s2 and x2
    //   storage: release (9 V - s3) + (s3p - s3) - collector (E(s1) - E(s1 - s3) + E(s2) - E(s2 - s3))
    //            + storageLeak (E(s1 - s3) - 1 + E(s2 - s3) - 1)
    // Newton with the exact Jacobian (E' = 40 E / base), solved by Cramer's rule, so it converges
    // quadratically; the diode nodes' steps are limited on the steep side of their junctions (above).
    // A lane that has converged keeps its values while the other one finishes.
    Mask active = { -1, -1 };
    int nodeIterations[2] = { 0, 0 };
    for (int iteration = 0; iteration < 32 && (active[0] != 0 || active[1] != 0); ++iteration)
    {
        Lanes collectorDiodeSlope, collectorBaseSlope, collectorToStorageSlope;
        Lanes emitterDiodeSlope, emitterBaseSlope, emitterToStorageSlope;
        const Lanes collectorDiode = fastExp40Lanes (-collectorNode, collectorDiodeSlope);
        const Lanes collectorBase = fastExp40Lanes (collectorNode, collectorBaseSlope);
        // With both diode nodes more than 3 V below the storage node, E (s - s3) is below 1e-50 and its terms
        // lie far under the rounding of the others; the exponentials are skipped there.
        const Mask farBelowStorage = ((collectorNode - storage) < -3.0) & ((emitterNode - storage) < -3.0);
        const bool storageJunctionsOff = (farBelowStorage[0] & farBelowStorage[1]) != 0;
        const Lanes collectorToStorage
            = storageJunctionsOff ? (collectorToStorageSlope = zero) : fastExp40Lanes (collectorNode - storage, collectorToStorageSlope);
        const Lanes emitterDiode = fastExp40Lanes (-emitterNode, emitterDiodeSlope);
        const Lanes emitterBase = fastExp40Lanes (emitterNode, emitterBaseSlope);
        const Lanes emitterToStorage
            = storageJunctionsOff ? (emitterToStorageSlope = zero) : fastExp40Lanes (emitterNode - storage, emitterToStorageSlope);

        const Lanes collectorResidual = (collectorNode - collectorInput) + (previousCollectorInput - previousCollectorNode)
            + nodeLeak * collectorNode - diodeAmps * (collectorDiode - one) + forwardLeakAmps * (collectorBase - one)
            + reverseLeakAmps * (collectorToStorage - one);
        const Lanes emitterResidual = (emitterNode - emitterInput) + (previousEmitterInput - previousEmitterNode) + nodeLeak * emitterNode
            - diodeAmps * (emitterDiode - one) + forwardLeakAmps * (emitterBase - one) + reverseLeakAmps * (emitterToStorage - one);
        const Lanes storageResidual = releaseStep * (supplyVolts - storage) + (previousStorage - storage)
            - collectorAmps * ((emitterBase - emitterToStorage) + (collectorBase - collectorToStorage))
            + storageLeakAmps * ((emitterToStorage - one) + (collectorToStorage - one));

        // The junction terms of each node's own slope: how strongly its exponentials bend there.
        const Lanes collectorJunctions = diodeAmps * collectorDiodeSlope + forwardLeakAmps * collectorBaseSlope;
        const Lanes emitterJunctions = diodeAmps * emitterDiodeSlope + forwardLeakAmps * emitterBaseSlope;
        const Lanes collectorBySelf = collectorJunctions + (1.0 + nodeLeak) + reverseLeakAmps * collectorToStorageSlope;
        const Lanes collectorByStorage = -reverseLeakAmps * collectorToStorageSlope;
        const Lanes emitterBySelf = emitterJunctions + (1.0 + nodeLeak) + reverseLeakAmps * emitterToStorageSlope;
        const Lanes emitterByStorage = -reverseLeakAmps * emitterToStorageSlope;
        const Lanes storageByCollector
            = -collectorAmps * (collectorBaseSlope - collectorToStorageSlope) + storageLeakAmps * collectorToStorageSlope;
        const Lanes storageByEmitter = -collectorAmps * (emitterBaseSlope - emitterToStorageSlope) + storageLeakAmps * emitterToStorageSlope;
        const Lanes storageBySelf = (-1.0 - releaseStep) - (collectorAmps + storageLeakAmps) * (emitterToStorageSlope + collectorToStorageSlope);

        const Lanes minor = emitterBySelf * storageBySelf - emitterByStorage * storageByEmitter;
        const Lanes inverseDeterminant = one / (collectorBySelf * minor - collectorByStorage * emitterBySelf * storageByCollector);
        const Lanes collectorStep
            = (collectorResidual * minor + collectorByStorage * (emitterResidual * storageByEmitter - emitterBySelf * storageResidual))
            * inverseDeterminant;
        const Lanes emitterStep
            = (collectorBySelf * (emitterResidual * storageBySelf - emitterByStorage * storageResidual)
               + collectorResidual * emitterByStorage * storageByCollector - collectorByStorage * emitterResidual * storageByCollector)
            * inverseDeterminant;
        const Lanes storageStepVolts = (collectorBySelf * (emitterBySelf * storageResidual - emitterResidual * storageByEmitter)
                                        - collectorResidual * emitterBySelf * storageByCollector)
            * inverseDeterminant;

        Lanes newCollectorNode = collectorNode - collectorStep, newEmitterNode = emitterNode - emitterStep;
        // Rare: a step far up a junction's exponential (more than 50 mV beyond its critical voltage).
        const auto limit = [&] (Lanes& newNode, Lanes node) {
            const Lanes size = newNode - node;
            const Mask steep = ((size > 0.05) & (newNode > baseCriticalVolts)) | ((size < -0.05) & (-newNode > diodeCriticalVolts));
            if ((steep[0] | steep[1]) == 0)
                return;
            for (int l = 0; l < 2; ++l)
            {
                newNode[l] = -limitJunctionVolts (-newNode[l], -node[l], diodeCriticalVolts);
                newNode[l] = limitJunctionVolts (newNode[l], node[l], baseCriticalVolts);
            }
        };
        limit (newCollectorNode, collectorNode);
        limit (newEmitterNode, emitterNode);
        const Lanes collectorMove = active ? newCollectorNode - collectorNode : zero;
        const Lanes emitterMove = active ? newEmitterNode - emitterNode : zero;
        const Lanes storageMove = active ? -storageStepVolts : zero;
        collectorNode += collectorMove;
        emitterNode += emitterMove;
        storage += storageMove;
        for (int l = 0; l < 2; ++l)
            nodeIterations[l] += active[l] != 0 ? 1 : 0;

        // Stop once the residual left after this move is provably tiny. The Jacobian being exact, what is left
        // is each junction's Taylor remainder, a E(v) (exp (40 d) - 1 - 40 d) for a move d of its voltage,
        // at most 20 a E'(v) d^2 (1 + 80 m + (80 m)^2) while no move m exceeds 22 mV. The diode nodes' slopes
        // are at least 1 and the storage node's at least 1 in size, so the next step, and the distance to the
        // solution, are within the bound below. 1e-10 V keeps the storage node, which sums these errors over
        // its long time constant, within about 1e-7 of the peak of the converged circuit.
        const Lanes a1 = collectorMove < zero ? -collectorMove : collectorMove;
        const Lanes a2 = emitterMove < zero ? -emitterMove : emitterMove;
        const Lanes a3 = storageMove < zero ? -storageMove : storageMove;
        const Lanes largestMove = a1 > a2 ? (a1 > a3 ? a1 : a3) : (a2 > a3 ? a2 : a3);
        const Lanes x = 80.0 * largestMove;
        const Lanes remainderFactor = 20.0 * (1.0 + x + x * x);
        const Lanes collectorSquare = collectorMove * collectorMove, emitterSquare = emitterMove * emitterMove;
        const Lanes collectorToStorageSquare = (collectorMove - storageMove) * (collectorMove - storageMove);
        const Lanes emitterToStorageSquare = (emitterMove - storageMove) * (emitterMove - storageMove);
        const Lanes collectorLeft
            = remainderFactor * (collectorJunctions * collectorSquare + reverseLeakAmps * collectorToStorageSlope * collectorToStorageSquare);
        const Lanes emitterLeft
            = remainderFactor * (emitterJunctions * emitterSquare + reverseLeakAmps * emitterToStorageSlope * emitterToStorageSquare);
        const Lanes storageLeft = remainderFactor
                * (collectorAmps * (collectorBaseSlope * collectorSquare + emitterBaseSlope * emitterSquare)
                   + (collectorAmps + storageLeakAmps)
                         * (collectorToStorageSlope * collectorToStorageSquare + emitterToStorageSlope * emitterToStorageSquare))
            + (storageByCollector < zero ? -storageByCollector : storageByCollector) * collectorLeft
            + (storageByEmitter < zero ? -storageByEmitter : storageByEmitter) * emitterLeft;
        const Lanes largestLeft = collectorLeft > emitterLeft ? (collectorLeft > storageLeft ? collectorLeft : storageLeft)
                                                              : (emitterLeft > storageLeft ? emitterLeft : storageLeft);
        active = active & ((largestMove > 0.022) | (largestLeft > 1e-10));
    }

    // Control current: I = (7.4028528e-36 E(s3 - I R))^0.333333, by Newton from the previous current. Both
    // channels in the lanes; each stops on its own test, exactly as it would alone.
    const double sustainOhms = (double)sustainRamp.current;
    Lanes currents = { channels[0].controlCurrent, channels[1].controlCurrent };
    Mask currentActive = { -1, -1 };
    Mask currentIterationsDone = {};
    do
    {
        const Lanes y = powerOfScaledFastExp40Lanes (7.4028528e-36, storage - currents * sustainOhms, 0.333333);
        const Lanes step = (y - currents) / ((sustainOhms * 0.333333) * y * -40.0 - 1.0);
        currents = currentActive ? currents - step : currents;
        currentIterationsDone -= currentActive;
        currentActive &= ((step > 1e-8) | (step < -1e-8)) & (currentIterationsDone < 32);
    } while ((currentActive[0] | currentActive[1]) != 0);
    const int currentIterations[2] = { (int)currentIterationsDone[0], (int)currentIterationsDone[1] };

    for (int l = 0; l < 2; ++l)
    {
        auto& channel = channels[l];
        const double current = currents[l];
        channel.collectorInputBefore = channel.previousCollectorInput;
        channel.emitterInputBefore = channel.previousEmitterInput;
        channel.collectorNodeVoltsBefore = channel.collectorNodeVolts;
        channel.emitterNodeVoltsBefore = channel.emitterNodeVolts;
        channel.previousCollectorInput = collectorInput[l];
        channel.previousEmitterInput = emitterInput[l];
        channel.collectorNodeVolts = collectorNode[l];
        channel.emitterNodeVolts = emitterNode[l];
        channel.storageNodeVolts = storage[l];
        channel.controlCurrent = current;

        ++stats.solves;
        stats.nodeIterations += nodeIterations[l];
        stats.currentIterations += currentIterations[l];
        stats.maxNodeIterations = std::max (stats.maxNodeIterations, nodeIterations[l]);
        stats.cappedSolves += active[l] != 0 ? 1 : 0;
        stats.maxCurrentIterations = std::max (stats.maxCurrentIterations, currentIterations[l]);
    }
}
