/*
 * Models a VCA compressor at the oversampled rate. The blocked input is scaled by a VCA whose gain
 * is the previous sample's control current times a shared gain-law table, read at the difference
 * between the signal and its pre-VCA filtered copy. The smoothed VCA output, offset by 2.75, runs
 * through two transistor curves. The Detector then solves three node voltages by Newton's method,
 * and a second Newton loop turns the third voltage into the next control current. Each channel's
 * state lives in a Channel, while the Detector holds the rate-scaled constants both channels
 * share, the release conductance r3 and a count of capped solves.
 */
#pragma once

#include "dsp/EmbeddedTableReaders.h"
#include "dsp/OnePole.h"
#include "dsp/models/BossCompressor.h"
#include "dsp/models/BossPreVCAFilter.h"
#include "dsp/models/CompressionTaper.h"
#include "dsp/models/ModelSkeleton.h"
#include "dsp/models/TanhTable.h"

#include <algorithm>
#include <cmath>

// The VCA circuit written plainly, one channel after the other: the detector's node equations with the
// circuit's own iteration matrix and three divisions by its determinant, E(v) by twelve squarings, and
// the control current through the power itself. What the production model's faster solves must agree
// with. Prepared once (its clearState returns to the start values, not to a captured snapshot).
class ReferenceVca final : public ModelSkeleton<ReferenceVca, PlainOversampler>
{
public:
    ReferenceVca()
    {
        name = "ReferenceVca";
        initialiseModel();
    }

    // Approximates exp(40 v) as (1 + 40 v / 4096)^4096, since twelve squarings raise to the power
    // 2^12; 0 volts gives exactly 1.
    static double junction (double volts)
    {
        double t = (volts * 40.0) * (1.0 / 4096.0) + 1.0;
        for (int i = 0; i < 12; ++i)
            t *= t;
        return t;
    }

    struct Channel
    {
        // Start state of a channel: previous inputs, node voltages and both currents, which
        // clearCircuitState copies back.
        double x1p = 6.810131639502825, x2p = 2.1971681542248795;
        double s1 = -0.00013831935706420844, s2 = 0.00013886081889551166, s3 = 8.999999989945133;
        double detectorCurrent = 9.486270598577127e-06, vcaCurrent = 9.486270598577127e-06;
    };

    // One detector solve as the circuit's equations give it; returns the new control current.
    struct Detector
    {
        // Set by setRate, except r3, which stays 0 until the release parameter is applied.
        double g1, d1, j1, e1, dd1, dj1, de1, q3, e3, dq3, de3, dq3x, de3x, c3, r3 = 0.0;
        // The circuit's own bounds; a converged reference raises the cap and tightens the stop.
        int nodeIterationCap = 32;
        double nodeStopVolts = 1e-8;
        // Counts solves that reached nodeIterationCap without meeting nodeStopVolts.
        long long cappedSolves = 0;

        void setRate (double fs2)
        {
            // h is the time step, and c1 and c3 are the step over two capacitances; each constant
            // below is a fixed value scaled by one of them, and the x-suffixed pair carry the 40
            // from the exponential's derivative.
            const double h = 1.0 / fs2, c1 = h / 1e-8;
            c3 = h / 1e-5;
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
        }

