#pragma once

#include "dsp/DspBase.h"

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
        nodeVolts[0] = nodeVolts[1] = 1e-7;
    }

    // 1 / 150500 S: release pot at mid travel.
    void initCoefficients() override { releaseSiemens = 6.644518272425249e-06; }

    void update() override { releaseSiemens = 1.0 / ((double)releaseSetting * 280000.0 + 20000.0); }

    // Replaces a clipped output voltage by the FET resistance for the next step.
    void rectify (double& x) { x = fetResistanceOhms (solve (x, capacitorVolts[0], nodeVolts[0])); }

    void rectify (double& left, double& right)
    {
        left = fetResistanceOhms (solve (left, capacitorVolts[0], nodeVolts[0]));
        right = fetResistanceOhms (solve (right, capacitorVolts[1], nodeVolts[1]));
    }

    static double fetResistanceOhms (double capacitorVoltage)
    {
        // Pinch-off 1.372 V, 324 ohm fully on.
        const double gateVolts = std::max (capacitorVoltage - 1.3719999, -1.3719999);
        const double o = 1.0 - gateVolts / -1.372;
        return 324.0 / (o * o);
    }

    double getCapacitorVolts (int channel) const { return capacitorVolts[channel]; }
    double getNodeVolts (int channel) const { return nodeVolts[channel]; }
    double getReleaseSiemens() const { return releaseSiemens; }
    double getTimeStepFactor() const { return timeStepFactor; }

    float releaseSetting = 0.0f;
    // Largest iteration count any solve has needed; for checking the bound.
    int peakIterations = 0;

    static constexpr double capacitorFarads = 5e-6;
    static constexpr double chargeSiemens = 0.0006666666666666666; // 1 / 1500 ohm
    static constexpr double saturationAmps = 2.6e-06;

private:
    // Returns the new capacitor voltage; e and f are the channel's stored state.
    double solve (double x, double& e, double& f)
    {
        constexpr double G1 = chargeSiemens;
        constexpr double Is = saturationAmps;
        const double a = timeStepFactor;
        const double b = releaseSiemens;
        const double eOld = e;
        const double g = -((b + G1) * a) - 1.0;

        int iterations = 0;
        double largestStep;
        do
        {
            const double d1 = std::exp ((x - f) * 25.0);
            const double d2 = std::exp ((-x - f) * 25.0);
            const double f1 = ((f - e) * G1 - e * b) * a + (eOld - e);
            const double f2 = (f - e) * G1 - Is * (d1 + d2 - 2.0);
            // 25 * Is * (D1 + D2) + G1
            const double t = (d1 + d2) * 6.500000000000001e-05 + G1;
            const double u = 1.0 / (-(a * G1) * G1 - g * t);
            const double stepE = -(u * t) * f1 + u * (a * G1) * f2;
            const double stepF = -(u * g) * f2 + u * (-G1) * f1;
            e -= stepE;
            f -= stepF;
            largestStep = std::max (std::abs (stepE), std::abs (stepF));
            ++iterations;
        } while (largestStep > 1e-12 && iterations < maxIterations);

        peakIterations = std::max (peakIterations, iterations);
        return e;
    }

    double capacitorVolts[2] {};
    double nodeVolts[2] {};
    double timeStepFactor = 0.0;
    double releaseSiemens = 0.0;
};
