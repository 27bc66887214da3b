#pragma once

#include "dsp/DspBase.h"
#include "dsp/FastExp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// Two diodes (from x and -x) into a node that charges a capacitor through 1500 ohm; the release
// pot discharges it. The capacitor voltage drives the FET gate and so sets its resistance.
// Solved per step from the backward-Euler node equations, both channels side by side (see solve).
class OS2FullRectifier : public DspBase
{
public:
    using Lanes = FastExp::Lanes;

    // From reset a full-scale input needs close to 200 iterations while the node climbs the
    // diode curve from zero at about 1 / 25 V per iteration; 1000 leaves room for the full
    // +-9 V swing and only stops a solve that cannot converge.
    static constexpr int maxIterations = 1000;

    // A solve ends with the node within this of the solution (see solve). The capacitor sums these errors
    // over its time constant; this keeps the output within about 1e-7 of the peak of the circuit solved
    // to 1e-12 V.
    static constexpr double solutionToleranceVolts = 1e-9;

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
        state = State {};
        state.capacitorVolts = Lanes {} + 2.4e-7;
        state.nodeVolts = state.nodeVoltsBefore = state.nodeVoltsEarlier = Lanes {} + 1e-7;
    }

    // 1 / 150500 S: release pot at mid travel.
    void initCoefficients() override { releaseSiemens = 6.644518272425249e-06; }

    void update() override { releaseSiemens = 1.0 / ((double)releaseSetting * 280000.0 + 20000.0); }

    // Replaces a clipped output voltage by the FET resistance for the next step.
    void rectify (double& x) { x = fetResistanceOhms (solveMono (x)); }

    void rectify (double& left, double& right)
    {
        const Lanes capacitor = solveStereo (Lanes { left, right });
        left = fetResistanceOhms (capacitor[0]);
        right = fetResistanceOhms (capacitor[1]);
    }

    // The same solves, returning the new capacitor voltages. Mono runs the left channel in both lanes, so
    // it computes the left lane of a stereo solve bit for bit and leaves the right channel's state alone.
    double solveMono (double x)
    {
        State mono;
        for (auto [to, from] : mono.pairedWith (state))
            *to = Lanes {} + (*from)[0];
        solve (mono, Lanes {} + x, 1);
        for (auto [to, from] : state.pairedWith (mono))
            (*to)[0] = (*from)[0];
        return mono.capacitorVolts[0];
    }

    [[gnu::always_inline]] Lanes solveStereo (Lanes x)
    {
        solve (state, x, 2);
        return state.capacitorVolts;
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

    double getCapacitorVolts (int channel) const { return state.capacitorVolts[channel]; }
    double getNodeVolts (int channel) const { return state.nodeVolts[channel]; }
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
    using Mask = long long __attribute__ ((vector_size (16)));

    // Each channel's solution and what its next start is predicted from, one channel a lane.
    struct State
    {
        Lanes capacitorVolts, nodeVolts, nodeVoltsBefore, nodeVoltsEarlier;
        Lanes inputVolts, inputVoltsBefore, inputVoltsEarlier;
        // The node's slope against the input at the last solution.
        Lanes nodePerInputVolt;

        std::array<std::pair<Lanes*, const Lanes*>, 8> pairedWith (const State& other)
        {
            return { { { &capacitorVolts, &other.capacitorVolts },
                       { &nodeVolts, &other.nodeVolts },
                       { &nodeVoltsBefore, &other.nodeVoltsBefore },
                       { &nodeVoltsEarlier, &other.nodeVoltsEarlier },
                       { &inputVolts, &other.inputVolts },
                       { &inputVoltsBefore, &other.inputVoltsBefore },
                       { &inputVoltsEarlier, &other.inputVoltsEarlier },
                       { &nodePerInputVolt, &other.nodePerInputVolt } } };
        }
    };

    // Backward Euler over the step: the capacitor e and the node f obey
    //   capacitor: a (G1 (f - e) - b e) + eOld - e = 0      (a = dt / C, b = release conductance)
    //   node:      G1 (f - e) - Is (D1 + D2 - 2) = 0        (D1 = exp (25 (x - f)), D2 = exp (25 (-x - f)))
    // The capacitor's equation is linear, e = (a G1 f + eOld) / (1 + a (G1 + b)); put into the node's it
    // leaves one equation in f,
    //   F (f) = G1 (1 - a G1 carry) f - G1 carry eOld - Is (D1 + D2 - 2),   carry = 1 / (1 + a (G1 + b)),
    // whose Newton steps are those of the two-equation system (which keeps the linear equation satisfied),
    // at a scalar division each. A lane that has converged keeps its values while the other finishes.
    //
    // The diodes depend on f only through exp (-25 f): a step s multiplies D1 + D2 by e^z, z = 25 s. So
    // along a step F is known exactly, and the step that zeroes it solves
    //   z + beta (e^z - 1 - z) = v,   v = 25 F / F' (Newton's step, scaled),   beta = 25 Is (D1 + D2) / F' in (0, 1).
    // Its series in v to v^5 (reverting the one in z) takes the node to within 0.18 |v|^6 / 25 V of the
    // solution for every beta: below 5e-10 V, as close as a converged solve, wherever |v| <= 1/16. From a
    // predicted start most solves end there, after one exponential pair and one division. A larger step
    // is Newton's, and the next round updates D1 and D2 by e^z.
    [[gnu::always_inline]] void solve (State& s, Lanes x, int channels)
    {
        constexpr double Is = saturationAmps;
        constexpr double seriesReach = 1.0 / 16.0;
        static_assert (0.18 / 25.0 * (seriesReach * seriesReach * seriesReach) * (seriesReach * seriesReach * seriesReach)
                       < solutionToleranceVolts);
        const double carry = 1.0 / (1.0 + timeStepFactor * (releaseSiemens + chargeSiemens));
        const double nodeSiemens = chargeSiemens * (1.0 - timeStepFactor * chargeSiemens * carry);
        const Lanes offsetAmps = s.capacitorVolts * (chargeSiemens * carry) - 2.0 * Is;

        // The start: the node extrapolated quadratically from the last three solutions, moved by where the
        // input departs from its own extrapolation times the node's slope against the input at the last
        // solution; the node follows the input, so on music most solves then need one step. That start is
        // held + slope x, so the diodes' exponents are affine in x too: formed from the input in one
        // multiply-add each, beside the node.
        const Lanes predictedInput = 3.0 * (s.inputVolts - s.inputVoltsBefore) + s.inputVoltsEarlier;
        const Lanes held = 3.0 * (s.nodeVolts - s.nodeVoltsBefore) + s.nodeVoltsEarlier - s.nodePerInputVolt * predictedInput;
        Lanes node = held + s.nodePerInputVolt * x;
        const Lanes heldExponent = held * -25.0;
        Lanes d1 = FastExp::exp (x * ((1.0 - s.nodePerInputVolt) * 25.0) + heldExponent);
        Lanes d2 = FastExp::exp (x * ((1.0 + s.nodePerInputVolt) * -25.0) + heldExponent);
        // The solution lies above offsetAmps / nodeSiemens, where the node's conductance alone carries the
        // capacitor's current (the diodes only add to it), and a Newton step from anywhere above that
        // floor stays above it. An input driven into the rails and jumping from one to the other can
        // throw the extrapolated start tens of volts below: the diodes' exponentials would overflow and
        // the first step give NaN, silencing the model. Such a start is raised to the floor, from where
        // the node climbs to the solution with the diodes' terms within exp (25 (9 V - floor)).
        const Lanes floorVolts = offsetAmps * (1.0 / nodeSiemens);
        const Mask belowFloor = node < floorVolts;
        if (belowFloor[0] | belowFloor[1])
        {
            node = belowFloor ? floorVolts : node;
            d1 = FastExp::exp ((x - node) * 25.0);
            d2 = FastExp::exp ((x + node) * -25.0);
        }
        Lanes nodePerInputVolt = s.nodePerInputVolt;
        Mask active = { -1, -1 };
        Mask laneIterations = {};
        int iterations = 0;
        for (;;)
        {
            const Lanes diodes = d1 + d2;
            const Lanes residualAmps = nodeSiemens * node - offsetAmps - Is * diodes;
            const Lanes voltsPerAmp = 1.0 / (nodeSiemens + (25.0 * Is) * diodes);
            const Lanes v = residualAmps * voltsPerAmp * 25.0;
            const Lanes beta = diodes * voltsPerAmp * (25.0 * Is);
            const Lanes c2 = beta * -0.5;
            const Lanes c3 = beta * (beta * 0.5 - 1.0 / 6.0);
            const Lanes c4 = beta * (beta * (5.0 / 12.0 - beta * 0.625) - 1.0 / 24.0);
            const Lanes c5 = beta * (beta * (5.0 / 24.0 + beta * (beta * 0.875 - 0.875)) - 1.0 / 120.0);
            const Lanes vv = v * v;
            const Lanes reverted = v + vv * ((c2 + v * c3) + vv * (c4 + v * c5));
            // A non-finite input fails this test and so stops at once, as it would on a plain step test,
            // instead of running to the cap; the skeleton's non-finite check then resets the circuit.
            const Mask beyondSeries = (v > seriesReach) | (v < -seriesReach);
            const Lanes z = beyondSeries ? v : reverted;
            const Lanes stepVolts = z * (1.0 / 25.0);
            const Mask done = ~beyondSeries;
            node = active ? node - stepVolts : node;
            // df / dx, for the next step's start.
            nodePerInputVolt = active ? (25.0 * Is) * (d1 - d2) * voltsPerAmp : nodePerInputVolt;
            laneIterations -= active;
            active &= ~done;
            ++iterations;
            if ((active[0] | active[1]) == 0 || iterations >= maxIterations)
                break;

            const Lanes growth = FastExp::exp (z);
            d1 *= growth;
            d2 *= growth;
            // Far outside the circuit's range the product could overflow where the exponential itself does not.
            const Mask ordinary = (growth < 1e100) & (growth > 1e-100);
            if (!(ordinary[0] & ordinary[1]))
            {
                d1 = FastExp::exp ((x - node) * 25.0);
                d2 = FastExp::exp ((x + node) * -25.0);
            }
        }

        // The capacitor's linear equation, its old voltage's share formed before the node is known.
        s.capacitorVolts = node * (timeStepFactor * chargeSiemens * carry) + s.capacitorVolts * carry;
        s.nodeVoltsEarlier = s.nodeVoltsBefore;
        s.nodeVoltsBefore = s.nodeVolts;
        s.nodeVolts = node;
        s.inputVoltsEarlier = s.inputVoltsBefore;
        s.inputVoltsBefore = s.inputVolts;
        s.inputVolts = x;
        s.nodePerInputVolt = nodePerInputVolt;
        peakIterations = std::max (peakIterations, iterations);
        solves += channels;
        totalIterations += laneIterations[0] + (channels == 2 ? laneIterations[1] : 0);
    }

    State state {};
    double timeStepFactor = 0.0;
    double releaseSiemens = 0.0;
};
