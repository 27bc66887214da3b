// The LV2 as LV2 hosts see it: one input control port per parameter in the units the pedal shows,
// no feature required, ports applied only when the host changes them, presets listed once in
// program order with their port values.
#include "Lv2Instance.h"

#include "processor/FactoryPrograms.h"
#include "processor/ParameterTable.h"
#include "testsupport/MusicLikeSignal.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <X11/Xlib.h>

using Lv2Test::Features;
using Lv2Test::Instance;

namespace
{
struct PortCase
{
    const char* symbol;
    const char* name;
    float minimum, maximum, defaultValue;
    bool toggled, enumeration;
};

const PortCase portCases[] = {
    { "onBypass", "On", 0.0f, 1.0f, 1.0f, true, false },
    { "compressorType", "Type", 0.0f, 2.0f, 0.0f, false, true },
    { "linkOn", "Link", 0.0f, 1.0f, 0.0f, true, false },
    { "compressor", "Compressor", 0.0f, 10.0f, 2.0f, false, false },
    { "release", "Release", 0.0f, 10.0f, 5.0f, false, false },
    { "level", "Level", 0.0f, 10.0f, 5.0f, false, false },
};

float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (auto s : samples)
        peak = std::max (peak, std::isfinite (s) ? std::abs (s) : 1.0e30f);
    return peak;
}

float largestDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max (largest, std::abs (a[i] - b[i]));
    return largest;
}

std::string factoryName (const FactoryPrograms::Entry& entry)
{
    return juce::File::createFileWithoutCheckingPath ("/" + juce::String (entry.path)).getFileNameWithoutExtension().toStdString();
}

// Seconds of music through the plug-in, the ports set as given before it runs.
std::vector<float> render (Features features, int runLength, const std::map<std::string, float>& ports, int32_t maxBlock = 512)
{
    Instance lv2 (features, maxBlock);
    EXPECT_TRUE (lv2.loaded());
    if (! lv2.loaded())
        return {};
    for (const auto& [symbol, value] : ports)
        lv2.port (symbol) = value;
    MusicLikeSignal music (Instance::sampleRate, 48000);
    lv2.process (music.left, music.right, runLength);
    music.left.insert (music.left.end(), music.right.begin(), music.right.end());
    return music.left;
}
} // namespace

TEST (Lv2Ports, EachParameterIsAControlPortInThePedalsUnits)
{
    Instance lv2;
    ASSERT_TRUE (lv2.loaded());
    auto* world = lv2.getWorld();
    const auto* plugin = lv2.getPlugin();
    auto* toggled = lilv_new_uri (world, LV2_CORE__toggled);
    auto* enumeration = lilv_new_uri (world, LV2_CORE__enumeration);
    auto* integer = lilv_new_uri (world, LV2_CORE__integer);
    auto* input = lilv_new_uri (world, LV2_CORE__InputPort);
    auto* control = lilv_new_uri (world, LV2_CORE__ControlPort);

    for (const auto& c : portCases)
    {
        SCOPED_TRACE (c.symbol);
        auto* symbol = lilv_new_string (world, c.symbol);
        const auto* port = lilv_plugin_get_port_by_symbol (plugin, symbol);
        lilv_node_free (symbol);
        ASSERT_NE (port, nullptr);
        EXPECT_TRUE (lilv_port_is_a (plugin, port, input) && lilv_port_is_a (plugin, port, control));

        auto* name = lilv_port_get_name (plugin, port);
        EXPECT_STREQ (lilv_node_as_string (name), c.name);
        lilv_node_free (name);

        LilvNode *defaultValue = nullptr, *minimum = nullptr, *maximum = nullptr;
        lilv_port_get_range (plugin, port, &defaultValue, &minimum, &maximum);
        EXPECT_FLOAT_EQ (lilv_node_as_float (minimum), c.minimum);
        EXPECT_FLOAT_EQ (lilv_node_as_float (maximum), c.maximum);
        EXPECT_FLOAT_EQ (lilv_node_as_float (defaultValue), c.defaultValue);
        lilv_node_free (defaultValue);
        lilv_node_free (minimum);
        lilv_node_free (maximum);

        EXPECT_EQ (lilv_port_has_property (plugin, port, toggled), c.toggled);
        EXPECT_EQ (lilv_port_has_property (plugin, port, enumeration), c.enumeration);
        EXPECT_EQ (lilv_port_has_property (plugin, port, integer), c.enumeration);
        if (c.enumeration)
        {
            std::map<float, std::string> labels;
            auto* points = lilv_port_get_scale_points (plugin, port);
            LILV_FOREACH (scale_points, i, points)
            {
                const auto* point = lilv_scale_points_get (points, i);
                labels[lilv_node_as_float (lilv_scale_point_get_value (point))] = lilv_node_as_string (lilv_scale_point_get_label (point));
            }
            lilv_scale_points_free (points);
            EXPECT_EQ (labels, (std::map<float, std::string> { { 0.0f, "VCA" }, { 1.0f, "FET" }, { 2.0f, "Opto" } }));
        }
    }

    // Nothing a simple host lacks is required, and no parameter is also a property.
    auto* required = lilv_plugin_get_required_features (plugin);
    EXPECT_EQ (lilv_nodes_size (required), 0u);
    lilv_nodes_free (required);
    auto* writable = lilv_new_uri (world, "http://lv2plug.in/ns/ext/patch#writable");
    auto* properties = lilv_plugin_get_value (plugin, writable);
    EXPECT_EQ (properties == nullptr ? 0u : lilv_nodes_size (properties), 0u);
    lilv_nodes_free (properties);
    for (auto* node : { writable, toggled, enumeration, integer, input, control })
        lilv_node_free (node);
}

