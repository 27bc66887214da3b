/*
 * Tests the framework base classes: the ramp length chosen for each sample rate, the names and
 * default rate of the base classes, the order in which reset calls its two hooks, and the defaults
 * of a model that has no parameters.
 */
#include "dsp/ModuleBase.h"
#include "dsp/ModuleModel.h"
#include "dsp/RampLength.h"

#include <gtest/gtest.h>

namespace
{
TEST (Framework, RampLengthForRate)
{
    // The length doubles at 34050 and 68000 Hz, from 1024 up to 4096, and is capped at 8192 from
    // 136000 Hz on.
    const std::pair<float, int> cases[] = { { 22050.0f, 1024 }, { 32000.0f, 1024 },  { 34049.0f, 1024 },  { 34050.0f, 2048 },
                                            { 44100.0f, 2048 }, { 48000.0f, 2048 },  { 67999.0f, 2048 },  { 68000.0f, 4096 },
                                            { 96000.0f, 4096 }, { 136000.0f, 8192 }, { 192000.0f, 8192 }, { 384000.0f, 8192 } };
    for (auto [rate, length] : cases)
        EXPECT_EQ (rampLengthForRate (rate), length) << rate;
}

// Appends a letter for each hook call, so the order reset uses can be compared as a string.
struct Recorder : ModuleBase
{
    std::string calls;
    void clearState() override { calls += "c"; }
    void initCoefficients() override { calls += "i"; }
    void processStereo (double&, double&) override {}
    void processMono (double&) override {}
};

struct EmptyModel : ModuleModel
{
    void processStereo (float*, float*, int) override {}
    void processMono (float*, int) override {}
    void setParameter (int, float) override {}
    void parameterChanged (int) override {}
    float getDefaultParameterValue (int) const override { return 0.0f; }
    const char* getParameterName (int) const override { return ""; }
    void updateAll() override {}
};

struct Unnamed : DspBase
{
    // With a null name, getName must read back an empty string.
    Unnamed() { name = nullptr; }
};

TEST (Framework, NamesRateAndResetOrder)
{
    Recorder component;
    EXPECT_STREQ (component.getName(), "ModuleBase");
    EXPECT_FLOAT_EQ (component.getSampleRate(), 44100.0f);
    component.setSampleRate (96000.0f);
    EXPECT_FLOAT_EQ (component.getSampleRate(), 96000.0f);
    component.reset();
    // reset calls clearState first, then initCoefficients.
    EXPECT_EQ (component.calls, "ci");

    EXPECT_STREQ (DspBase().getName(), "DspBase");
    EXPECT_STREQ (Unnamed().getName(), "");

    EmptyModel model;
    EXPECT_STREQ (model.getName(), "ModuleModel");
    // Without parameter storage, getParameter returns 0, getParameterValues returns null, and the
    // block size starts at 0.
    EXPECT_EQ (model.getParameter (0), 0.0f);
    EXPECT_EQ (model.getParameterValues(), nullptr);
    EXPECT_EQ (model.getNumParameters(), 0);
    EXPECT_EQ (model.getBlockSize(), 0);
    model.setBlockSize (512);
    EXPECT_EQ (model.getBlockSize(), 512);
}
} // namespace
