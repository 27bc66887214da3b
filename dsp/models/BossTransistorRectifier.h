#pragma once

#include "dsp/DspBase.h"
#include "dsp/EmbeddedTableReaders.h"
#include "dsp/LinearRamp.h"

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
        long long cappedSolves = 0; // node solves stopped by the iteration cap, unconverged
    };

    // Detector components. E(v) stands for exp (junctionSlopePerVolt v), 1 / 25 mV.
    static constexpr double junctionSlopePerVolt = 40.0;
    static constexpr double nodeFarads = 10e-9; // each of the two diode nodes
    static constexpr double storageFarads = 10e-6; // the storage node
    static constexpr double nodeLeakSiemens = 1e-6; // 1 MOhm from each diode node to ground
    static constexpr double diodeSaturationAmps = 2.52e-9; // the diode into each node
    static constexpr double transistorSaturationAmps = 5.42e-14;
    static constexpr double forwardBeta = 300.0;
    static constexpr double reverseBeta = 11.9;
    static constexpr double supplyVolts = 9.0; // the release resistance charges the storage node towards it
    // Control current of the quiescent circuit, until the first warm-up replaces it.
    static constexpr double quiescentControlAmps = 9.486270598577127e-06;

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
    double getStorageVolts (int channel) const { return channels[channel].storageNodeVolts; }
    float getSustainOhms() const { return sustainRamp.current; }
    int getSustainRampLength() const { return sustainRamp.length; }
    double getReleaseConductance() const { return releaseConductance; }
    const SolverStats& getSolverStats() const { return stats; }
    void resetSolverStats() { stats = {}; }

    void captureSnapshot()
    {
        snapshot[0] = channels[0];
        snapshot[1] = channels[1];
    }

private:
    // Node 1 follows the collector curve's voltage, node 2 the emitter curve's; node 3 stores.
    struct ChannelState
    {
        double previousCollectorInput, previousEmitterInput;
        double collectorNodeVolts, emitterNodeVolts, storageNodeVolts;
        double controlCurrent;
        // One step further back, for the solve's start.
        double collectorInputBefore, emitterInputBefore, collectorNodeVoltsBefore, emitterNodeVoltsBefore;
    };

    void stepSustainRamp() { sustainRamp.step(); }

    // Two channels in the two lanes of a vector register; each lane iterates exactly as it would alone.
    using Lanes = double __attribute__ ((vector_size (16)));
    void solve (Lanes collectorInput, Lanes emitterInput);

    BossTransistorBTableReader collectorCurve;
    BossTransistorCTableReader emitterCurve;
    float releaseValue = 0.2f;
    float sustainValue = 0.0f;
    LinearRamp sustainRamp { 1.0f, 1.0f, 0.0f, 0, 256 }; // in ohms

    ChannelState channels[2];
    // The quiescent circuit, until the first warm-up replaces it.
    static constexpr ChannelState quiescent { 6.810131639502825,      2.1971681542248795,     -0.00013831935706420844,
                                              0.00013886081889551166, 8.999999989945133,      quiescentControlAmps,
                                              6.810131639502825,      2.1971681542248795,     -0.00013831935706420844,
                                              0.00013886081889551166 };
    ChannelState snapshot[2] = { quiescent, quiescent };

    // The node equations' coefficients for one oversampled step h: currents times h / C of their node.
    // Diode nodes (h / nodeFarads):
    double nodeLeak = 0.0; // nodeLeakSiemens: conductance to ground
    double diodeAmps = 0.0; // diodeSaturationAmps: the diode from the node's input
    double forwardLeakAmps = 0.0; // transistorSaturationAmps / forwardBeta: base current to ground
    double reverseLeakAmps = 0.0; // transistorSaturationAmps / reverseBeta: base current to the storage node
    // Storage node (h / storageFarads):
    double collectorAmps = 0.0; // transistorSaturationAmps: the collector current that discharges it
    double storageLeakAmps = 0.0; // transistorSaturationAmps / reverseBeta
    double storageStep = 0.0; // h / storageFarads itself
    double releaseConductance = 0.0;
    double releaseStep = 0.0; // releaseConductance h / storageFarads
    // Junction voltages above which a Newton step is limited: the diode's (at -s) and the base's (at s).
    double diodeCriticalVolts = 0.2;
    double baseCriticalVolts = 0.6;

    SolverStats stats;
};
