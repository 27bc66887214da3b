/*
 * Connects the FET compressor's gain stage, rectifier and output high-pass to the skeleton's
 * sample-rate, reset, coefficient and parameter calls. A parameter change takes two calls:
 * setCircuitParameter stores the value in its part, then circuitParameterChanged recomputes only
 * that part. updateCircuit recomputes all three parts.
 */
#include "dsp/models/OS2Compressor.h"

#include "dsp/models/CompressionTaper.h"

#include <cmath>

OS2Compressor::OS2Compressor()
{
    name = "OS2Compressor";
    initialiseModel();
}

void OS2Compressor::setCircuitSampleRate (float oversampledRate)
{
    gainStage.setSampleRate (oversampledRate);
    rectifier.setSampleRate (oversampledRate);
    outputHighpass.setSampleRate (oversampledRate);
}

void OS2Compressor::clearCircuitState()
{
    gainStage.clearState();
    rectifier.clearState();
    outputHighpass.clearState();
    // The FET's state lives in this class rather than in the parts, so clearing the parts alone
    // would keep the previous gain reduction.
    share = Lanes { startShare, startShare };
    scaledConductance = startScaledConductance();
}

void OS2Compressor::initCircuitCoefficients()
{
    gainStage.initCoefficients();
    rectifier.initCoefficients();
    outputHighpass.initCoefficients();
}

void OS2Compressor::updateCircuit()
{
    gainStage.pot = compressionTaper (compValue);
    gainStage.update();
    rectifier.releaseSetting = releaseValue;
    rectifier.update();
    // 3.3862753 Hz output coupling; 10.63829757862956 is pi times that.
    outputHighpass.setCoefficients (3.3862753f, std::tan (10.63829757862956 / (double)outputHighpass.getSampleRate()));
}

void OS2Compressor::setCircuitParameter (int slot, float value)
{
    if (slot == ModelSlot::circuitFirst)
    {
        compValue = value;
        // The gain stage takes the tapered value; its coefficients change only when
        // circuitParameterChanged calls update.
        gainStage.pot = compressionTaper (value);
    }
    else if (slot == ModelSlot::circuitSecond)
    {
        releaseValue = value;
        rectifier.releaseSetting = value;
    }
}

void OS2Compressor::circuitParameterChanged (int slot)
{
    if (slot == ModelSlot::circuitFirst)
        gainStage.update();
    else if (slot == ModelSlot::circuitSecond)
        rectifier.update();
}
