// An LV2 host asks for the values of the plug-in's parameters with patch:Get (to show them after
// instantiating it, restoring a state or loading a preset); the plug-in answers on its notify
// port with a patch:Set per parameter. Driven here through lilv, as LV2 hosts do, with no host
// library in between that keeps values of its own.
#include "processor/FactoryPrograms.h"
#include "processor/ParameterTable.h"

// The LV2 headers JUCE carries are not clean under GCC's -Wparentheses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/presets/presets.h>
#include <lv2/urid/urid.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace
{
// Each run hands the plug-in exactly this many frames. The same number is announced to the plug-in
// as its maximum block length and sizes the four audio buffers.
constexpr uint32_t blockSize = 256;
constexpr double sampleRate = 48000.0;

// Hands out IDs 1, 2, 3 and so on in the order URIs are first asked for, and never 0. emplace
// leaves an existing entry alone, so asking again returns the first ID: if "a" gets 1 and "b" gets
// 2, asking for "a" again still gives 1.
struct UridMap
{
    std::map<std::string, LV2_URID> ids;

    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& ids = static_cast<UridMap*> (handle)->ids;
        // The argument is computed before insertion, so the first URI gets 0 + 1 = 1. When the URI
        // is already present, the computed number is thrown away.
        return ids.emplace (uri, (LV2_URID) ids.size() + 1).first->second;
    }
};

// One instance of the built bundle with its ports connected; run() hands it one block of silence
// and the given messages, and returns the parameter values its notify port sent, by ID.
class Lv2Instance
{
public:
    // Steps run in order: hold the library, load the bundle, pick the plug-in, build the features,
    // instantiate, connect every port, activate. If no plug-in or no instance comes out, the
    // constructor stops early and loaded() reports false.
    Lv2Instance()
    {
        // lilv unloads the plug-in's library when the instance goes; the other tests in this program
        // load it again through JUCE's host. Held loaded for the whole run, it keeps one mapping, and
        // LeakSanitizer's walk over the threads at exit does not meet the stale one.
        static void* const heldLibrary = dlopen (VANTREL_LV2_PATH "/libVantrelTR8140.so", RTLD_NOW | RTLD_NODELETE);
        (void) heldLibrary;

        world = lilv_world_new();
        const auto bundlePath = std::string (VANTREL_LV2_PATH) + "/";
        auto* bundle = lilv_new_file_uri (world, nullptr, bundlePath.c_str());
        lilv_world_load_bundle (world, bundle);
        lilv_node_free (bundle);

        // After the loop, plugin is the last plug-in the world lists, or null if it lists none.
        const auto* plugins = lilv_world_get_all_plugins (world);
        LILV_FOREACH (plugins, i, plugins)
            plugin = lilv_plugins_get (plugins, i);
        if (plugin == nullptr)
            return;

        int32_t maxBlock = (int32_t) blockSize;
        // A single maxBlockLength option carries blockSize as a 4-byte atom:Int. The all-zero
        // entry after it ends the list.
        options = { { { LV2_OPTIONS_INSTANCE, 0, urid (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), urid (LV2_ATOM__Int), &maxBlock },
                      { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } } };
        // boundedBlockLength carries no data; its presence alone tells the plug-in that no run
        // exceeds the announced maximum.
        features = { { { LV2_URID__map, &mapFeature }, { LV2_OPTIONS__options, options.data() },
                       { LV2_BUF_SIZE__boundedBlockLength, nullptr } } };
        // The null-terminated list is kept as a member so loadPreset can pass the same features to
        // lilv_state_restore.
        featureList = { &features[0], &features[1], &features[2], nullptr };

        instance = lilv_plugin_instantiate (plugin, sampleRate, featureList.data());
        if (instance == nullptr)
            return;

        // Every port must be connected before activation and the first run; connect picks a buffer
        // for each port by its class.
        for (uint32_t p = 0; p < lilv_plugin_get_num_ports (plugin); ++p)
            connect (p);
        lilv_instance_activate (instance);
    }

