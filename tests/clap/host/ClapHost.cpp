/*
 * Loads the plug-in library once per process and acts as the host side of CLAP for each Instance.
 * Module opens the library, checks the entry's version, initialises the entry and fetches the
 * plug-in factory, keeping the first failure as a message. Instance fills in the host struct,
 * creates and initialises a plug-in from the factory, and tracks activation so that destruction
 * deactivates first. Host callbacks find their Instance through host_data and record every call in
 * a mutex-guarded HostRecord, noting calls made from the wrong thread. onAudioThread runs work on
 * a separate thread that is marked as the audio thread.
 */
#include "tests/clap/host/ClapHost.h"

#include <cstring>
#include <dlfcn.h>

namespace ClapTest
{
Module& Module::shared()
{
    // A single module serves the whole process and is loaded on first use.
    static Module module (VANTREL_CLAP_PATH);
    return module;
}

// Each step runs only if the one before succeeded, and problem records where loading stopped.
Module::Module (const std::string& path)
{
    // RTLD_LOCAL, as hosts load plug-ins: nothing inside may bind to another module's copy.
    handle = ::dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        problem = std::string ("dlopen: ") + ::dlerror();
        return;
    }
    entry = static_cast<const clap_plugin_entry_t*> (::dlsym (handle, "clap_entry"));
    if (entry == nullptr)
    {
        problem = "no clap_entry symbol";
        return;
    }
    if (!clap_version_is_compatible (entry->clap_version))
    {
        problem = "incompatible CLAP version";
        return;
    }
    if (!entry->init (path.c_str()))
    {
        problem = "clap_entry.init failed";
        return;
    }
    // Set only after init returns true, so deinit in the destructor always pairs with a successful
    // init, even when the factory lookup then fails.
    entryInitialised = true;
    factory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr)
        problem = "no plug-in factory";
}

Module::~Module()
{
    if (entryInitialised)
        entry->deinit();
    // The library stays mapped: a plug-in may leave thread-local destructors or atexit handlers
    // pointing into it, which the process runs after this.
}

// The host side of the C interface; each call finds its Instance through host_data.
struct HostCallbacks
{
    // The constructor sets host_data to the Instance, so every callback can cast back to it.
    static Instance& of (const clap_host_t* host) { return *static_cast<Instance*> (host->host_data); }

    static bool isMainThread (const clap_host_t* host) { return std::this_thread::get_id() == of (host).mainThread; }
    // audioThread holds an empty id when no job runs, so then no thread counts as the audio
    // thread.
    static bool isAudioThread (const clap_host_t* host) { return std::this_thread::get_id() == of (host).audioThread.load(); }

    static void rescan (const clap_host_t* host, clap_param_rescan_flags flags)
    {
        of (host).requireMainThread ("params.rescan");
        of (host).note ([flags] (HostRecord& r) { r.rescanFlags.push_back (flags); });
    }
    static void clear (const clap_host_t* host, clap_id id, clap_param_clear_flags flags)
    {
        of (host).requireMainThread ("params.clear");
        of (host).note ([id, flags] (HostRecord& r) { r.clears.emplace_back (id, flags); });
    }
    static void requestFlush (const clap_host_t* host)
    {
        // A flush request is allowed off the main thread, but one made on the audio thread is
        // recorded as a violation. The request is counted either way.
        if (isAudioThread (host))
            of (host).note ([] (HostRecord& r) { r.threadViolations.push_back ("params.request_flush on the audio thread"); });
        of (host).note ([] (HostRecord& r) { ++r.flushRequests; });
    }
    static void markDirty (const clap_host_t* host)
    {
        of (host).requireMainThread ("state.mark_dirty");
        of (host).note ([] (HostRecord& r) { ++r.dirtyMarks; });
    }
    static void latencyChanged (const clap_host_t* host)
    {
        of (host).requireMainThread ("latency.changed");
        of (host).note ([] (HostRecord& r) { ++r.latencyChanges; });
    }
    static void log (const clap_host_t* host, int32_t severity, const char* message)
    {
        // A null message is logged as empty text. The text is copied, so the record keeps no
        // pointer into the plug-in.
        std::string text = message != nullptr ? message : "";
        of (host).note ([severity, text] (HostRecord& r) { r.logs.emplace_back (severity, text); });
    }
    static bool registerTimer (const clap_host_t* host, uint32_t periodMs, clap_id* id)
    {
        auto& instance = of (host);
        instance.requireMainThread ("timer-support.register_timer");
        if (id == nullptr)
            return false;
        *id = instance.nextTimer++;
        const auto newId = *id;
        instance.note ([newId, periodMs] (HostRecord& r) { r.timers.emplace_back (newId, periodMs); });
        return true;
    }
    static bool unregisterTimer (const clap_host_t* host, clap_id id)
    {
        auto& instance = of (host);
        instance.requireMainThread ("timer-support.unregister_timer");
        bool found = false;
        // The search runs inside note, so it holds the record lock. found is captured by reference
        // and read after the lock is released.
        instance.note (
            [id, &found] (HostRecord& r)
            {
                for (auto it = r.timers.begin(); it != r.timers.end(); ++it)
                    if (it->first == id)
                    {
                        r.timers.erase (it);
                        found = true;
                        break;
                    }
            });
        return found;
    }
    static void requestRestart (const clap_host_t* host)
    {
        of (host).note ([] (HostRecord& r) { ++r.restartRequests; });
    }
    static void requestProcess (const clap_host_t* host)
    {
        of (host).note ([] (HostRecord& r) { ++r.processRequests; });
    }
    static void requestCallback (const clap_host_t* host)
    {
        // serviceCallbacks consumes this flag; the counter only records how many requests arrived.
        of (host).callbackRequested = true;
        of (host).note ([] (HostRecord& r) { ++r.callbackRequests; });
    }

