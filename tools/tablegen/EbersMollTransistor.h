#pragma once

// NPN transistor, Ebers-Moll transport model with exact exponentials.
struct EbersMollTransistor
{
    double saturationCurrentAmps = 5.42e-14;
    double forwardBeta = 300.0;
    double reverseBeta = 11.9;
    double thermalVolts = 0.025; // emission coefficient times thermal voltage

    // Terminal currents (into collector and base, out of emitter) and their derivatives by the junction voltages.
    struct Currents
    {
        double collectorAmps, baseAmps, emitterAmps;
        double dCollectorByVbe, dCollectorByVbc;
        double dBaseByVbe, dBaseByVbc;
        double dEmitterByVbe, dEmitterByVbc;
    };

    Currents evaluate (double baseEmitterVolts, double baseCollectorVolts) const;
};

// Diode (Shockley) with its own emission coefficient.
struct ShockleyDiode
{
    double saturationCurrentAmps;
    double thermalVolts;

    double currentAmps (double volts) const;
    double conductanceSiemens (double volts) const;
};