// Whatever a host gives (no features, an 8-byte integer option, a bound far beyond the usual, runs
// longer than the plug-in's own block), it instantiates and sounds as with a host that gives all.
TEST (Lv2Ports, RunsTheSameWithWhateverFeaturesAndRunLengthsAHostGives)
{
    const std::map<std::string, float> ports { { "compressorType", 1.0f }, { "compressor", 6.0f }, { "release", 3.0f },
                                               { "level", 4.0f } };
    const auto reference = render (Features::full, 512, ports);
    ASSERT_FALSE (reference.empty());
    ASSERT_GT (peakOf (reference), 0.05f);

    struct HostCase
    {
        const char* what;
        Features features;
        int runLength;
    };
    const HostCase cases[] = {
        { "a null feature array", Features::none, 512 },
        { "urid:map only", Features::mapOnly, 512 },
        { "an 8-byte atom:Int block bound", Features::eightByteInt, 512 },
        { "a bound of 2^20", Features::hugeBlock, 512 },
        { "runs of 20000 beyond the fallback block", Features::none, 20000 },
        { "runs beyond the announced bound", Features::full, 3000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto output = render (c.features, c.runLength, ports);
        ASSERT_EQ (output.size(), reference.size());
        // Blocks of other lengths round a glide's steps differently; the sound is the same.
        EXPECT_LT (largestDifference (output, reference), 1.0e-4f * peakOf (reference));
    }
}

// The ports a host sets before it runs are where the plug-in starts: no glide from the defaults
// and no type cross-fade, so a host's render equals the renderer's.
TEST (Lv2Ports, PortsSetBeforeTheFirstRunAreTheStartingPoint)
{
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressorType, ParameterTable::typeValueFor (ParameterTable::opto));
    processor.setParameter (ParameterTable::compressor, 0.7f);
    processor.setParameter (ParameterTable::level, 0.3f);
    processor.prepareToPlay (Instance::sampleRate, 512);
    MusicLikeSignal music (Instance::sampleRate, 48000);
    auto left = music.left, right = music.right;
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (size_t start = 0; start < left.size(); start += 512)
    {
        const auto n = (int) std::min<size_t> (512, left.size() - start);
        block.setSize (2, n, false, false, true);
        block.copyFrom (0, 0, left.data() + start, n);
        block.copyFrom (1, 0, right.data() + start, n);
        processor.processBlock (block, midi);
        std::copy_n (block.getReadPointer (0), n, left.data() + start);
        std::copy_n (block.getReadPointer (1), n, right.data() + start);
    }
    left.insert (left.end(), right.begin(), right.end());

    const auto hosted = render (Features::full, 512, { { "compressorType", 2.0f }, { "compressor", 7.0f }, { "level", 3.0f } });
    ASSERT_EQ (hosted.size(), left.size());
    EXPECT_LT (largestDifference (hosted, left), 1.0e-6f);
}