    static const void* getExtension (const clap_host_t* host, const char* id)
    {
        // The tables are static and shared by every instance; each callback finds its instance
        // from the host pointer, not from the table.
        static const clap_host_thread_check_t threadCheck { isMainThread, isAudioThread };
        static const clap_host_params_t params { rescan, clear, requestFlush };
        static const clap_host_state_t state { markDirty };
        static const clap_host_latency_t latency { latencyChanged };
        static const HostLog hostLog { log };
        static const clap_host_timer_support_t timers { registerTimer, unregisterTimer };
        if (id == nullptr)
            return nullptr;
        if (std::strcmp (id, CLAP_EXT_THREAD_CHECK) == 0)
            return &threadCheck;
        if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)
            return &params;
        if (std::strcmp (id, CLAP_EXT_STATE) == 0)
            return &state;
        if (std::strcmp (id, CLAP_EXT_LATENCY) == 0)
            return &latency;
        if (std::strcmp (id, extLog) == 0)
            return &hostLog;
        // Timer support is offered only when the instance's options ask for it, so tests can also
        // run the plug-in against a host that lacks it.
        if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0 && of (host).options.offerTimerSupport)
            return &timers;
        return nullptr;
    }
};

Instance::Instance (Module& module, const char* pluginId, Options optionsToUse) :
    options (optionsToUse), mainThread (std::this_thread::get_id())
{
    host.clap_version = CLAP_VERSION;
    host.host_data = this;
    host.name = "vantrel-clap-test";
    host.vendor = "Movira";
    host.url = "";
    host.version = "1";
    host.get_extension = HostCallbacks::getExtension;
    host.request_restart = HostCallbacks::requestRestart;
    host.request_process = HostCallbacks::requestProcess;
    host.request_callback = HostCallbacks::requestCallback;

    // If the module failed to load, or the factory has no descriptor to take an id from, plugin
    // stays null. A null pluginId means the factory's first plug-in.
    if (!module.loaded())
        return;
    if (pluginId == nullptr)
    {
        const auto* descriptor
            = module.factory->get_plugin_count (module.factory) > 0 ? module.factory->get_plugin_descriptor (module.factory, 0) : nullptr;
        if (descriptor == nullptr)
            return;
        pluginId = descriptor->id;
    }
    plugin = module.factory->create_plugin (module.factory, &host, pluginId);
    // A plug-in whose init fails is destroyed at once and plugin is set to null, so the destructor
    // has nothing left to do.
    if (plugin != nullptr && !plugin->init (plugin))
    {
        plugin->destroy (plugin);
        plugin = nullptr;
    }
}

Instance::Instance (const char* pluginId) : Instance (Module::shared(), pluginId, Options {}) { }

Instance::~Instance()
{
    if (plugin == nullptr)
        return;
    if (active)
        deactivate();
    plugin->destroy (plugin);
}

bool Instance::activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames)
{
    // active stores the plug-in's answer, so a refused activation is never deactivated later.
    active = plugin->activate (plugin, sampleRate, minFrames, maxFrames);
    return active;
}

void Instance::deactivate()
{
    plugin->deactivate (plugin);
    active = false;
}

void Instance::onAudioThread (const std::function<void()>& job) { onAudioThread ({ this }, job); }

// The thread is joined before returning, so the captured references outlive it. Each instance
// carries the new thread's id only while the job runs and then goes back to no audio thread.
void Instance::onAudioThread (std::initializer_list<Instance*> instances, const std::function<void()>& job)
{
    std::thread audio (
        [&instances, &job]
        {
            for (auto* instance : instances)
                instance->audioThread = std::this_thread::get_id();
            job();
            for (auto* instance : instances)
                instance->audioThread = std::thread::id {};
        });
    audio.join();
}

void Instance::serviceCallbacks()
{
    // exchange reads and clears the flag in one step. One request gives at most one on_main_thread
    // call, and a request made during that call is kept for the next service.
    if (callbackRequested.exchange (false))
        plugin->on_main_thread (plugin);
}

HostRecord Instance::record() const
{
    std::lock_guard<std::mutex> lock (recordLock);
    return hostRecord;
}

void Instance::clearRecord()
{
    std::lock_guard<std::mutex> lock (recordLock);
    // Clearing keeps the timers, since they stay registered with the plug-in; everything else is
    // reset.
    const auto timers = hostRecord.timers;
    hostRecord = {};
    hostRecord.timers = timers;
}

// Every record change goes through here under recordLock, so callbacks from other threads and
// reads by the test do not race.
void Instance::note (const std::function<void (HostRecord&)>& change)
{
    std::lock_guard<std::mutex> lock (recordLock);
    change (hostRecord);
}

void Instance::requireMainThread (const char* call)
{
    if (std::this_thread::get_id() != mainThread)
        note ([call] (HostRecord& r) { r.threadViolations.push_back (std::string (call) + " off the main thread"); });
}
} // namespace ClapTest
