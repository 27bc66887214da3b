#pragma once

#include <functional>

#include "tests/clap/host/ClapHost.h"
#include "tests/clap/host/ClapRender.h"
#include "tests/clap/host/ClapStreams.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

// What every CLAP test needs: the six parameters as the pedal shows them, and values and states
// moved through the plug-in's own interfaces.
namespace ClapFixture
{
using namespace ClapTest;

constexpr const char* pluginId = "com.movira.vantrel-tr8140";
constexpr int numParameters = 6;
using Values = std::array<double, numParameters>;

// CLAP parameter ids: the processor's parameter order.
namespace Param
{
enum : clap_id
{
    on = 0,
    type = 1,
    link = 2,
    compressor = 3,
    release = 4,
    level = 5
};
} // namespace Param

// After the six: the processor's programs, as the VST3 lists them (value = program index).
constexpr clap_id programParameter = numParameters;
constexpr int numPrograms = 12;

// The processor's defaults in the pedal's units.
constexpr Values defaults { 1.0, 0.0, 0.0, 2.0, 5.0, 5.0 };
// Every value away from its default, FET selected.
constexpr Values distinct { 1.0, 1.0, 1.0, 7.0, 3.0, 6.0 };

inline bool valueOf (const Instance& instance, clap_id id, double& value)
{
    return instance.params()->get_value (instance.plugin, id, &value);
}

inline Values valuesOf (const Instance& instance)
{
    Values values {};
    for (clap_id id = 0; id < numParameters; ++id)
        if (!valueOf (instance, id, values[id]))
            values[id] = std::nan ("");
    return values;
}

// Through params.flush, on the thread the plug-in's state allows: the main thread while inactive.
inline void setByFlush (Instance& instance, const Values& values)
{
    InputEvents events;
    for (clap_id id = 0; id < numParameters; ++id)
        events.add (parameterValue (id, values[id]));
    OutputEvents out;
    const auto flush = [&] { instance.params()->flush (instance.plugin, events.list(), out.list()); };
    if (instance.isActive())
        instance.onAudioThread (flush);
    else
        flush();
}

// Activates, runs job on the audio thread between start_processing and stop_processing, and
// deactivates: one processing run as a host's engine makes it.
inline void whileProcessing (Instance& instance, uint32_t maxFrames, const std::function<void()>& job)
{
    ASSERT_TRUE (instance.activate (48000.0, 1, maxFrames));
    instance.onAudioThread ([&] {
        ASSERT_TRUE (instance.plugin->start_processing (instance.plugin));
        job();
        instance.plugin->stop_processing (instance.plugin);
    });
    instance.deactivate();
}

inline std::vector<TimedValue> atStart (const Values& values)
{
    std::vector<TimedValue> timed;
    for (clap_id id = 0; id < numParameters; ++id)
        timed.push_back ({ 0, id, values[id] });
    return timed;
}

inline Bytes save (const Instance& instance, uint64_t maxPerWrite = UINT64_MAX)
{
    OutStream out (maxPerWrite);
    EXPECT_TRUE (instance.state()->save (instance.plugin, out.stream()));
    return out.written();
}

inline bool load (const Instance& instance, const Bytes& bytes, uint64_t maxPerRead = UINT64_MAX)
{
    InStream in (bytes, maxPerRead);
    return instance.state()->load (instance.plugin, in.stream());
}

// Values a float inside the plug-in holds come back within a few parts in ten million.
inline ::testing::AssertionResult valuesNear (const Values& actual, const Values& expected, double tolerance = 1e-5)
{
    for (size_t i = 0; i < actual.size(); ++i)
        if (!(std::abs (actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure() << "parameter " << i << " holds " << actual[i] << ", not " << expected[i];
    return ::testing::AssertionSuccess();
}

inline bool allInRange (const Values& values)
{
    static constexpr Values maxima { 1.0, 2.0, 1.0, 10.0, 10.0, 10.0 };
    for (size_t i = 0; i < values.size(); ++i)
        if (!(values[i] >= 0.0 && values[i] <= maxima[i]))
            return false;
    return true;
}

// A loud stereo phrase: decaying tones and full-scale noise bursts.
inline Stereo testPhrase (size_t frames)
{
    Stereo audio (frames);
    uint32_t noise = 12345;
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
        {
            const auto envelope = std::exp (-0.0005f * (float)(i % 8000));
            auto x = envelope * std::sin (0.031f * (float)i * (1.0f + 0.3f * (float)c));
            if (i % 24000 > 22000)
            {
                noise = noise * 1664525u + 1013904223u;
                x = (float)noise / 2147483648.0f - 1.0f;
            }
            (c == 0 ? audio.left : audio.right)[i] = x;
        }
    return audio;
}

inline float peakOf (const Stereo& audio)
{
    float peak = 0.0f;
    for (const auto* channel : { &audio.left, &audio.right })
        for (const auto x : *channel)
        {
            if (!std::isfinite (x))
                return INFINITY;
            peak = std::max (peak, std::abs (x));
        }
    return peak;
}

// Half a second of the phrase plays finite and below +24 dBFS.
inline bool processesFiniteAndBounded (Instance& instance)
{
    std::string error;
    const auto out = render (instance, testPhrase (24000), {}, {}, error);
    return error.empty() && peakOf (out) < 16.0f;
}

// A fresh instance of the built plug-in, asserted to exist.
#define VANTREL_NEW_INSTANCE(name)                                                                                                         \
    ClapTest::Instance name (ClapFixture::pluginId);                                                                                       \
    ASSERT_TRUE (ClapTest::Module::shared().loaded()) << ClapTest::Module::shared().error();                                               \
    ASSERT_NE (name.plugin, nullptr);                                                                                                      \
    ASSERT_NE (name.params(), nullptr);                                                                                                    \
    ASSERT_NE (name.state(), nullptr)
} // namespace ClapFixture