    // The instance is deactivated before it is freed. The world goes last, since the plugin node
    // belongs to it.
    ~Lv2Instance()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
        lilv_world_free (world);
    }

    bool loaded() const { return instance != nullptr; }

    // Uses the same table the plug-in was given, so IDs found in its output compare directly with
    // these.
    LV2_URID urid (const char* uri) { return UridMap::map (&uridMap, uri); }

    // Builds the plug-in URI, then ":", then the parameter's name. These are the property URIs
    // that patch messages carry, and run() matches replies against them by mapping the same
    // strings.
    std::string parameterUri (int index) const
    {
        return std::string (lilv_node_as_uri (lilv_plugin_get_uri (plugin))) + ":" + ParameterTable::name (index);
    }

    // patch:Get for one parameter, or for all when index is negative.
    std::map<std::string, float> runWithGet (int index = -1)
    {
        // Writes one patch:Get at frame 0. Without a patch:property key, it asks for every
        // parameter.
        return run ([&] (LV2_Atom_Forge& forge)
        {
            LV2_Atom_Forge_Frame frame;
            lv2_atom_forge_frame_time (&forge, 0);
            lv2_atom_forge_object (&forge, &frame, 0, urid (LV2_PATCH__Get));
            if (index >= 0)
            {
                lv2_atom_forge_key (&forge, urid (LV2_PATCH__property));
                lv2_atom_forge_urid (&forge, urid (parameterUri (index).c_str()));
            }
            lv2_atom_forge_pop (&forge, &frame);
        });
    }

    // Sends an empty sequence, so the result is only what the plug-in sends on its own during a
    // block.
    std::map<std::string, float> runQuietly()
    {
        return run ([] (LV2_Atom_Forge&) {});
    }

    // Restores a preset of the bundle's manifest the way hosts load presets.
    bool loadPreset (const std::string& label)
    {
        // Walks every preset related to the plug-in and restores only the first one whose
        // rdfs:label matches exactly. It returns false when no label matches or when the state
        // cannot be built.
        auto* presetClass = lilv_new_uri (world, LV2_PRESETS__Preset);
        auto* presets = lilv_plugin_get_related (plugin, presetClass);
        auto* labelPredicate = lilv_new_uri (world, LILV_NS_RDFS "label");
        bool restored = false;
        LILV_FOREACH (nodes, i, presets)
        {
            const auto* preset = lilv_nodes_get (presets, i);
            // Loads the preset's own data into the world; its label and state can only be read
            // after this.
            lilv_world_load_resource (world, preset);
            auto* name = lilv_world_get (world, preset, labelPredicate, nullptr);
            if (! restored && name != nullptr && label == lilv_node_as_string (name))
            {
                if (auto* state = lilv_state_new_from_world (world, &mapFeature, preset))
                {
                    lilv_state_restore (state, instance, nullptr, nullptr, 0, featureList.data());
                    lilv_state_free (state);
                    restored = true;
                }
            }
            lilv_node_free (name);
        }
        lilv_node_free (labelPredicate);
        lilv_nodes_free (presets);
        lilv_node_free (presetClass);
        return restored;
    }

