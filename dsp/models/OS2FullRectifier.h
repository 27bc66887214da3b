#pragma once

#include "dsp/DspBase.h"
#include "dsp/FastExp.h"

#include <algorithm>
#include <cmath>

// Two diodes (from x and -x) into a node that charges a capacitor through 1500 ohm; the release
// pot discharges it. The capacitor voltage drives the FET gate and so sets its resistance.
// Solved per step by Newton's method on the backward-Euler node equations.
class OS2FullRectifier : public DspBase
{
public:
    // From reset a full-scale input needs close to 200 iterations while the node climbs the
    // diode curve from zero at about 1 / 25 V per iteration; 1000 leaves room for the full
    // +-9 V swing and only stops a solve that cannot converge.
    static constexpr int maxIterations = 1000;

    // The iteration matrix is the exact Jacobian, so what a step leaves is the diodes' Taylor remainder; the
    // solve stops once that bounds the next step, and so the distance to the solution, by 1e-9 V. The
    // capacitor sums these errors over its time constant; this keeps the output within about 1e-7 of the
    // peak of the circuit solved to 1e-12 V.
    static constexpr double remainderStopVolts = 1e-9;

    OS2FullRectifier()
    {
        OS2FullRectifier::setSampleRate (44100.0f);
        OS2FullRectifier::clearState();
        OS2FullRectifier::initCoefficients();
    }

    void setSampleRate (float rate) override
    {
        sampleRate = rate;
        timeStepFactor = (1.0 / (double)rate) / capacitorFarads;
    }

    void clearState() override
    {
        capacitorVolts[0] = capacitorVolts[1] = 2.4e-7;
        for (auto* node : { nodeVolts, nodeVoltsBefore, nodeVoltsEarlier })
            node[0] = node[1] = 1e-7;
        for (auto* history : { inputVolts, inputVoltsBefore, inputVoltsEarlier, nodePerInputVolt })
            history[0] = history[1] = 0.0;
    }

    // 1 / 150500 S: release pot at mid travel.
    void initCoefficients() override { releaseSiemens = 6.644518272425249e-06; }

    void update() override { releaseSiemens = 1.0 / ((double)releaseSetting * 280000.0 + 20000.0); }

    // Replaces a clipped output voltage by the FET resistance for the next step.
    void rectify (double& x) { x = fetResistanceOhms (solveMono (x)); }

    void rectify (double& left, double& right)
    {
        solveStereo (left, right);
        left = fetResistanceOhms (left);
        right = fetResistanceOhms (right);
    }

    // The same solves, returning the new capacitor voltages.
    double solveMono (double x)
    {
        const Constants k (timeStepFactor, releaseSiemens);
        Channel channel (x, capacitorVolts[0], predictedNodeVolts (0, x), k);
        int iterations = 0;
        do
        {
            channel.step (k);
            ++iterations;
        } while (!channel.done && iterations < maxIterations);
        finish (channel, 0, iterations);
        return channel.e;
    }

    // Both channels side by side: their Newton iterations are independent, so they overlap in the
    // pipeline. Each channel stops on its own test, exactly as it would alone.
    void solveStereo (double& left, double& right)
    {
        const Constants k (timeStepFactor, releaseSiemens);
        Channel l (left, capacitorVolts[0], predictedNodeVolts (0, left), k);
        Channel r (right, capacitorVolts[1], predictedNodeVolts (1, right), k);
        int iterations = 0;
        do
        {
            if (!l.done)
                l.step (k);
            if (!r.done)
                r.step (k);
            ++iterations;
        } while (!(l.done && r.done) && iterations < maxIterations);
        finish (l, 0, iterations);
        finish (r, 1, iterations);
        left = l.e;
        right = r.e;
    }

    // Pinch-off 1.372 V, 324 ohm fully on: R = 324 / o^2.
    static double fetResistanceOhms (double capacitorVoltage) { return fullyOnOhms / conductanceShare (capacitorVoltage); }

    // o^2, the FET's conductance as a share of its fully-on conductance.
    static double conductanceShare (double capacitorVoltage)
    {
        const double gateVolts = std::max (capacitorVoltage - 1.3719999, -1.3719999);
        const double o = 1.0 - gateVolts / -1.372;
        return o * o;
    }

    static constexpr double fullyOnOhms = 324.0;

    double getCapacitorVolts (int channel) const { return capacitorVolts[channel]; }
    double getNodeVolts (int channel) const { return nodeVolts[channel]; }
    double getReleaseSiemens() const { return releaseSiemens; }
    double getTimeStepFactor() const { return timeStepFactor; }

    float releaseSetting = 0.0f;
    // Largest iteration count any solve has needed, for checking the bound; solves and their iterations.
    int peakIterations = 0;
    long long solves = 0;
    long long totalIterations = 0;

    static constexpr double capacitorFarads = 5e-6;
    static constexpr double chargeSiemens = 0.0006666666666666666; // 1 / 1500 ohm
    static constexpr double saturationAmps = 2.6e-06;

private:
    struct Constants
    {
        Constants (double timeStep, double release) :
            a (timeStep), b (release), g (-((release + chargeSiemens) * timeStep) - 1.0), aG1 (timeStep * chargeSiemens),
            nextStepPerAmp (std::max (aG1, -g)), capacitorCarry (1.0 / (1.0 + timeStep * (release + chargeSiemens)))
        {
        }

