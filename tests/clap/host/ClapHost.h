#pragma once

#include <clap/entry.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>
#include <clap/plugin-factory.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small CLAP host for tests: the C interface and dlopen only, no framework, so what it sees is what
// any host sees.
namespace ClapTest
{
// The log extension is not among the packaged headers; its interface is this one function.
inline constexpr char extLog[] = "clap.log";
struct HostLog
{
    void (*log) (const clap_host_t* host, int32_t severity, const char* message);
};
enum LogSeverity : int32_t
{
    logDebug,
    logInfo,
    logWarning,
    logError,
    logFatal,
    logHostMisbehaving,
    logPluginMisbehaving
};

// The loaded .clap: its entry initialised once, and its factory. Kept loaded for the whole run, as a
// host keeps a module whose instances may still exist.
class Module
{
public:
    static Module& shared(); // the built plug-in (VANTREL_CLAP_PATH)

    explicit Module (const std::string& path);
    ~Module();

    bool loaded() const { return factory != nullptr; }
    const std::string& error() const { return problem; }

    const clap_plugin_entry_t* entry = nullptr;
    const clap_plugin_factory_t* factory = nullptr;

private:
    void* handle = nullptr;
    bool entryInitialised = false;
    std::string problem;
};

// What the plug-in asked of its host, and calls it made from the wrong thread.
struct HostRecord
{
    std::vector<uint32_t> rescanFlags;
    std::vector<std::pair<clap_id, uint32_t>> clears;
    int flushRequests = 0;
    int dirtyMarks = 0;
    int latencyChanges = 0;
    int restartRequests = 0;
    int processRequests = 0;
    int callbackRequests = 0;
    std::vector<std::pair<int32_t, std::string>> logs;
    std::vector<std::string> threadViolations;
    std::vector<std::pair<clap_id, uint32_t>> timers; // id, period in ms
};

// One plug-in instance with the host it was created for. The thread that creates it is the main
// thread; process() runs on whichever thread onAudioThread() gives it.
class Instance
{
public:
    struct Options
    {
        bool offerTimerSupport = false;
    };

    Instance (Module& module, const char* pluginId, Options options);
    explicit Instance (const char* pluginId = nullptr); // the shared module, its first plug-in by default
    ~Instance();
    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    const clap_plugin_t* plugin = nullptr; // null when creating or initialising failed

    template <typename Extension> const Extension* extension (const char* id) const
    {
        return plugin != nullptr ? static_cast<const Extension*> (plugin->get_extension (plugin, id)) : nullptr;
    }
    const clap_plugin_params_t* params() const { return extension<clap_plugin_params_t> (CLAP_EXT_PARAMS); }
    const clap_plugin_state_t* state() const { return extension<clap_plugin_state_t> (CLAP_EXT_STATE); }
    const clap_plugin_audio_ports_t* audioPorts() const { return extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS); }

    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    bool isActive() const { return active; }

    // Runs job on one audio thread and waits for it; one job at a time, so the plug-in is never
    // processed on two threads at once and everything it wrote is visible afterwards.
    void onAudioThread (const std::function<void()>& job);
    // The same for several instances an engine runs on one thread.
    static void onAudioThread (std::initializer_list<Instance*> instances, const std::function<void()>& job);

    // Calls on_main_thread when the plug-in asked for a callback.
    void serviceCallbacks();

    HostRecord record() const;
    void clearRecord();

private:
    friend struct HostCallbacks;

    void note (const std::function<void (HostRecord&)>& change);
    void requireMainThread (const char* call);

    clap_host_t host {};
    Options options;
    std::thread::id mainThread;
    std::atomic<std::thread::id> audioThread {};
    mutable std::mutex recordLock;
    HostRecord hostRecord;
    std::atomic<bool> callbackRequested { false };
    clap_id nextTimer = 1;
    bool active = false;
};
} // namespace ClapTest
