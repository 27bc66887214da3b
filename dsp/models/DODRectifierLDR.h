#pragma once

#include "dsp/DspBase.h"
#include "dsp/EmbeddedTableReaders.h"
#include "dsp/OnePole.h"

#include <cmath>

// The Opto model's detector: rectifies through the lamp-driver table, turns the lamp current into the
// resistance of the light-dependent resistor with its attack and release, and smooths it.
class DODRectifierLDR : public DspBase
{
public:
    static constexpr double darkOhms = 1000000.0;

    DODRectifierLDR();

    void setSampleRate (float rate) override;
    void clearState() override;
    void initCoefficients() override;
    void update() override;

    void setRelease (float value) { releaseValue = value; }
    void updateRelease();

    double getSmoothedOhms (int channel) const { return channel == 0 ? smoothedLeftOhms : smoothedRightOhms; }
    double getAttackCoefficient() const { return attackCoefficient; }
    double getReleaseCoefficient() const { return releaseCoefficient; }

    // Light-dependent resistance for a lamp current read from the table.
    static double lampResistanceOhms (double lampAmps)
    {
        // Fitted LDR law: exponential while dim, a saturating law once the lamp glows.
        if (lampAmps < 1.9818e-4)
            return 999837.280601 * std::exp (-11766.7068506 * lampAmps);
        return 0.111140925425 / (1.0 - 1.00000387486 * std::exp (-0.025328226669 * lampAmps));
    }

    // Returns the channels' new control resistances in place of their signals.
    void processStereo (double& left, double& right)
    {
        double blockedLeft = left, blockedRight = right;
        blocking.processStereo (blockedLeft, blockedRight);
        blockedLeft = left - blockedLeft;
        blockedRight = right - blockedRight;

        double invertedLeft = -blockedLeft, invertedRight = -blockedRight;
        lamp.lookupStereo (blockedLeft, blockedRight, invertedLeft, invertedRight);

        left = follow (lampResistanceOhms (blockedLeft), smoothedLeftOhms);
        right = follow (lampResistanceOhms (blockedRight), smoothedRightOhms);
        smoothing.processStereo (left, right);
    }

    void processMono (double& sample)
    {
        double blocked = sample;
        blocking.processMono (blocked);
        blocked = sample - blocked;

        double inverted = -blocked;
        lamp.lookupMono (blocked, inverted);

        sample = follow (lampResistanceOhms (blocked), smoothedLeftOhms);
        smoothing.processMono (sample);
    }

private:
    // A falling resistance (brighter lamp) follows with the attack, a rising one with the release.
    double follow (double targetOhms, double& smoothedOhms) const
    {
        const double coefficient = targetOhms > smoothedOhms ? releaseCoefficient : attackCoefficient;
        smoothedOhms = targetOhms + (smoothedOhms - targetOhms) * coefficient;
        return smoothedOhms;
    }

    // Its memory starts dark, like the resistances it smooths, so a cleared detector holds its value.
    class DarkStartSmoother : public OnePole
    {
    public:
        void clearState() override
        {
            leftState = darkOhms;
            rightState = darkOhms;
        }
    };

    DODTABBDTableReader lamp;
    double smoothedLeftOhms = darkOhms;
    double smoothedRightOhms = darkOhms;
    double attackCoefficient = 0.0;
    double releaseCoefficient = 0.0;
    float releaseValue = 0.0f;
    OnePole blocking;
    DarkStartSmoother smoothing;
};
