#pragma once

// The built LV2 bundle driven through lilv as LV2 hosts drive it, with no host library in between
// that keeps values of its own: ports connected by symbol, the host's own choice of features,
// presets restored from the manifest, and the plug-in's own values read from its saved state.
#include "processor/PluginProcessor.h"

// The LV2 headers JUCE carries are not clean under GCC's -Wparentheses.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#pragma GCC diagnostic pop

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Lv2Test
{
struct UridMap
{
    std::map<std::string, LV2_URID> ids;

    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& ids = static_cast<UridMap*> (handle)->ids;
        return ids.emplace (uri, (LV2_URID) ids.size() + 1).first->second;
    }
};

// What a host offers at instantiation.
enum class Features
{
    none,          // a null feature array
    mapOnly,       // urid:map, nothing else
    full,          // urid:map, options with a 4-byte atom:Int maxBlockLength, boundedBlockLength
    eightByteInt,  // the same with the atom:Int in 8 bytes, as Audacity 3.2 sends it
    hugeBlock,     // a bound of 2^20 samples
};

class Instance
{
public:
    explicit Instance (Features offered = Features::full, int32_t maxBlock = 512)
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

        const auto* plugins = lilv_world_get_all_plugins (world);
        LILV_FOREACH (plugins, i, plugins)
            plugin = lilv_plugins_get (plugins, i);
        if (plugin == nullptr)
            return;

        blockBound = offered == Features::hugeBlock ? (int64_t) 1 << 20 : maxBlock;
        const auto intType = urid (LV2_ATOM__Int);
        const auto optionSize = offered == Features::eightByteInt ? (uint32_t) sizeof (int64_t) : (uint32_t) sizeof (int32_t);
        options = { { { LV2_OPTIONS_INSTANCE, 0, urid (LV2_BUF_SIZE__maxBlockLength), optionSize, intType, &blockBound },
                      { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } } };
        features = { { { LV2_URID__map, &mapFeature }, { LV2_OPTIONS__options, options.data() },
                       { LV2_BUF_SIZE__boundedBlockLength, nullptr } } };
        featureList = { &features[0], &features[1], &features[2], nullptr };
        if (offered == Features::mapOnly)
            featureList[1] = nullptr;

        instance = lilv_plugin_instantiate (plugin, sampleRate, offered == Features::none ? nullptr : featureList.data());
        if (instance == nullptr)
            return;

