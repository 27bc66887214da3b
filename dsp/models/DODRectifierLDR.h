#pragma once

#include "dsp/DspBase.h"
#include "dsp/EmbeddedTableReaders.h"
#include "dsp/models/DODLampLaw.h"

#include <cmath>

// The Opto model's detector: rectifies through the lamp-driver table, turns the lamp current into the
// resistance of the light-dependent resistor with its attack and release, and smooths it.
// Each step feeds the next oversampled step's gain, so its arithmetic is arranged for a short path
// from the signal to the smoothed resistance; what does not wait for the signal is worked out beside it.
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

    double getSmoothedOhms (int channel) const { return channels[channel].followedOhms; }
    double getAttackCoefficient() const { return attack.coefficient; }
    double getReleaseCoefficient() const { return release.coefficient; }

    // Light-dependent resistance for a lamp current read from the table.
    static double lampResistanceOhms (double lampAmps) { return DODLampLaw::ohms (lampAmps); }

    // Returns the channels' new control resistances in place of their signals.
    void processStereo (double& left, double& right)
    {
        left = step (left, channels[0]);
        right = step (right, channels[1]);
    }

    void processMono (double& sample) { sample = step (sample, channels[0]); }

private:
    struct Channel
    {
        double blockingMemory = 0.0;
        double followedOhms = darkOhms; // the resistance with its attack and release
        double smoothedOhms = darkOhms;
    };

    // One follow coefficient c and what the smoothing makes of it: the smoothed resistance
    // b0 (t + (f - t) c) - a1 m is t b0 (1 - c) + (f b0 c - a1 m) for target t, followed f, memory m.
    struct Follow
    {
        double coefficient = 0.0;
        double targetWeight = 0.0; // b0 (1 - c)
        double followedWeight = 0.0; // b0 c
    };

    void setFollow (Follow& follow, double coefficient) const
    {
        follow.coefficient = coefficient;
        follow.targetWeight = smoothingB0 * (1.0 - coefficient);
        follow.followedWeight = smoothingB0 * coefficient;
    }

    double step (double volts, Channel& channel) const
    {
        // The 15 Hz high-pass x - (b0 x - a1 m) is (1 - b0) (x - m), since -a1 = 1 - b0.
        const double blocked = blockingPass * (volts - channel.blockingMemory);
        channel.blockingMemory = blockingB0 * volts - blockingA1 * channel.blockingMemory;

        const double targetOhms = lampResistanceOhms (lamp.lookupAgainstNegative (blocked));

        // A falling resistance (brighter lamp) follows with the attack, a rising one with the release.
        const double attackRest = attack.followedWeight * channel.followedOhms - smoothingA1 * channel.smoothedOhms;
        const double releaseRest = release.followedWeight * channel.followedOhms - smoothingA1 * channel.smoothedOhms;
        const bool rising = targetOhms > channel.followedOhms;
        const Follow& follow = rising ? release : attack;
        channel.smoothedOhms = targetOhms * follow.targetWeight + (rising ? releaseRest : attackRest);
        channel.followedOhms = targetOhms + (channel.followedOhms - targetOhms) * follow.coefficient;
        return channel.smoothedOhms;
    }

    DODTABBDTableReader lamp;
    Channel channels[2];
    Follow attack, release;
    float releaseValue = 0.0f;
    // The one-poles start as pass-throughs, until update() sets their cutoffs.
    double blockingB0 = 1.0, blockingA1 = 0.0, blockingPass = 0.0;
    double smoothingB0 = 1.0, smoothingA1 = 0.0;
};
