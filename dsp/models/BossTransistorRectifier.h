#pragma once

#include "dsp/DspBase.h"
#include "dsp/EmbeddedTableReaders.h"

// The VCA model's detector: the biased VCA output passes the transistor curves, two diode pairs charge the
// storage node s3 through the release resistance, and the storage voltage sets the VCA's control current
// through the sustain resistance. Node equations and control current are solved by Newton per sample.
class BossTransistorRectifier : public DspBase
{
public:
    struct SolverStats
    {
        long long solves = 0;
        long long nodeIterations = 0;
        long long currentIterations = 0;
        int maxNodeIterations = 0;
        int maxCurrentIterations = 0;
    };

    BossTransistorRectifier();

    void setSampleRate (float rate) override;
    void clearState() override;
    void initCoefficients() override;
    // Completes the sustain ramp at once and recomputes the release conductance.
    void update() override;

    void setRelease (float value) { releaseValue = value; }
    void setSustain (float taperedValue) { sustainValue = taperedValue; }
    void releaseChanged();
    void sustainChanged();

    // Release slot: 10 kOhm at 0 to 160 kOhm at 1; sustain (tapered): 1.027 MOhm at 0 down to 27 kOhm at 1.
    static float releaseOhmsForValue (float value) { return value * 150000.0f + 10000.0f; }
    static float sustainOhmsForTaper (float taperedValue) { return (1.0f - taperedValue) * 1000000.0f + 27000.0f; }

    // In: the biased VCA voltage per channel. Out: the emitter curve's voltage; the control currents are
    // kept for getControlCurrent.
    void processStereo (double& left, double& right)
    {
        stepSustainRamp();
        double collectorLeft = left, collectorRight = right;
        collectorCurve.processStereo (collectorLeft, collectorRight);
        emitterCurve.processStereo (left, right);
        solve (Lanes { collectorLeft, collectorRight }, Lanes { left, right });
    }

    // Runs the first channel and stores the result into both.
    void processMono (double& sample)
    {
        stepSustainRamp();
        double collector = sample;
        collectorCurve.processMono (collector);
        emitterCurve.processMono (sample);
        channels[1] = channels[0];
        solve (Lanes { collector, collector }, Lanes { sample, sample });
    }

    double getControlCurrent (int channel) const { return channels[channel].controlCurrent; }
    double getStorageVolts (int channel) const { return channels[channel].s3; }
    float getSustainOhms() const { return sustainCurrentOhms; }
    int getSustainRampLength() const { return sustainRampLength; }
    double getReleaseConductance() const { return releaseConductance; }
    const SolverStats& getSolverStats() const { return stats; }
    void resetSolverStats() { stats = {}; }

    void captureSnapshot()
    {
        snapshot[0] = channels[0];
        snapshot[1] = channels[1];
    }

private:
    struct ChannelState
    {
        double previousInput1, previousInput2;
        double s1, s2, s3;
        double controlCurrent;
    };

    void stepSustainRamp()
    {
        if (sustainCounter < sustainRampLength)
        {
            ++sustainCounter;
            sustainCurrentOhms += sustainIncrementOhms;
        }
        if (sustainCounter >= sustainRampLength)
            sustainCurrentOhms = sustainTargetOhms;
    }

    // Two channels in the two lanes of a vector register; each lane iterates exactly as it would alone.
    using Lanes = double __attribute__ ((vector_size (16)));
    void solve (Lanes x1, Lanes x2);

    BossTransistorBTableReader collectorCurve;
    BossTransistorCTableReader emitterCurve;
    float releaseValue = 0.2f;
    float sustainValue = 0.0f;
    float sustainTargetOhms = 1.0f;
    float sustainCurrentOhms = 1.0f;
    float sustainIncrementOhms = 0.0f;
    int sustainCounter = 0;
    int sustainRampLength = 256;

    ChannelState channels[2];
    // The quiescent circuit, until the first warm-up replaces it.
    ChannelState snapshot[2] = { { 6.810131639502825, 2.1971681542248795, -0.00013831935706420844, 0.00013886081889551166,
                                   8.999999989945133, 9.486270598577127e-06 },
                                 { 6.810131639502825, 2.1971681542248795, -0.00013831935706420844, 0.00013886081889551166,
                                   8.999999989945133, 9.486270598577127e-06 } };

    double g1 = 0.0, d1 = 0.0, j1 = 0.0, e1 = 0.0, dd1 = 0.0, dj1 = 0.0, de1 = 0.0;
    double q3 = 0.0, e3 = 0.0, dq3 = 0.0, de3 = 0.0, dq3x = 0.0, de3x = 0.0;
    double storageStep = 0.0; // c3 = h / 1e-5
    double releaseConductance = 0.0;
    double r3 = 0.0;

    SolverStats stats;
};