private:
    // One block: build the input sequence, prime the output buffer, run, then collect the
    // patch:Set replies.
    template <typename Write>
    std::map<std::string, float> run (Write&& write)
    {
        LV2_Atom_Forge forge;
        lv2_atom_forge_init (&forge, &mapFeature);
        // The input buffer holds 1024 words × 8 = 8192 bytes, which is ample for one patch:Get.
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (input.data()), input.size() * sizeof (uint64_t));
        LV2_Atom_Forge_Frame sequence;
        // Unit 0 means event times are audio frames, as lv2_atom_forge_frame_time writes them.
        lv2_atom_forge_sequence_head (&forge, &sequence, 0);
        write (forge);
        lv2_atom_forge_pop (&forge, &sequence);

        // An output sequence starts as an empty chunk of the buffer's capacity.
        auto* out = reinterpret_cast<LV2_Atom*> (output.data());
        out->type = urid (LV2_ATOM__Chunk);
        // The capacity given to the plug-in is 8192 × 8 − 8 = 65528 bytes, the buffer minus the
        // atom header.
        out->size = (uint32_t) (output.size() * sizeof (uint64_t) - sizeof (LV2_Atom));

        lilv_instance_run (instance, blockSize);

        std::map<std::string, float> sent;
        const auto* seq = reinterpret_cast<const LV2_Atom_Sequence*> (output.data());
        // If the plug-in leaves the chunk in place and writes no sequence, the result is an empty
        // map.
        if (seq->atom.type != urid (LV2_ATOM__Sequence))
            return sent;
        for (auto* event = lv2_atom_sequence_begin (&seq->body);
             ! lv2_atom_sequence_is_end (&seq->body, seq->atom.size, event);
             event = lv2_atom_sequence_next (event))
        {
            if (event->body.type != urid (LV2_ATOM__Object))
                continue;
            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
            if (object->body.otype != urid (LV2_PATCH__Set))
                continue;
            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            lv2_atom_object_get (object, urid (LV2_PATCH__property), &property, urid (LV2_PATCH__value), &value, 0);
            // Only patch:Set objects that have both a property and a float value count; everything
            // else is skipped.
            if (property == nullptr || value == nullptr || value->type != urid (LV2_ATOM__Float))
                continue;
            const auto propertyUrid = reinterpret_cast<const LV2_Atom_URID*> (property)->body;
            // Each parameter's URI is mapped and compared in turn. A property naming no parameter
            // is dropped, and a second Set for the same parameter overwrites the first.
            for (int p = 0; p < ParameterTable::numParameters; ++p)
                if (propertyUrid == urid (parameterUri (p).c_str()))
                    sent[ParameterTable::name (p)] = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
        }
        return sent;
    }

    // Audio ports share the four buffers chosen by port % 4, and atom ports get input or output by
    // direction. Every other port takes slot port % 16 and is held fixed across runs: 1 for
    // "enabled", 0 otherwise.
    void connect (uint32_t port)
    {
        const auto* node = lilv_plugin_get_port_by_index (plugin, port);
        auto* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
        auto* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
        auto* inputClass = lilv_new_uri (world, LV2_CORE__InputPort);
        const bool isInput = lilv_port_is_a (plugin, node, inputClass);
        if (lilv_port_is_a (plugin, node, audioClass))
            lilv_instance_connect_port (instance, port, audio[port % audio.size()].data());
        else if (lilv_port_is_a (plugin, node, atomClass))
            lilv_instance_connect_port (instance, port, isInput ? input.data() : output.data());
        else
        {
            auto& control = controls[port % controls.size()];
            control = std::string (lilv_node_as_string (lilv_port_get_symbol (plugin, node))) == "enabled" ? 1.0f : 0.0f;
            lilv_instance_connect_port (instance, port, &control);
        }
        lilv_node_free (inputClass);
        lilv_node_free (atomClass);
        lilv_node_free (audioClass);
    }

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    UridMap uridMap;
    LV2_URID_Map mapFeature { &uridMap, &UridMap::map };
    std::array<LV2_Options_Option, 2> options {};
    std::array<LV2_Feature, 3> features {};
    std::array<const LV2_Feature*, 4> featureList {};
    std::array<std::vector<float>, 4> audio { std::vector<float> (blockSize), std::vector<float> (blockSize),
                                              std::vector<float> (blockSize), std::vector<float> (blockSize) };
    // "enabled" reads 1 and "freeWheeling" 0: the plug-in runs, in real time.
    std::array<float, 16> controls {};
    // uint64_t storage gives the forge and the sequence reader the 8-byte alignment that atoms
    // need; output holds 8192 words.
    std::vector<uint64_t> input = std::vector<uint64_t> (1024);
    std::vector<uint64_t> output = std::vector<uint64_t> (8192);
};

// The expected answer to a Get for all parameters: every parameter's name paired with its default
// value.
std::map<std::string, float> defaults()
{
    std::map<std::string, float> values;
    for (int p = 0; p < ParameterTable::numParameters; ++p)
        values[ParameterTable::name (p)] = ParameterTable::defaultValue (p);
    return values;
}
} // namespace

// The first quiet run lets the plug-in settle after instantiation and its output is discarded. A
// second quiet run must then send nothing, and only a Get draws the values.
TEST (Lv2PatchGet, EveryValueIsAnsweredAfterInstantiationAndAfterAPreset)
{
    Lv2Instance plugin;
    ASSERT_TRUE (plugin.loaded());
    plugin.runQuietly();
    EXPECT_EQ (plugin.runQuietly(), (std::map<std::string, float> {})) << "nothing is sent unasked";
    EXPECT_EQ (plugin.runWithGet(), defaults());

    // The label must match the preset's rdfs:label exactly, and loadPreset restores only the first
    // match.
    ASSERT_TRUE (plugin.loadPreset ("Funk Snap"));
    plugin.runQuietly();
    const auto& entry = FactoryPrograms::entries()[5];
    // Pins index 5 to this program, so the expected values below come from the preset that was
    // loaded.
    ASSERT_STREQ (entry.path, "FET/Funk Snap.vtrp");
    const std::map<std::string, float> funkSnap { { "onBypass", 1.0f }, { "compressorType", entry.type },
                                                  { "linkOn", entry.link ? 1.0f : 0.0f }, { "compressor", entry.compressor },
                                                  { "release", entry.release }, { "level", entry.level } };
    EXPECT_EQ (plugin.runWithGet(), funkSnap);
}

// A Get naming a property is answered for that parameter alone. The values are normalised, so the
// compressor's default is 0.2 and level's is 0.5.
TEST (Lv2PatchGet, ARequestNamingOneParameterIsAnsweredForThatOne)
{
    Lv2Instance plugin;
    ASSERT_TRUE (plugin.loaded());
    plugin.runQuietly();
    EXPECT_EQ (plugin.runWithGet (ParameterTable::compressor), (std::map<std::string, float> { { "compressor", 0.2f } }));
    EXPECT_EQ (plugin.runWithGet (ParameterTable::level), (std::map<std::string, float> { { "level", 0.5f } }));
}
