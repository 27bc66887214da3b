#pragma once

// The X11 declarations JUCE keeps internal unless asked: the editor is embedded in an X11 window.
#ifndef JUCE_GUI_BASICS_INCLUDE_XHEADERS
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "clap/ParameterEventQueue.h"
#include "clap/ProgramParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/timer-support.h>
#include <clap/plugin.h>

#include <array>
#include <atomic>
#include <memory>

class ClapEditorHost;

// One CLAP plug-in instance around the JUCE processor: lifecycle, audio, parameters and state.
// The editor lives in ClapEditorHost. Parameters keep their JUCE order as CLAP ids and their
// plain range (the pedal's units), as the LV2 ports do.
class ClapPlugin : private juce::AudioProcessorListener
{
public:
    ClapPlugin (const clap_host_t* host, const clap_plugin_descriptor_t* descriptor);
    ~ClapPlugin() override;

    const clap_plugin_t* clapPlugin() const { return &plugin; }
    static ClapPlugin& from (const clap_plugin_t* p) { return *static_cast<ClapPlugin*> (p->plugin_data); }

    juce::AudioProcessor* getProcessor() const { return processor.get(); }
    const clap_host_t* getHost() const { return host; }
    const clap_host_timer_support_t* getHostTimers() const { return hostTimers; }
    const clap_host_gui_t* getHostGui() const { return hostGui; }

private:
    // clap_plugin
    bool init();
    bool activate (double sampleRate, uint32_t maxFrames);
    void deactivate();
    clap_process_status process (const clap_process_t& context);
    const void* getExtension (const char* id) const;
    void onMainThread();

    // Audio: the block is cut where parameter events fall, so each applies at its sample.
    bool applyEvent (const clap_event_header_t& event);
    void processRange (const clap_process_t& context, uint32_t start, uint32_t length);
    void emitPendingChanges (const clap_output_events_t* out);

    // clap.params
    juce::RangedAudioParameter* parameterFor (clap_id id) const;
    bool getParameterInfo (uint32_t index, clap_param_info_t& info) const;
    bool valueToText (clap_id id, double plainValue, char* display, uint32_t size) const;
    bool textToValue (clap_id id, const char* display, double& plainValue) const;
    void flush (const clap_input_events_t* in, const clap_output_events_t* out);

    // clap.state
    bool saveState (const clap_ostream_t& stream);
    bool loadState (const clap_istream_t& stream);

    // juce::AudioProcessorListener: changes made inside the plug-in, told to the host.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void tellHostAboutChanges();
    void queueProgramChange();
    uint32_t parameterCount() const { return (uint32_t) parameters.size() + (program != nullptr ? 1u : 0u); }
    bool isProgram (clap_id id) const { return program != nullptr && id == program->getId(); }

    static const clap_plugin_params_t paramsExtension;
    static const clap_plugin_audio_ports_t audioPortsExtension;
    static const clap_plugin_state_t stateExtension;
    static const clap_plugin_latency_t latencyExtension;
    static const clap_plugin_timer_support_t timerExtension;

    clap_plugin_t plugin {};
    const clap_host_t* host;
    const clap_host_params_t* hostParams = nullptr;
    const clap_host_state_t* hostState = nullptr;
    const clap_host_timer_support_t* hostTimers = nullptr;
    const clap_host_gui_t* hostGui = nullptr;

    // JUCE first, then its message thread (which services JUCE's messages while no editor is
    // open: while one is, the host's timer does), then everything that needs them.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::SharedResourcePointer<juce::MessageThread> messageThread;
    std::unique_ptr<juce::AudioProcessor> processor;
    std::vector<juce::RangedAudioParameter*> parameters;
    std::unique_ptr<ProgramParameter> program; // after the parameters, where there are programs
    std::unique_ptr<ClapEditorHost> editorHost;

    juce::MidiBuffer noMidi;
    bool active = false;
    std::atomic<bool> processing { false };
    // No audio since activate or reset: values set now are the starting point, not a glide.
    bool pristine = true;
    std::atomic<bool> restartPending { false };

    ParameterEventQueue outgoing;
    // Set while the host's own state load runs, so its values are not sent back as edits.
    std::atomic<bool> loadingState { false };
    std::atomic<bool> stateDirty { false };
    std::atomic<bool> valuesNeedRescan { false };

    friend struct ClapTrampolines;
    friend class ClapEditorHost;
};
