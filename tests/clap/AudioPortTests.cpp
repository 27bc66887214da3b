/*
 * Checks what a CLAP host reads to route audio. In each direction there is one main stereo port,
 * and the input and output name each other as their in-place pair. Asking for port 1 fails, and
 * latency reads zero after activation at two sample rates.
 */
#include "tests/clap/ClapFixture.h"

#include <clap/ext/latency.h>

#include <cstring>

// What a host reads to route audio: one main stereo port each way, processed in place, no latency.
namespace
{
using namespace ClapFixture;

TEST (ClapAudioPorts, OneMainStereoPairEachWay)
{
    VANTREL_NEW_INSTANCE (instance);
    const auto* ports = instance.audioPorts();
    ASSERT_NE (ports, nullptr);
    clap_audio_port_info_t info[2] {};
    for (const bool isInput : { true, false })
    {
        SCOPED_TRACE (isInput ? "input" : "output");
        ASSERT_EQ (ports->count (instance.plugin, isInput), 1u);
        // Index 0 holds the input and index 1 the output, so the pairing check after the loop can
        // compare each port with the other.
        auto& port = info[isInput ? 0 : 1];
        ASSERT_TRUE (ports->get (instance.plugin, 0, isInput, &port));
        EXPECT_EQ (port.channel_count, 2u);
        EXPECT_NE (port.flags & CLAP_AUDIO_PORT_IS_MAIN, 0u);
        ASSERT_NE (port.port_type, nullptr);
        EXPECT_STREQ (port.port_type, CLAP_PORT_STEREO);
        EXPECT_GT (std::strlen (port.name), 0u);
    }
    EXPECT_EQ (info[0].in_place_pair, info[1].id);
    EXPECT_EQ (info[1].in_place_pair, info[0].id);
}

TEST (ClapAudioPorts, NoPortBeyondTheFirst)
{
    VANTREL_NEW_INSTANCE (instance);
    const auto* ports = instance.audioPorts();
    ASSERT_NE (ports, nullptr);
    for (const bool isInput : { true, false })
    {
        clap_audio_port_info_t info {};
        // With a count of one, index 1 lies past the end and get must return false.
        EXPECT_FALSE (ports->get (instance.plugin, 1, isInput, &info));
    }
}

TEST (ClapAudioPorts, NoLatencyWhenActive)
{
    VANTREL_NEW_INSTANCE (instance);
    const auto* latency = instance.extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY);
    ASSERT_NE (latency, nullptr);
    for (const double rate : { 44100.0, 96000.0 })
    {
        ASSERT_TRUE (instance.activate (rate, 1, 1024));
        EXPECT_EQ (latency->get (instance.plugin), 0u) << rate;
        // Deactivating before the next rate lets activate be called again.
        instance.deactivate();
    }
}
} // namespace