        for (uint32_t p = 0; p < lilv_plugin_get_num_ports (plugin); ++p)
            connect (p);
        lilv_instance_activate (instance);
    }

    ~Instance()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
        lilv_world_free (world);
    }

    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    bool loaded() const { return instance != nullptr; }
    LilvWorld* getWorld() const { return world; }
    const LilvPlugin* getPlugin() const { return plugin; }
    LilvInstance* getInstance() const { return instance; }
    LV2_URID_Map* getMap() { return &mapFeature; }
    LV2_URID urid (const char* uri) { return UridMap::map (&uridMap, uri); }

    float& port (const std::string& symbol) { return controls.at (symbol); }

    // Runs the stereo input through the plug-in in runs of runLength frames (a host's blocks).
    void process (std::vector<float>& left, std::vector<float>& right, int runLength)
    {
        for (size_t start = 0; start < left.size(); start += (size_t) runLength)
        {
            const auto n = std::min ((size_t) runLength, left.size() - start);
            ensureAudio (n);
            std::copy_n (left.data() + start, n, audio[0].data());
            std::copy_n (right.data() + start, n, audio[1].data());
            lilv_instance_run (instance, (uint32_t) n);
            std::copy_n (audio[2].data(), n, left.data() + start);
            std::copy_n (audio[3].data(), n, right.data() + start);
        }
    }

    // The plug-in's own values, as its saved state holds them.
    std::array<float, ParameterTable::numParameters> heldValues()
    {
        std::array<float, ParameterTable::numParameters> values {};
        values.fill (-1.0f);
        const auto* state = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
        if (state == nullptr)
            return values;
        std::string saved;
        struct Capture
        {
            std::string* text;
            LV2_URID stateKey;
        } capture { &saved, urid ("https://movira.audio/plugins/vantrel-tr8140:StateString") };
        state->save (lilv_instance_get_handle (instance),
                     [] (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t, uint32_t) -> LV2_State_Status
                     {
                         auto* c = static_cast<Capture*> (handle);
                         if (key == c->stateKey)
                             c->text->assign (static_cast<const char*> (value), strnlen (static_cast<const char*> (value), size));
                         return LV2_STATE_SUCCESS;
                     },
                     &capture, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, featureList.data());
        juce::MemoryBlock chunk;
        if (! chunk.fromBase64Encoding (saved))
            return values;
        VantrelTR8140AudioProcessor restored;
        restored.setStateInformation (chunk.getData(), (int) chunk.getSize());
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            values[(size_t) i] = restored.getCurrentValue (i);
        return values;
    }

    // Restores a preset of the bundle's manifest as hosts do: its state and its port values.
    bool loadPreset (const std::string& label)
    {
        bool restored = false;
        forEachPreset ([&] (const LilvNode* preset, const std::string& name)
        {
            if (restored || name != label)
                return;
            if (auto* state = lilv_state_new_from_world (world, &mapFeature, preset))
            {
                lilv_state_restore (state, instance, setPortValue, this, 0, featureList.data());
                lilv_state_free (state);
                restored = true;
            }
        });
        return restored;
    }

    // Every preset of the manifest, with its label.
    template <typename Visit>
    void forEachPreset (Visit&& visit)
    {
        auto* presetClass = lilv_new_uri (world, LV2_PRESETS__Preset);
        auto* presets = lilv_plugin_get_related (plugin, presetClass);
        auto* labelPredicate = lilv_new_uri (world, LILV_NS_RDFS "label");
        LILV_FOREACH (nodes, i, presets)
        {
            const auto* preset = lilv_nodes_get (presets, i);
            lilv_world_load_resource (world, preset);
            auto* name = lilv_world_get (world, preset, labelPredicate, nullptr);
            visit (preset, name != nullptr ? std::string (lilv_node_as_string (name)) : std::string());
            lilv_node_free (name);
        }
        lilv_node_free (labelPredicate);
        lilv_nodes_free (presets);
        lilv_node_free (presetClass);
    }

    static constexpr double sampleRate = 48000.0;

private:
    static void setPortValue (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type)
    {
        auto* instance = static_cast<Instance*> (self);
        if (size == sizeof (float) && type == instance->urid (LV2_ATOM__Float) && instance->controls.count (symbol) != 0)
            instance->controls[symbol] = *static_cast<const float*> (value);
    }

    void ensureAudio (size_t n)
    {
        if (audio[0].size() >= n)
            return;
        for (auto& channel : audio)
            channel.resize (n);
        // Reconnected only here, between runs, as hosts may.
        for (uint32_t p = 0; p < 4; ++p)
            lilv_instance_connect_port (instance, p, audio[p].data());
    }

    void connect (uint32_t port)
    {
        const auto* node = lilv_plugin_get_port_by_index (plugin, port);
        auto* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
        auto* controlClass = lilv_new_uri (world, LV2_CORE__ControlPort);
        const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (plugin, node));
        if (lilv_port_is_a (plugin, node, audioClass))
        {
            ensureAudio (1024);
            lilv_instance_connect_port (instance, port, audio[port % audio.size()].data());
        }
        else if (lilv_port_is_a (plugin, node, controlClass))
        {
            LilvNode* defaultValue = nullptr;
            lilv_port_get_range (plugin, node, &defaultValue, nullptr, nullptr);
            controls[symbol] = defaultValue != nullptr ? lilv_node_as_float (defaultValue) : 0.0f;
            lilv_node_free (defaultValue);
            lilv_instance_connect_port (instance, port, &controls[symbol]);
        }
        // The notify port is optional and left unconnected, as simple hosts leave it.
        lilv_node_free (controlClass);
        lilv_node_free (audioClass);
    }

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    UridMap uridMap;
    LV2_URID_Map mapFeature { &uridMap, &UridMap::map };
    int64_t blockBound = 512;
    std::array<LV2_Options_Option, 2> options {};
    std::array<LV2_Feature, 3> features {};
    std::array<const LV2_Feature*, 4> featureList {};
    std::array<std::vector<float>, 4> audio;
    // std::map keeps each value's address while more are added.
    std::map<std::string, float> controls;
};
} // namespace Lv2Test