        double a, b, g, aG1;
        // The larger of the inverse Jacobian's factors (over u) on the diode equation's residual.
        double nextStepPerAmp;
        // The capacitor's equation is linear: for a node voltage f, e = (aG1 f + eOld) capacitorCarry.
        double capacitorCarry;
    };

    // One channel's solve, held in registers. D1 = exp (25 (x - f)) and D2 = exp (25 (-x - f)) are
    // formed as exp (25 x) exp (-25 f) and exp (-25 x) exp (-25 f): one exponential per iteration.
    // It starts from the predicted node voltage and the capacitor voltage that satisfies the capacitor's
    // (linear) equation there, which every Newton step then keeps satisfied.
    struct Channel
    {
        Channel (double input, double capacitor, double node, const Constants& k) :
            x (input), e ((k.aG1 * node + capacitor) * k.capacitorCarry), f (node), eOld (capacitor),
            up (FastExp::exp (input * 25.0)), down (FastExp::exp (input * -25.0))
        {
        }

        void step (const Constants& k)
        {
            constexpr double G1 = chargeSiemens;
            constexpr double Is = saturationAmps;
            const double common = FastExp::exp (f * -25.0);
            double d1 = up * common;
            double d2 = down * common;
            // Far outside the circuit's range the factors could overflow where the plain form does not.
            if (!(common < 1e200 && common > 1e-200))
            {
                d1 = std::exp ((x - f) * 25.0);
                d2 = std::exp ((-x - f) * 25.0);
            }
            const double f1 = ((f - e) * G1 - e * k.b) * k.a + (eOld - e);
            const double f2 = (f - e) * G1 - Is * (d1 + d2 - 2.0);
            // 25 * Is * (D1 + D2) + G1
            const double t = (d1 + d2) * 6.500000000000001e-05 + G1;
            // The numerators are formed while the division runs.
            const double u = 1.0 / (-k.aG1 * G1 - k.g * t);
            // df / dx at this point, for the next step's start: the diode equation's dF2 / dx through the
            // Jacobian's inverse.
            nodePerInputVolt = k.g * u * (d2 - d1) * (25.0 * Is);
            const double stepE = (-t * f1 + k.aG1 * f2) * u;
            const double stepF = (-k.g * f2 - G1 * f1) * u;
            e -= stepE;
            f -= stepF;
            // What the move leaves in the diode equation is Is (D1 + D2) (exp (25 d) - 1 - 25 d) at most, for
            // a move d of the node: within 312.5 Is (D1 + D2) d^2 (1 + y + y^2), y = 25 |d| <= 1.
            const double y = std::abs (stepF) * 25.0;
            const double remainderAmps = (d1 + d2) * (Is * 312.5) * (stepF * stepF) * (1.0 + y + y * y);
            // Written so that a non-finite input stops at once, as it would on a plain step test, instead of
            // running to the cap; the skeleton's non-finite check then resets the circuit.
            done = !(y > 1.0) && !(remainderAmps * std::abs (u) * k.nextStepPerAmp > remainderStopVolts);
            ++iterations;
        }

        double x, e, f, eOld, up, down;
        double nodePerInputVolt = 0.0;
        bool done = false;
        int iterations = 0;
    };

    // The node voltage extrapolated quadratically from the last three solutions, moved by where the input
    // departs from its own extrapolation times the node's slope against the input at the last solution:
    // the node follows the input, so on music most steps then need one or two iterations.
    double predictedNodeVolts (int index, double input) const
    {
        const double predictedInput = 3.0 * (inputVolts[index] - inputVoltsBefore[index]) + inputVoltsEarlier[index];
        return 3.0 * (nodeVolts[index] - nodeVoltsBefore[index]) + nodeVoltsEarlier[index]
            + nodePerInputVolt[index] * (input - predictedInput);
    }

    void finish (const Channel& channel, int index, int iterations)
    {
        capacitorVolts[index] = channel.e;
        nodeVoltsEarlier[index] = nodeVoltsBefore[index];
        nodeVoltsBefore[index] = nodeVolts[index];
        nodeVolts[index] = channel.f;
        inputVoltsEarlier[index] = inputVoltsBefore[index];
        inputVoltsBefore[index] = inputVolts[index];
        inputVolts[index] = channel.x;
        nodePerInputVolt[index] = channel.nodePerInputVolt;
        peakIterations = std::max (peakIterations, iterations);
        ++solves;
        totalIterations += channel.iterations;
    }

    double capacitorVolts[2] {};
    double nodeVolts[2] {};
    double nodeVoltsBefore[2] {};
    double nodeVoltsEarlier[2] {};
    double inputVolts[2] {};
    double inputVoltsBefore[2] {};
    double inputVoltsEarlier[2] {};
    double nodePerInputVolt[2] {};
    double timeStepFactor = 0.0;
    double releaseSiemens = 0.0;
};
