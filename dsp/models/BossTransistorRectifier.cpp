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
    sustainRamp.target = sustainRamp.current = sustainCurrentOhms = 1.0f;
    sustainRamp.increment = 0.0f;
    sustainRamp.counter = 0;
    collectorCurve.initCoefficients();
    emitterCurve.initCoefficients();
}

void BossTransistorRectifier::update()
{
    sustainRamp.target = sustainOhmsForTaper (sustainValue);
    sustainRamp.jumpToTarget();
    sustainCurrentOhms = sustainRamp.current;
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

void BossTransistorRectifier::solve (Lanes collectorInput, Lanes emitterInput)
{
    using Mask = long long __attribute__ ((vector_size (16)));
    const Lanes previousCollectorInput = { channels[0].previousCollectorInput, channels[1].previousCollectorInput };
    const Lanes previousEmitterInput = { channels[0].previousEmitterInput, channels[1].previousEmitterInput };
    const Lanes previousCollectorNode = { channels[0].collectorNodeVolts, channels[1].collectorNodeVolts };
    const Lanes previousEmitterNode = { channels[0].emitterNodeVolts, channels[1].emitterNodeVolts };
    const Lanes previousStorage = { channels[0].storageNodeVolts, channels[1].storageNodeVolts };
    Lanes collectorNode = previousCollectorNode, emitterNode = previousEmitterNode, storage = previousStorage;
    const Lanes zero = { 0.0, 0.0 }, one = { 1.0, 1.0 };
    constexpr double slope = junctionSlopePerVolt;
    // The diode terms keep the circuit's own slope, 1 / (1.752 x 25 mV), in place of E's 40 / V: with the
    // exact slope there, steps where the node swings negative stop on their cap unconverged.
    const double diodeSlopeAmps = diodeAmps / diodeSlopeVolts;

    // Each node's charge balance over the step (backward Euler), as a residual to drive to zero:
    //   node 1: (s1 - x1) + (x1p - s1p) + leak s1 - diode (E(-s1) - 1) + forward (E(s1) - 1) + reverse (E(s1 - s3) - 1)
    //   node 2: the same with s2 and x2
    //   storage: release (9 V - s3) + (s3p - s3) - collector (E(s1) - E(s1 - s3) + E(s2) - E(s2 - s3))
    //            + storageLeak (E(s1 - s3) - 1 + E(s2 - s3) - 1)
    // Newton with the Jacobian of these residuals (E' = 40 E) except for the diode terms (below), solved by
    // Cramer's rule; the diode terms make it converge linearly, so it stops on the step itself.
    // A lane that has converged keeps its values while the other one finishes.
    Mask active = { -1, -1 };
    int nodeIterations[2] = { 0, 0 };
    for (int iteration = 0; iteration < 32 && (active[0] != 0 || active[1] != 0); ++iteration)
    {
        const Lanes collectorDiode = fastExp40Lanes (-collectorNode), collectorBase = fastExp40Lanes (collectorNode);
        const Lanes collectorToStorage = fastExp40Lanes (collectorNode - storage);
        const Lanes emitterDiode = fastExp40Lanes (-emitterNode), emitterBase = fastExp40Lanes (emitterNode);
        const Lanes emitterToStorage = fastExp40Lanes (emitterNode - storage);

        const Lanes collectorResidual = (collectorNode - collectorInput) + (previousCollectorInput - previousCollectorNode)
            + nodeLeak * collectorNode - diodeAmps * (collectorDiode - one) + forwardLeakAmps * (collectorBase - one)
            + reverseLeakAmps * (collectorToStorage - one);
        const Lanes emitterResidual = (emitterNode - emitterInput) + (previousEmitterInput - previousEmitterNode) + nodeLeak * emitterNode
            - diodeAmps * (emitterDiode - one) + forwardLeakAmps * (emitterBase - one) + reverseLeakAmps * (emitterToStorage - one);
        const Lanes storageResidual = releaseStep * (supplyVolts - storage) + (previousStorage - storage)
            - collectorAmps * ((emitterBase - emitterToStorage) + (collectorBase - collectorToStorage))
            + storageLeakAmps * ((emitterToStorage - one) + (collectorToStorage - one));

        const Lanes collectorBySelf = diodeSlopeAmps * collectorDiode + (1.0 + nodeLeak) + (slope * forwardLeakAmps) * collectorBase
            + (slope * reverseLeakAmps) * collectorToStorage;
        const Lanes collectorByStorage = -(slope * reverseLeakAmps) * collectorToStorage;
        const Lanes emitterBySelf = diodeSlopeAmps * emitterDiode + (1.0 + nodeLeak) + (slope * forwardLeakAmps) * emitterBase
            + (slope * reverseLeakAmps) * emitterToStorage;
        const Lanes emitterByStorage = -(slope * reverseLeakAmps) * emitterToStorage;
        const Lanes storageByCollector
            = -(slope * collectorAmps) * (collectorBase - collectorToStorage) + (slope * storageLeakAmps) * collectorToStorage;
        const Lanes storageByEmitter
            = -(slope * collectorAmps) * (emitterBase - emitterToStorage) + (slope * storageLeakAmps) * emitterToStorage;
        const Lanes storageBySelf
            = (-1.0 - releaseStep) - (slope * (collectorAmps + storageLeakAmps)) * (emitterToStorage + collectorToStorage);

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

        collectorNode = active ? collectorNode - collectorStep : collectorNode;
        emitterNode = active ? emitterNode - emitterStep : emitterNode;
        storage = active ? storage - storageStepVolts : storage;
        for (int l = 0; l < 2; ++l)
            nodeIterations[l] += active[l] != 0 ? 1 : 0;

        const Lanes a1 = collectorStep < zero ? -collectorStep : collectorStep;
        const Lanes a2 = emitterStep < zero ? -emitterStep : emitterStep;
        const Lanes a3 = storageStepVolts < zero ? -storageStepVolts : storageStepVolts;
        const Lanes stepSize = a1 > a2 ? (a1 > a3 ? a1 : a3) : (a2 > a3 ? a2 : a3);
        active = active & (stepSize > 1e-8);
    }

    // Control current: I = (7.4028528e-36 E(s3 - I R))^0.333333, by Newton from the previous current.
    const double sustainOhms = (double)sustainCurrentOhms;
    for (int l = 0; l < 2; ++l)
    {
        auto& channel = channels[l];
        double current = channel.controlCurrent;
        int currentIterations = 0;
        double step;
        do
        {
            const double y = powerOfScaledFastExp40 (7.4028528e-36, storage[l] - current * sustainOhms, 0.333333);
            step = (y - current) / ((sustainOhms * 0.333333) * y * -40.0 - 1.0);
            current -= step;
            ++currentIterations;
        } while (std::abs (step) > 1e-8 && currentIterations < 32);

        channel.previousCollectorInput = collectorInput[l];
        channel.previousEmitterInput = emitterInput[l];
        channel.collectorNodeVolts = collectorNode[l];
        channel.emitterNodeVolts = emitterNode[l];
        channel.storageNodeVolts = storage[l];
        channel.controlCurrent = current;

        ++stats.solves;
        stats.nodeIterations += nodeIterations[l];
        stats.currentIterations += currentIterations;
        stats.maxNodeIterations = std::max (stats.maxNodeIterations, nodeIterations[l]);
        stats.maxCurrentIterations = std::max (stats.maxCurrentIterations, currentIterations);
    }
}
