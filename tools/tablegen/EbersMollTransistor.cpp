/*
 * Ebers–Moll transistor currents with their analytic derivatives, and the Shockley diode current
 * and conductance, for use in Newton solvers.
 */
#include "tools/tablegen/EbersMollTransistor.h"

#include <cmath>

EbersMollTransistor::Currents EbersMollTransistor::evaluate (double baseEmitterVolts, double baseCollectorVolts) const
{
    // expm1 keeps the leakage currents exact where the junction voltages are near zero.
    const double forwardExcess = std::expm1 (baseEmitterVolts / thermalVolts);
    const double reverseExcess = std::expm1 (baseCollectorVolts / thermalVolts);
    // Derivative of Is · expm1(v / Vt) by v: Is · exp(v / Vt) / Vt.
    const double forwardSlope = std::exp (baseEmitterVolts / thermalVolts) * saturationCurrentAmps / thermalVolts;
    const double reverseSlope = std::exp (baseCollectorVolts / thermalVolts) * saturationCurrentAmps / thermalVolts;

    const double transportAmps = saturationCurrentAmps * (forwardExcess - reverseExcess);
    const double forwardBaseAmps = saturationCurrentAmps / forwardBeta * forwardExcess;
    const double reverseBaseAmps = saturationCurrentAmps / reverseBeta * reverseExcess;

    Currents c;
    // The collector current is the transport current minus the reverse base part. The emitter
    // current is the transport current plus the forward base part. So the base current equals
    // emitter minus collector.
    c.collectorAmps = transportAmps - reverseBaseAmps;
    c.baseAmps = forwardBaseAmps + reverseBaseAmps;
    c.emitterAmps = transportAmps + forwardBaseAmps;
    c.dCollectorByVbe = forwardSlope;
    // Both the transport term (−slope) and the reverse base term (−slope / βR) fall as the
    // base-collector voltage rises.
    c.dCollectorByVbc = -reverseSlope - reverseSlope / reverseBeta;
    c.dBaseByVbe = forwardSlope / forwardBeta;
    c.dBaseByVbc = reverseSlope / reverseBeta;
    c.dEmitterByVbe = forwardSlope + forwardSlope / forwardBeta;
    c.dEmitterByVbc = -reverseSlope;
    return c;
}

double ShockleyDiode::currentAmps (double volts) const { return saturationCurrentAmps * std::expm1 (volts / thermalVolts); }

double ShockleyDiode::conductanceSiemens (double volts) const
{
    return saturationCurrentAmps * std::exp (volts / thermalVolts) / thermalVolts;
}
