// Google Test first: the X11 headers the wrapper includes define names Google Test uses.
#include <gtest/gtest.h>

#include "clap/ClapPlugin.h"
#include "tests/clap/host/ClapEvents.h"

#include <clap/entry.h>
#include <clap/plugin-factory.h>

// Changes made inside the plug-in (what the editor does: a knob with its gesture, a program) reach
// the host as parameter events, through flush while stopped and through the next block while
// processing; the host's own values and a loaded state are not sent back. The wrapper is compiled
// into this test so the processor behind it can be driven as its editor drives it.
extern "C" const clap_plugin_entry_t clap_entry;

namespace
{
struct RecordingHost
{
    int flushRequests = 0;
    int rescans = 0;
    int callbacks = 0;

    clap_host_params_t params {
        [] (const clap_host_t* h, clap_param_rescan_flags) { self (h).rescans++; },
        [] (const clap_host_t*, clap_id, clap_param_clear_flags) {},
        [] (const clap_host_t* h) { self (h).flushRequests++; },
    };
    clap_host_t host {
        CLAP_VERSION_INIT, this, "test", "Movira", "", "1",
        [] (const clap_host_t* h, const char* id) -> const void*
        { return std::strcmp (id, CLAP_EXT_PARAMS) == 0 ? &self (h).params : nullptr; },
        [] (const clap_host_t*) {},
        [] (const clap_host_t*) {},
        [] (const clap_host_t* h) { self (h).callbacks++; },
    };

    static RecordingHost& self (const clap_host_t* h) { return *static_cast<RecordingHost*> (h->host_data); }
};

class ClapOutgoing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* factory = static_cast<const clap_plugin_factory_t*> (clap_entry.get_factory (CLAP_PLUGIN_FACTORY_ID));
        ASSERT_NE (factory, nullptr);
        plugin = factory->create_plugin (factory, &recording.host, factory->get_plugin_descriptor (factory, 0)->id);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->init (plugin));
        params = static_cast<const clap_plugin_params_t*> (plugin->get_extension (plugin, CLAP_EXT_PARAMS));
        processor = ClapPlugin::from (plugin).getProcessor();
        ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 256));
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->destroy (plugin);
    }

    // One block of silence with the given host events; returns what the plug-in sent.
    void processBlock (const ClapTest::InputEvents& in, ClapTest::OutputEvents& out)
    {
        std::vector<float> left (64), right (64);
        float* channels[] = { left.data(), right.data() };
        clap_audio_buffer_t input {}, output {};
        input.data32 = output.data32 = channels;
        input.channel_count = output.channel_count = 2;
        clap_process_t context {};
        context.steady_time = -1;
        context.frames_count = 64;
        context.audio_inputs = &input;
        context.audio_outputs = &output;
        context.audio_inputs_count = context.audio_outputs_count = 1;
        context.in_events = in.list();
        context.out_events = out.list();
        ASSERT_EQ (plugin->process (plugin, &context), CLAP_PROCESS_CONTINUE);
    }

    double hostValue (clap_id id)
    {
        double value = -1.0;
        EXPECT_TRUE (params->get_value (plugin, id, &value));
        return value;
    }

    RecordingHost recording;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;
    juce::AudioProcessor* processor = nullptr;
};

using Event = std::pair<uint16_t, clap_id>;

TEST_F (ClapOutgoing, AKnobTurnedInTheEditorReachesTheHostWithItsGesture)
{
    auto* compressor = processor->getParameters()[3];
    compressor->beginChangeGesture();
    compressor->setValueNotifyingHost (0.7f);
    compressor->endChangeGesture();

    // Not processing: the host is asked to flush, and the flush carries the change.
    EXPECT_GT (recording.flushRequests, 0);
    ClapTest::InputEvents none;
    ClapTest::OutputEvents out;
    params->flush (plugin, none.list(), out.list());
    EXPECT_EQ (out.parameterEvents(), (std::vector<Event> { { CLAP_EVENT_PARAM_GESTURE_BEGIN, 3 }, { CLAP_EVENT_PARAM_VALUE, 3 }, { CLAP_EVENT_PARAM_GESTURE_END, 3 } }));
    ASSERT_EQ (out.parameterValues().size(), 1u);
    EXPECT_NEAR (out.parameterValues()[0].value, 7.0, 1e-5);
    EXPECT_NEAR (hostValue (3), 7.0, 1e-5);

    // Sent once only.
    ClapTest::OutputEvents again;
    params->flush (plugin, none.list(), again.list());
    EXPECT_EQ (again.size(), 0u);
}

TEST_F (ClapOutgoing, AProgramChosenWhileProcessingArrivesInTheNextBlock)
{
    ASSERT_TRUE (plugin->start_processing (plugin));
    processor->setCurrentProgram (3);

    ClapTest::InputEvents none;
    ClapTest::OutputEvents out;
    processBlock (none, out);
    // The six values and the program parameter's new value.
    const auto values = out.parameterValues();
    ASSERT_EQ (values.size(), 7u);
    for (const auto& value : values)
        EXPECT_NEAR (value.value, hostValue (value.param_id), 1e-6) << "parameter " << value.param_id;
    EXPECT_NEAR (hostValue (6), 3.0, 1e-9);
    plugin->stop_processing (plugin);
}

TEST_F (ClapOutgoing, HostValuesAndLoadedStatesAreNotSentBack)
{
    ASSERT_TRUE (plugin->start_processing (plugin));
    ClapTest::InputEvents hostChange { ClapTest::parameterValue (4, 8.0, 10) };
    ClapTest::OutputEvents out;
    processBlock (hostChange, out);
    EXPECT_EQ (out.size(), 0u);
    EXPECT_NEAR (hostValue (4), 8.0, 1e-5);
    plugin->stop_processing (plugin);

    // A state saved at other values, loaded: the host is told to read the values again instead.
    const auto* state = static_cast<const clap_plugin_state_t*> (plugin->get_extension (plugin, CLAP_EXT_STATE));
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    processor->getParameters()[5]->setValueNotifyingHost (0.9f);
    ClapTest::InputEvents none;
    ClapTest::OutputEvents drained;
    params->flush (plugin, none.list(), drained.list());

    struct Reader { const juce::MemoryBlock& data; size_t at = 0; } reader { saved };
    clap_istream_t stream { &reader, [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
    {
        auto& r = *static_cast<Reader*> (s->ctx);
        const auto n = std::min<uint64_t> (size, r.data.getSize() - r.at);
        std::memcpy (buffer, static_cast<const char*> (r.data.getData()) + r.at, n);
        r.at += n;
        return (int64_t) n;
    } };
    const auto rescansBefore = recording.rescans;
    ASSERT_TRUE (state->load (plugin, &stream));
    EXPECT_GT (recording.rescans, rescansBefore);
    ClapTest::OutputEvents out2;
    params->flush (plugin, none.list(), out2.list());
    EXPECT_EQ (out2.size(), 0u);
    EXPECT_NEAR (hostValue (5), 5.0, 1e-5);
}
} // namespace