        void solve (Channel& ch, double x1, double x2, double sustainOhms)
        {
            double s1 = ch.s1, s2 = ch.s2, s3 = ch.s3;
            bool converged = false;
            for (int iteration = 0; iteration < nodeIterationCap && !converged; ++iteration)
            {
                // Six exponentials per iteration: each node against ground and against s3.
                const double n1 = junction (-s1), p1 = junction (s1), q1 = junction (s1 - s3);
                const double n2 = junction (-s2), p2 = junction (s2), q2 = junction (s2 - s3);
                // ch.x1p and ch.s1 are the previous sample's input and voltage, so (ch.x1p -
                // ch.s1) carries that sample's state into this step.
                const double F1 = (s1 - x1) + (ch.x1p - ch.s1) + g1 * s1 - d1 * (n1 - 1.0) + j1 * (p1 - 1.0) + e1 * (q1 - 1.0);
                const double F2 = (s2 - x2) + (ch.x2p - ch.s2) + g1 * s2 - d1 * (n2 - 1.0) + j1 * (p2 - 1.0) + e1 * (q2 - 1.0);
                const double F3 = r3 * (9.0 - s3) + (ch.s3 - s3) - q3 * ((p2 - q2) + (p1 - q1)) + e3 * ((q2 - 1.0) + (q1 - 1.0));
                const double J11 = dd1 * n1 + (1.0 + g1) + dj1 * p1 + de1 * q1, J13 = -de1 * q1;
                const double J22 = dd1 * n2 + (1.0 + g1) + dj1 * p2 + de1 * q2, J23 = -de1 * q2;
                const double J31 = -dq3 * (p1 - q1) - de3 * q1;
                const double J32 = -dq3 * (p2 - q2) - de3 * q2;
                const double J33 = (-1.0 - r3) - dq3x * (q2 + q1) - de3x * (q2 + q1);
                // With J12 and J21 zero, Cramer's rule needs only this determinant and the three
                // quotients below.
                const double det = J11 * (J22 * J33 - J23 * J32) - J13 * J22 * J31;
                const double step1 = (F1 * (J22 * J33 - J23 * J32) + J13 * (F2 * J32 - J22 * F3)) / det;
                const double step2 = (J11 * (F2 * J33 - J23 * F3) + F1 * J23 * J31 - J13 * F2 * J31) / det;
                const double step3 = (J11 * (J22 * F3 - F2 * J32) - F1 * J22 * J31) / det;
                s1 -= step1;
                s2 -= step2;
                s3 -= step3;
                // Written as a negation, so a NaN step also ends the loop.
                converged = !(std::max ({ std::abs (step1), std::abs (step2), std::abs (step3) }) > nodeStopVolts);
            }
            // The last iterate is kept even when the cap was reached.
            cappedSolves += converged ? 0 : 1;
            ch.x1p = x1;
            ch.x2p = x2;
            ch.s1 = s1;
            ch.s2 = s2;
            ch.s3 = s3;

            // Starts from the previous sample's current.
            double current = ch.detectorCurrent;
            for (int iteration = 0; iteration < 32; ++iteration)
            {
                // Newton solve of I = (7.4028528e-36·E(s3 - I·R))^0.333333 with R the sustain
                // resistance; the denominator is the derivative of y - I, using dy/dI =
                // -R·0.333333·40·y, and the loop stops at |step| ≤ 1e-8 or after 32 iterations.
                const double y = std::pow (7.4028528e-36 * junction (s3 - current * sustainOhms), 0.333333);
                const double step = (y - current) / ((sustainOhms * 0.333333) * y * -40.0 - 1.0);
                current -= step;
                if (!(std::abs (step) > 1e-8))
                    break;
            }
            ch.detectorCurrent = current;
        }
    };

    // Exposes each channel's state and the detector, whose cap and stop can be changed and whose
    // cappedSolves can be read.
    const Channel& channel (int c) const { return channels[c]; }
    Detector& getDetector() { return detector; }

private:
    friend class ModelSkeleton<ReferenceVca, PlainOversampler>;

    void setCircuitSampleRate (float rate)
    {
        for (auto* filter : { &blocking, &smoothing, &outputFilter })
            filter->setSampleRate (rate);
        preVca.setSampleRate (rate);
        for (auto* reader : std::initializer_list<NL1TableReader*> { &collectorCurve, &emitterCurve })
        {
            reader->setSampleRate (rate);
            // The two readers are told apart by address, so collectorCurve and emitterCurve load
            // different tables.
            reader->setTable (reader == &collectorCurve ? "TransistorB" : "TransistorC", false);
            reader->setOversamplingExponent (0);
            reader->update();
            reader->swapTable();
        }
        detector.setRate ((double)rate);
        // The warmup length follows the rate through BossCompressor.
        warmupSteps = BossCompressor::warmupStepsForRate (rate);
    }

    void clearCircuitState()
    {
        for (auto* filter : { &blocking, &smoothing, &outputFilter })
            filter->clearState();
        preVca.clearState();
        channels[0] = channels[1] = Channel {};
    }

    void initCircuitCoefficients()
    {
        for (auto* filter : { &blocking, &smoothing, &outputFilter })
            filter->initCoefficients();
        preVca.initCoefficients();
    }

