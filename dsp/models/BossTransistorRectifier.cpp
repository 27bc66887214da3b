#include "dsp/models/BossTransistorRectifier.h"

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
    if (rate < 34050.0f)
        sustainRampLength = 64;
    else if (rate < 68000.0f)
        sustainRampLength = 128;
    else if (rate < 136000.0f)
        sustainRampLength = 256;
    else
        sustainRampLength = 512;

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

    // h / C of the diode nodes (10 nF) and of the storage node (10 uF), times the circuit's conductances
    // and junction currents (the d-constants: their slopes, times 40 / V).
    const double h = 1.0 / (double)rate;
    const double c1 = h / 1e-8;
    const double c3 = h / 1e-5;
    g1 = c1 * 1e-6;
    d1 = c1 * 2.52e-9;
    j1 = c1 * 1.806666667e-16;
    e1 = c1 * 4.554621849e-15;
    dd1 = c1 * 5.7534246575e-8;
    dj1 = c1 * 7.226666668e-15;
    de1 = c1 * 1.82184874e-13;
    q3 = c3 * 5.42e-14;
    e3 = c3 * 4.554621849e-15;
    dq3 = c3 * 2.168e-12;
    de3 = c3 * 1.82184874e-13;
    dq3x = (c3 * 40.0) * 5.42e-14;
    de3x = (c3 * 40.0) * 4.554621849e-15;
    storageStep = c3;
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
    sustainTargetOhms = 1.0f;
    sustainCurrentOhms = 1.0f;
    sustainIncrementOhms = 0.0f;
    sustainCounter = 0;
    collectorCurve.initCoefficients();
    emitterCurve.initCoefficients();
}

void BossTransistorRectifier::update()
{
    sustainTargetOhms = sustainOhmsForTaper (sustainValue);
    sustainCurrentOhms = sustainTargetOhms;
    sustainIncrementOhms = 0.0f;
    sustainCounter = sustainRampLength;
    releaseChanged();
}

void BossTransistorRectifier::releaseChanged()
{
    releaseConductance = 1.0 / (double)releaseOhmsForValue (releaseValue);
    r3 = releaseConductance * storageStep;
}

void BossTransistorRectifier::sustainChanged()
{
    sustainCounter = 0;
    sustainTargetOhms = sustainOhmsForTaper (sustainValue);
    sustainIncrementOhms = (sustainTargetOhms - sustainCurrentOhms) / (float)sustainRampLength;
}

void BossTransistorRectifier::solve (Lanes x1, Lanes x2)
{
    using Mask = long long __attribute__ ((vector_size (16)));
    const Lanes x1p = { channels[0].previousInput1, channels[1].previousInput1 };
    const Lanes x2p = { channels[0].previousInput2, channels[1].previousInput2 };
    const Lanes s1p = { channels[0].s1, channels[1].s1 };
    const Lanes s2p = { channels[0].s2, channels[1].s2 };
    const Lanes s3p = { channels[0].s3, channels[1].s3 };
    Lanes s1 = s1p, s2 = s2p, s3 = s3p;
    const Lanes zero = { 0.0, 0.0 }, one = { 1.0, 1.0 };

    // Newton with the circuit's own iteration matrix (not the exact Jacobian), solved by Cramer's rule.
    // A lane that has converged keeps its values while the other one finishes.
    Mask active = { -1, -1 };
    int nodeIterations[2] = { 0, 0 };
    for (int iteration = 0; iteration < 32 && (active[0] != 0 || active[1] != 0); ++iteration)
    {
        const Lanes eNeg1 = fastExp40Lanes (-s1), ePos1 = fastExp40Lanes (s1), eDiff1 = fastExp40Lanes (s1 - s3);
        const Lanes eNeg2 = fastExp40Lanes (-s2), ePos2 = fastExp40Lanes (s2), eDiff2 = fastExp40Lanes (s2 - s3);

        const Lanes f1 = (s1 - x1) + (x1p - s1p) + g1 * s1 - d1 * (eNeg1 - one) + j1 * (ePos1 - one) + e1 * (eDiff1 - one);
        const Lanes f2 = (s2 - x2) + (x2p - s2p) + g1 * s2 - d1 * (eNeg2 - one) + j1 * (ePos2 - one) + e1 * (eDiff2 - one);
        const Lanes f3 = r3 * (9.0 - s3) + (s3p - s3) - q3 * ((ePos2 - eDiff2) + (ePos1 - eDiff1)) + e3 * ((eDiff2 - one) + (eDiff1 - one));

        const Lanes j11 = dd1 * eNeg1 + (1.0 + g1) + dj1 * ePos1 + de1 * eDiff1;
        const Lanes j13 = -de1 * eDiff1;
        const Lanes j22 = dd1 * eNeg2 + (1.0 + g1) + dj1 * ePos2 + de1 * eDiff2;
        const Lanes j23 = -de1 * eDiff2;
        const Lanes j31 = -dq3 * (ePos1 - eDiff1) - de3 * eDiff1;
        const Lanes j32 = -dq3 * (ePos2 - eDiff2) - de3 * eDiff2;
        const Lanes j33 = (-1.0 - r3) - dq3x * (eDiff2 + eDiff1) - de3x * (eDiff2 + eDiff1);

        const Lanes minor = j22 * j33 - j23 * j32;
        const Lanes inverseDet = one / (j11 * minor - j13 * j22 * j31);
        const Lanes step1 = (f1 * minor + j13 * (f2 * j32 - j22 * f3)) * inverseDet;
        const Lanes step2 = (j11 * (f2 * j33 - j23 * f3) + f1 * j23 * j31 - j13 * f2 * j31) * inverseDet;
        const Lanes step3 = (j11 * (j22 * f3 - f2 * j32) - f1 * j22 * j31) * inverseDet;

        s1 = active ? s1 - step1 : s1;
        s2 = active ? s2 - step2 : s2;
        s3 = active ? s3 - step3 : s3;
        for (int l = 0; l < 2; ++l)
            nodeIterations[l] += active[l] != 0 ? 1 : 0;

        const Lanes a1 = step1 < zero ? -step1 : step1, a2 = step2 < zero ? -step2 : step2, a3 = step3 < zero ? -step3 : step3;
        const Lanes largest = a1 > a2 ? (a1 > a3 ? a1 : a3) : (a2 > a3 ? a2 : a3);
        active = active & (largest > 1e-8);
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
            const double y = powerOfScaledFastExp40 (7.4028528e-36, s3[l] - current * sustainOhms, 0.333333);
            step = (y - current) / ((sustainOhms * 0.333333) * y * -40.0 - 1.0);
            current -= step;
            ++currentIterations;
        } while (std::abs (step) > 1e-8 && currentIterations < 32);

        channel.previousInput1 = x1[l];
        channel.previousInput2 = x2[l];
        channel.s1 = s1[l];
        channel.s2 = s2[l];
        channel.s3 = s3[l];
        channel.controlCurrent = current;

        ++stats.solves;
        stats.nodeIterations += nodeIterations[l];
        stats.currentIterations += currentIterations;
        stats.maxNodeIterations = std::max (stats.maxNodeIterations, nodeIterations[l]);
        stats.maxCurrentIterations = std::max (stats.maxCurrentIterations, currentIterations);
    }
}
