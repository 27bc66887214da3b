#include "dsp/RampLength.h"

int rampLengthForRate (float rate)
{
    // Thresholds compared in single precision, as the rates arrive.
    if (rate < 34050.0f)
        return 1024;
    if (rate < 68000.0f)
        return 2048;
    if (rate < 136000.0f)
        return 4096;
    return 8192;
}