// A host changes ports; the plug-in changes values itself (here by a restored state, as a program
// change or a preset file from the editor would): a port the host leaves alone never undoes that.
TEST (Lv2Ports, APortIsAppliedOnlyWhenTheHostChangesIt)
{
    Instance lv2;
    ASSERT_TRUE (lv2.loaded());
    std::vector<float> left (2048, 0.1f), right (2048, 0.1f);
    lv2.port ("compressor") = 6.0f;
    lv2.process (left, right, 512);
    EXPECT_FLOAT_EQ (lv2.heldValues()[ParameterTable::compressor], 0.6f);

    // The state of "Funk Snap", without its port values: the stale port still says 6.
    const auto& funk = FactoryPrograms::entries()[5];
    {
        VantrelTR8140AudioProcessor other;
        other.setCurrentProgram (5);
        juce::MemoryBlock chunk;
        other.getStateInformation (chunk);
        const auto text = chunk.toBase64Encoding().toStdString();
        const auto* state = static_cast<const LV2_State_Interface*> (
            lilv_instance_get_extension_data (lv2.getInstance(), LV2_STATE__interface));
        ASSERT_NE (state, nullptr);
        struct Source
        {
            const std::string* text;
            LV2_URID key, type;
        } source { &text, lv2.urid ("https://movira.audio/plugins/vantrel-tr8140:StateString"), lv2.urid (LV2_ATOM__String) };
        state->restore (lilv_instance_get_handle (lv2.getInstance()),
                        [] (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
                        {
                            auto* s = static_cast<Source*> (handle);
                            if (key != s->key)
                                return nullptr;
                            *size = s->text->size() + 1;
                            *type = s->type;
                            *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
                            return s->text->c_str();
                        },
                        &source, 0, nullptr);
    }
    for (int run = 0; run < 3; ++run)
        lv2.process (left, right, 512);
    EXPECT_FLOAT_EQ (lv2.heldValues()[ParameterTable::compressor], funk.compressor);
    EXPECT_FLOAT_EQ (lv2.heldValues()[ParameterTable::level], funk.level);

    // The host's next change counts.
    lv2.port ("compressor") = 3.0f;
    lv2.process (left, right, 512);
    EXPECT_FLOAT_EQ (lv2.heldValues()[ParameterTable::compressor], 0.3f);
}

// Port values outside a range, between steps or not numbers at all: the plug-in holds the nearest
// legal value (or keeps its value for a non-number) and plays bounded, finite audio.
TEST (Lv2Ports, ValuesOutsideARangeOrBetweenStepsAreMadeLegal)
{
    struct ValueCase
    {
        const char* symbol;
        int index;
        float sent, held;
    };
    const ValueCase cases[] = {
        { "compressor", ParameterTable::compressor, 1000.0f, 1.0f },
        { "level", ParameterTable::level, -5.0f, 0.0f },
        { "level", ParameterTable::level, 1.0e30f, 1.0f },
        { "release", ParameterTable::release, std::nanf (""), 0.5f },
        { "level", ParameterTable::level, INFINITY, 0.5f },
        { "compressorType", ParameterTable::compressorType, 1.4f, 0.5f },
        { "compressorType", ParameterTable::compressorType, 7.0f, 1.0f },
        { "compressorType", ParameterTable::compressorType, -1.0f, 0.0f },
        { "onBypass", ParameterTable::onBypass, 0.3f, 0.0f },
        { "onBypass", ParameterTable::onBypass, 0.7f, 1.0f },
        { "linkOn", ParameterTable::linkOn, 0.5f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.symbol) + " " + std::to_string (c.sent));
        Instance lv2;
        ASSERT_TRUE (lv2.loaded());
        lv2.port (c.symbol) = c.sent;
        MusicLikeSignal music (Instance::sampleRate, 9600);
        lv2.process (music.left, music.right, 512);
        EXPECT_FLOAT_EQ (lv2.heldValues()[(size_t) c.index], c.held);
        EXPECT_LT (peakOf (music.left), 16.0f);
        EXPECT_LT (peakOf (music.right), 16.0f);
    }
}

// Hosts list presets by label: each factory program once, numbered in program order, holding the
// program's values as ports; restoring one sets the ports and the plug-in alike.
TEST (Lv2Ports, FactoryPresetsAreListedOnceInProgramOrderWithTheirPortValues)
{
    Instance lv2;
    ASSERT_TRUE (lv2.loaded());
    std::vector<std::string> labels;
    lv2.forEachPreset ([&] (const LilvNode*, const std::string& label) { labels.push_back (label); });
    std::sort (labels.begin(), labels.end());

    const auto& entries = FactoryPrograms::entries();
    std::vector<std::string> expected;
    for (size_t i = 0; i < entries.size(); ++i)
        expected.push_back (juce::String (i + 1).paddedLeft ('0', 2).toStdString() + " " + factoryName (entries[i]));
    EXPECT_EQ (labels, expected);

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& e = entries[i];
        SCOPED_TRACE (expected[i]);
        ASSERT_TRUE (lv2.loadPreset (expected[i]));
        EXPECT_FLOAT_EQ (lv2.port ("compressorType"), 2.0f * e.type);
        EXPECT_FLOAT_EQ (lv2.port ("linkOn"), e.link ? 1.0f : 0.0f);
        EXPECT_NEAR (lv2.port ("compressor"), 10.0f * e.compressor, 1.0e-5f);
        EXPECT_NEAR (lv2.port ("release"), 10.0f * e.release, 1.0e-5f);
        EXPECT_NEAR (lv2.port ("level"), 10.0f * e.level, 1.0e-5f);

        std::vector<float> left (1024, 0.1f), right (1024, 0.1f);
        lv2.process (left, right, 512);
        const auto held = lv2.heldValues();
        EXPECT_FLOAT_EQ (held[ParameterTable::compressorType], e.type);
        EXPECT_FLOAT_EQ (held[ParameterTable::compressor], e.compressor);
        EXPECT_FLOAT_EQ (held[ParameterTable::level], e.level);
    }
}