    void updateCircuit()
    {
        blocking.setCutoff (10.0f);
        smoothing.setCutoff (1061.033f);
        outputFilter.setCutoff (53.052f);
        preVca.update();
        // Both parameters are applied before warmup, so r3 and sustainOhms are set when the
        // detector first runs.
        circuitParameterChanged (ModelSlot::circuitFirst);
        circuitParameterChanged (ModelSlot::circuitSecond);
        // Silent unlinked stereo steps let the filters and detector settle away from the start
        // values; after this the channels no longer hold Channel {}.
        for (int i = 0; i < warmupSteps; ++i)
        {
            double left = 0.0, right = 0.0;
            step (left, right, false);
        }
    }

    // circuitFirst holds release, and every other slot holds sustain.
    void setCircuitParameter (int slot, float value) { (slot == ModelSlot::circuitFirst ? release : sustain) = value; }

    void circuitParameterChanged (int slot)
    {
        if (slot == ModelSlot::circuitFirst)
            detector.r3 = (1.0 / (double)(release * 150000.0f + 10000.0f)) * detector.c3;
        else
            sustainOhms = (1.0f - compressionTaper (sustain)) * 1000000.0f + 27000.0f;
    }

    double vca (double u, double a, double& current) const
    {
        // The floor is written back to the channel's vcaCurrent and keeps the gain from reaching
        // zero.
        current = std::max (current, 1e-20);
        // At the start current 9.486e-6 the factor is about -1.42 times the gain-law value, and
        // the product is limited to ±12.
        return std::clamp (-150000.0 * current * gainLaw (20.0 * (u - a)), -12.0, 12.0);
    }

    void step (double& left, double& right, bool linked)
    {
        double lowLeft = left, lowRight = right;
        blocking.processStereo (lowLeft, lowRight);
        // u is the input minus its 10 Hz lowpass.
        const double uLeft = left - lowLeft, uRight = right - lowRight;
        double aLeft = uLeft, aRight = uRight;
        preVca.processStereo (aLeft, aRight);
        // Uses the currents from the previous sample's detector solves.
        double wLeft = vca (uLeft, aLeft, channels[0].vcaCurrent), wRight = vca (uRight, aRight, channels[1].vcaCurrent);
        smoothing.processStereo (wLeft, wRight);
        const double bLeft = wLeft + 2.75, bRight = wRight + 2.75;
        double x1Left = bLeft, x1Right = bRight, x2Left = bLeft, x2Right = bRight;
        collectorCurve.processStereo (x1Left, x1Right);
        emitterCurve.processStereo (x2Left, x2Right);
        detector.solve (channels[0], x1Left, x2Left, (double)sustainOhms);
        detector.solve (channels[1], x1Right, x2Right, (double)sustainOhms);
        // New currents take effect on the next sample, and linking gives both channels the smaller
        // one.
        channels[0].vcaCurrent = channels[0].detectorCurrent;
        channels[1].vcaCurrent = channels[1].detectorCurrent;
        if (linked)
            channels[0].vcaCurrent = channels[1].vcaCurrent = std::min (channels[0].vcaCurrent, channels[1].vcaCurrent);
        // The result is the emitter-curve signal minus its lowpass.
        double outLeft = x2Left, outRight = x2Right;
        outputFilter.processStereo (outLeft, outRight);
        left = x2Left - outLeft;
        right = x2Right - outRight;
    }

    void processCircuitStereo (double& left, double& right) { step (left, right, blockLinked); }

    void processCircuitMono (double& sample)
    {
        // Mono runs the stereo step with a copy on the right and no link, so channel 1's state
        // advances too.
        double right = sample;
        step (sample, right, false);
    }

    // The output is inverted in sign.
    float outputSample (double y, float level) const { return -((float)y * level); }

    OnePoleV2 blocking, smoothing, outputFilter;
    BossPreVCAFilter preVca;
    // Every instance reads the one shared table through this reference.
    const TanhTable& gainLaw = TanhTable::shared();
    BossTransistorBTableReader collectorCurve;
    BossTransistorCTableReader emitterCurve;
    Detector detector;
    Channel channels[2];
    float release = 0.2f, sustain = 0.2f, sustainOhms = 1.0f;
    int warmupSteps = 3000;
};
