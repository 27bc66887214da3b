#include "dsp/models/DODRectifierLDR.h"

namespace
{
// Each coefficient covers 63.2 % of a step in its time.
double followCoefficient (double rate, double milliseconds) { return std::exp (std::log (0.368) / (rate * milliseconds * 0.001)); }
} // namespace

DODRectifierLDR::DODRectifierLDR()
{
    DODRectifierLDR::clearState();
    DODRectifierLDR::initCoefficients();
}

void DODRectifierLDR::setSampleRate (float rate)
{
    sampleRate = rate;
    blocking.setSampleRate (rate);
    smoothing.setSampleRate (rate);
    lamp.setSampleRate (rate);
    lamp.setTable ("TABBD", false);
    lamp.setOversamplingExponent (0);
    lamp.update();
    lamp.swapTable();
}

void DODRectifierLDR::clearState()
{
    smoothedLeftOhms = darkOhms;
    smoothedRightOhms = darkOhms;
    blocking.clearState();
    smoothing.clearState();
}

void DODRectifierLDR::initCoefficients()
{
    releaseCoefficient = std::exp (std::log (0.368) / ((double)sampleRate * 800.0 * 0.001));
    blocking.initCoefficients();
    smoothing.initCoefficients();
}

void DODRectifierLDR::update()
{
    blocking.setCutoff (15.0f);
    smoothing.setCutoff (100.0f);
    attackCoefficient = followCoefficient ((double)sampleRate, 3.5);
    updateRelease();
}

void DODRectifierLDR::updateRelease()
{
    const float releaseMilliseconds = releaseValue * 1400.0f;
    releaseCoefficient = std::exp (std::log (0.368) / (((double)releaseMilliseconds + 100.0) * (double)sampleRate * 0.001));
}