// The editor's side: when the plug-in's values change inside it (here a program restored without
// its port values, as the editor's program and preset menus change them), its LV2 UI writes the
// host's ports through the host's write_function; ports the host already holds are not written.
TEST (Lv2UiEditorInHost, ValuesChangedInsideThePlugInReachTheHostsPorts)
{
    Instance lv2;
    ASSERT_TRUE (lv2.loaded());
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    const auto parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 400, 500, 0, 0, 0);
    XMapWindow (display, parent);
    XFlush (display);

    auto* library = dlopen (VANTREL_LV2_PATH "/libVantrelTR8140.so", RTLD_NOW);
    ASSERT_NE (library, nullptr);
    const auto uiDescriptor = reinterpret_cast<LV2UI_DescriptorFunction> (dlsym (library, "lv2ui_descriptor"));
    ASSERT_NE (uiDescriptor, nullptr);
    const auto* ui = uiDescriptor (0);
    ASSERT_NE (ui, nullptr);

    std::map<uint32_t, float> written;
    const auto write = [] (LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
    {
        if (size == sizeof (float) && protocol == 0)
            (*static_cast<std::map<uint32_t, float>*> (controller))[port] = *static_cast<const float*> (buffer);
    };
    const LV2_Feature instanceAccess { LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle (lv2.getInstance()) };
    const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*> (parent) };
    const LV2_Feature mapFeature { LV2_URID__map, lv2.getMap() };
    const LV2_Feature idleFeature { LV2_UI__idleInterface, nullptr };
    const LV2_Feature* features[] { &instanceAccess, &parentFeature, &mapFeature, &idleFeature, nullptr };
    LV2UI_Widget widget = nullptr;
    auto* handle = ui->instantiate (ui, "https://movira.audio/plugins/vantrel-tr8140", VANTREL_LV2_PATH "/", write, &written, &widget, features);
    ASSERT_NE (handle, nullptr);
    const auto* idle = static_cast<const LV2UI_Idle_Interface*> (ui->extension_data (LV2_UI__idleInterface));
    ASSERT_NE (idle, nullptr);

    // Parameter ports follow the four audio ports, in parameter order.
    const auto portOf = [] (int parameter) { return (uint32_t) (4 + parameter); };
    for (const auto& c : portCases)
    {
        const auto index = (int) (&c - portCases);
        ui->port_event (handle, portOf (index), sizeof (float), 0, &lv2.port (c.symbol));
    }
    const auto pump = [&] (double seconds, size_t until)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
        while (juce::Time::getMillisecondCounterHiRes() < end && written.size() < until)
        {
            idle->idle (handle);
            juce::Thread::sleep (5);
        }
    };
    pump (0.3, 1);
    EXPECT_TRUE (written.empty()) << "ports the host holds were written again";

    // Program 6 ("Funk Snap") restored as a bare state: the host's ports still hold the defaults.
    VantrelTR8140AudioProcessor other;
    other.setCurrentProgram (5);
    const auto& funk = FactoryPrograms::entries()[5];
    bool restored = false;
    lv2.forEachPreset ([&] (const LilvNode* preset, const std::string& label)
    {
        if (label != "06 Funk Snap" || restored)
            return;
        if (auto* state = lilv_state_new_from_world (lv2.getWorld(), lv2.getMap(), preset))
        {
            lilv_state_restore (state, lv2.getInstance(), nullptr, nullptr, 0, nullptr);
            lilv_state_free (state);
            restored = true;
        }
    });
    ASSERT_TRUE (restored);
    pump (5.0, 5);

    EXPECT_FLOAT_EQ (written[portOf (ParameterTable::compressorType)], 1.0f);
    EXPECT_FLOAT_EQ (written[portOf (ParameterTable::linkOn)], 1.0f);
    EXPECT_NEAR (written[portOf (ParameterTable::compressor)], 10.0f * funk.compressor, 1.0e-5f);
    EXPECT_NEAR (written[portOf (ParameterTable::release)], 10.0f * funk.release, 1.0e-5f);
    EXPECT_NEAR (written[portOf (ParameterTable::level)], 10.0f * funk.level, 1.0e-5f);
    EXPECT_EQ (written.count (portOf (ParameterTable::onBypass)), 0u) << "On did not change";

    ui->cleanup (handle);
    XDestroyWindow (display, parent);
    XCloseDisplay (display);
}
