/*
 * Wraps the JUCE processor as one CLAP plug-in instance. ClapTrampolines forward the plug-in's C
 * callbacks to the instance found through plugin_data, and the static extension tables do the same
 * for params, audio ports, state, latency and timers. init builds the processor and collects its
 * ranged parameters, whose indices serve as their CLAP ids, and adds a program parameter after
 * them when there is more than one program. activate prepares the processor, and process splits
 * each host block at parameter events so each change takes effect from its own sample. Changes
 * made inside the processor travel back through the outgoing queue, which process or flush drain
 * into the host's output events.
 */
#include "clap/ClapPlugin.h"

#include "clap/ClapEditorHost.h"

#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <cmath>
#include <cstring>

namespace
{
// Hosts may announce any block length; the processor works in slices of at most this many
// samples whatever the host sends, so nothing larger is ever allocated for it.
constexpr uint32_t largestPreparedBlock = 16384;
// A state far beyond any the plug-in writes is refused before it is read whole.
constexpr int64_t largestState = 64 * 1024 * 1024;

// Null when the host or its get_extension is missing. Otherwise the host's returned pointer is
// cast to the requested table type.
template <typename Extension>
const Extension* hostExtension (const clap_host_t* host, const char* id)
{
    if (host == nullptr || host->get_extension == nullptr)
        return nullptr;
    return static_cast<const Extension*> (host->get_extension (host, id));
}

// A null or zero-sized destination is skipped; otherwise size bounds what copyToUTF8 writes.
void copyText (const juce::String& text, char* destination, uint32_t size)
{
    if (destination == nullptr || size == 0)
        return;
    text.copyToUTF8 (destination, size);
}
} // namespace

// The C entry points of one instance; each finds the instance through plugin_data.
struct ClapTrampolines
{
    // Relies on plugin_data, which the constructor points at the instance.
    static ClapPlugin& self (const clap_plugin_t* p) { return ClapPlugin::from (p); }

    static bool init (const clap_plugin_t* p) { return self (p).init(); }
    // The instance owns itself from the factory's new until the host calls destroy.
    static void destroy (const clap_plugin_t* p) { delete &self (p); }
    // The host's minimum frame count is not used; only the rate and the largest block reach the
    // processor.
    static bool activate (const clap_plugin_t* p, double rate, uint32_t, uint32_t maxFrames)
    {
        return self (p).activate (rate, maxFrames);
    }
    static void deactivate (const clap_plugin_t* p) { self (p).deactivate(); }
    static bool startProcessing (const clap_plugin_t* p)
    {
        // Processing may only start on an activated instance.
        if (! self (p).active)
            return false;
        self (p).processing = true;
        return true;
    }
    static void stopProcessing (const clap_plugin_t* p) { self (p).processing = false; }
    static void reset (const clap_plugin_t* p)
    {
        auto& plugin = self (p);
        if (plugin.active)
        {
            // Marking the instance pristine again lets parameter changes made before the next
            // block request a fresh start.
            plugin.processor->reset();
            plugin.pristine = true;
        }
    }
    static clap_process_status process (const clap_plugin_t* p, const clap_process_t* context)
    {
        return context == nullptr ? CLAP_PROCESS_ERROR : self (p).process (*context);
    }
    static const void* getExtension (const clap_plugin_t* p, const char* id)
    {
        return id == nullptr ? nullptr : self (p).getExtension (id);
    }
    static void onMainThread (const clap_plugin_t* p) { self (p).onMainThread(); }
};

// Every entry of the C plug-in struct is filled here, so the trampolines never meet a null
// function.
ClapPlugin::ClapPlugin (const clap_host_t* hostToUse, const clap_plugin_descriptor_t* descriptor) : host (hostToUse)
{
    plugin.desc = descriptor;
    plugin.plugin_data = this;
    plugin.init = ClapTrampolines::init;
    plugin.destroy = ClapTrampolines::destroy;
    plugin.activate = ClapTrampolines::activate;
    plugin.deactivate = ClapTrampolines::deactivate;
    plugin.start_processing = ClapTrampolines::startProcessing;
    plugin.stop_processing = ClapTrampolines::stopProcessing;
    plugin.reset = ClapTrampolines::reset;
    plugin.process = ClapTrampolines::process;
    plugin.get_extension = ClapTrampolines::getExtension;
    plugin.on_main_thread = ClapTrampolines::onMainThread;
}

ClapPlugin::~ClapPlugin()
{
    // The host's thread is JUCE's message thread while the editor and processor go.
    const juce::SharedResourcePointer<juce::HostDrivenEventLoop> onHostThread;
    // The editor goes before the processor, because tearing the editor down calls back into the
    // processor.
    editorHost.reset();
    if (processor != nullptr)
    {
        // The listener is removed before deletion, so no parameter callback reaches a
        // half-destroyed instance.
        processor->removeListener (this);
        if (active)
            processor->releaseResources();
        processor.reset();
    }
}

bool ClapPlugin::init()
{
    // A repeated init keeps the existing processor and host extensions.
    if (processor != nullptr)
        return true;

    hostParams = hostExtension<clap_host_params_t> (host, CLAP_EXT_PARAMS);
    hostState = hostExtension<clap_host_state_t> (host, CLAP_EXT_STATE);
    hostTimers = hostExtension<clap_host_timer_support_t> (host, CLAP_EXT_TIMER_SUPPORT);
    hostGui = hostExtension<clap_host_gui_t> (host, CLAP_EXT_GUI);
    // A host that offers an extension must offer all of its functions.
    if (hostTimers != nullptr && (hostTimers->register_timer == nullptr || hostTimers->unregister_timer == nullptr))
        hostTimers = nullptr;
    if (hostGui != nullptr && hostGui->request_resize == nullptr)
        hostGui = nullptr;
    if (hostParams != nullptr && (hostParams->rescan == nullptr || hostParams->request_flush == nullptr))
        hostParams = nullptr;
    if (hostState != nullptr && hostState->mark_dirty == nullptr)
        hostState = nullptr;

    // As in the destructor, the host's thread stands in for JUCE's message thread while the
    // processor is built.
    const juce::SharedResourcePointer<juce::HostDrivenEventLoop> onHostThread;
    processor = juce::createPluginFilterOfType (juce::AudioProcessor::wrapperType_Undefined);
    if (processor == nullptr)
        return false;

    for (auto* parameter : processor->getParameters())
    {
        // Plain values and ranges depend on each parameter being ranged, so one unranged parameter
        // fails init and drops the processor.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
        {
            processor.reset();
            return false;
        }
        parameters.push_back (ranged);
    }

    // The program parameter takes the next id after the ranged ones. For example, 12 parameters
    // give it id 12.
    if (processor->getNumPrograms() > 1)
        program = std::make_unique<ProgramParameter> (*processor, (clap_id) parameters.size());

    processor->enableAllBuses();
    processor->addListener (this);
    return true;
}

bool ClapPlugin::activate (double sampleRate, uint32_t maxFrames)
{
    // Activation needs a successful init and is refused while already active.
    if (processor == nullptr || active)
        return false;

    // Rates outside the processor's range pass audio through; it decides that itself.
    const auto blockSize = (int) juce::jlimit<uint32_t> (1, largestPreparedBlock, maxFrames);
    // For example, maxFrames 0 becomes 1 and 100000 becomes 16384. The processor learns the rate
    // and size before prepareToPlay.
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    active = true;
    pristine = true;
    return true;
}

void ClapPlugin::deactivate()
{
    if (! active)
        return;
    // Processing also stops, so process returns an error until the host starts it again.
    processing = false;
    active = false;
    processor->releaseResources();
}

juce::RangedAudioParameter* ClapPlugin::parameterFor (clap_id id) const
{
    // Any id past the ranged parameters, the program's included, gives null, so program ids are
    // checked with isProgram first.
    return id < parameters.size() ? parameters[id] : nullptr;
}

// Returns true only when a ranged parameter's value really changed. For a range of 0 to 10, a
// value of 12 clamps to 10 and normalises to 1.0, and it counts as a change only if the parameter
// was not already at 1.0. Program requests always return false.
bool ClapPlugin::applyEvent (const clap_event_header_t& event)
{
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID || event.type != CLAP_EVENT_PARAM_VALUE
        || event.size < sizeof (clap_event_param_value_t))
        return false;

    const auto& change = reinterpret_cast<const clap_event_param_value_t&> (event);
    if (isProgram (change.param_id))
    {
        // The request is only queued; the host's main-thread callback then applies it through
        // onMainThread.
        if (program->request (change.value) && host != nullptr && host->request_callback != nullptr)
            host->request_callback (host);
        return false;
    }

    auto* parameter = parameterFor (change.param_id);
    // Non-finite values are dropped instead of being clamped.
    if (parameter == nullptr || ! std::isfinite (change.value))
        return false;

    const auto& range = parameter->getNormalisableRange();
    const auto plain = juce::jlimit ((double) range.start, (double) range.end, change.value);
    const auto normalised = parameter->convertTo0to1 ((float) plain);
    if (normalised == parameter->getValue())
        return false;
    parameter->setValue (normalised);
    return true;
}

// Copies the input into the host's output buffers and processes them in place for the given slice
// of the block. At most two channels are used.
void ClapPlugin::processRange (const clap_process_t& context, uint32_t start, uint32_t length)
{
    if (length == 0 || context.audio_outputs_count == 0 || context.audio_outputs == nullptr)
        return;

    const auto& output = context.audio_outputs[0];
    const auto channels = std::min<uint32_t> (output.channel_count, 2);
    if (channels == 0 || output.data32 == nullptr)
        return;

    const clap_audio_buffer_t* input =
        context.audio_inputs_count > 0 && context.audio_inputs != nullptr && context.audio_inputs[0].data32 != nullptr
            ? &context.audio_inputs[0]
            : nullptr;

    float* channelData[2] {};
    for (uint32_t ch = 0; ch < channels; ++ch)
    {
        if (output.data32[ch] == nullptr)
            return;
        channelData[ch] = output.data32[ch] + start;

        // A mono input feeds both sides; a missing one is silence.
        const float* source = nullptr;
        // A mono input feeds both sides, because for channel 1 min (1, 0) selects input channel 0.
        if (input != nullptr && input->channel_count > 0)
            source = input->data32[std::min (ch, input->channel_count - 1)];
        if (source == nullptr)
            std::memset (channelData[ch], 0, length * sizeof (float));
        else if (source + start != channelData[ch])
            std::memmove (channelData[ch], source + start, length * sizeof (float));
    }

    // The buffer points at the host's output memory, so processing writes straight into it.
    juce::AudioBuffer<float> buffer (channelData, (int) channels, (int) length);
    // The flag is cleared on every slice, but the processor resets only if no audio has run since
    // activation or the last reset.
    if (restartPending.exchange (false) && pristine)
        processor->reset();
    processor->processBlock (buffer, noMidi);
    pristine = false;
}

clap_process_status ClapPlugin::process (const clap_process_t& context)
{
    // Blocks outside an active, started state are refused.
    if (! active || ! processing.load())
        return CLAP_PROCESS_ERROR;

    const auto* events = context.in_events;
    // An incomplete event list counts as empty.
    const uint32_t eventCount = events != nullptr && events->size != nullptr && events->get != nullptr ? events->size (events) : 0;
    const auto frames = context.frames_count;

    uint32_t eventIndex = 0;
    uint32_t position = 0;
    // Traced for 256 frames with events at 0 and 100: pass one applies the event at 0 and
    // processes 0 to 100, pass two applies the event at 100 and processes 100 to 256, and pass
    // three stops at 256. Events timed past the block clamp to its end and apply after its last
    // sample. Late events apply at once.
    for (;;)
    {
        // Every event due by now applies before the samples from here on.
        uint32_t nextEventTime = frames;
        bool changed = false;
        for (; eventIndex < eventCount; ++eventIndex)
        {
            const auto* event = events->get (events, eventIndex);
            if (event == nullptr)
                continue;
            const auto time = std::min (event->time, frames);
            if (time > position)
            {
                nextEventTime = time;
                break;
            }
            changed = applyEvent (*event) || changed;
        }
        // A restart is requested only while nothing has been processed since activation or reset.
        if (changed && pristine)
            restartPending = true;

        if (position >= frames)
            break;
        processRange (context, position, nextEventTime - position);
        position = nextEventTime;
    }

    // Changes the processor made during the block leave in this block's output events.
    emitPendingChanges (context.out_events);
    return CLAP_PROCESS_CONTINUE;
}

void ClapPlugin::emitPendingChanges (const clap_output_events_t* out)
{
    if (out == nullptr || out->try_push == nullptr)
        return;

    // Each change becomes a CLAP event at time 0, and try_push's result is handed back to drain.
    // Value events carry plain values and -1 wildcards for note, port, channel and key.
    outgoing.drain ([out] (const ParameterEventQueue::Change& change)
    {
        if (change.kind == ParameterEventQueue::Kind::value)
        {
            clap_event_param_value_t event {};
            event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
            event.param_id = change.parameterId;
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = change.plainValue;
            return out->try_push (out, &event.header);
        }

        clap_event_param_gesture_t event {};
        event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID,
                         (uint16_t) (change.kind == ParameterEventQueue::Kind::gestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN
                                                                                          : CLAP_EVENT_PARAM_GESTURE_END),
                         0 };
        event.param_id = change.parameterId;
        return out->try_push (out, &event.header);
    });
}

// Can run while inactive. Changes still apply, but a restart is flagged only for an active
// instance.
void ClapPlugin::flush (const clap_input_events_t* in, const clap_output_events_t* out)
{
    if (processor == nullptr)
        return;

    bool changed = false;
    const uint32_t count = in != nullptr && in->size != nullptr && in->get != nullptr ? in->size (in) : 0;
    for (uint32_t i = 0; i < count; ++i)
        if (const auto* event = in->get (in, i))
            changed = applyEvent (*event) || changed;

    // Values set between activation and the first block are where the sound starts.
    if (changed && active && pristine)
        restartPending = true;
    emitPendingChanges (out);
}

bool ClapPlugin::getParameterInfo (uint32_t index, clap_param_info_t& info) const
{
    if (isProgram (index))
    {
        program->getInfo (info);
        return true;
    }

    auto* parameter = parameterFor (index);
    if (parameter == nullptr)
        return false;

    // Zeroing first leaves the cookie, the module and any unset flags empty.
    info = {};
    info.id = index;
    info.flags = CLAP_PARAM_IS_AUTOMATABLE;
    if (parameter->isDiscrete() || parameter->isBoolean())
        info.flags |= CLAP_PARAM_IS_STEPPED;
    copyText (parameter->getName (CLAP_NAME_SIZE), info.name, CLAP_NAME_SIZE);
    const auto& range = parameter->getNormalisableRange();
    info.min_value = range.start;
    info.max_value = range.end;
    // Minimum, maximum and default are all plain values, matching what applyEvent and the value
    // query use.
    info.default_value = parameter->convertFrom0to1 (parameter->getDefaultValue());
    return true;
}

// An out-of-range value is clamped before it is shown, and a non-empty label is appended after a
// space as "<text> <label>". Text length is limited to size - 1 so the terminator fits.
bool ClapPlugin::valueToText (clap_id id, double plainValue, char* display, uint32_t size) const
{
    if (isProgram (id))
    {
        juce::String text;
        if (display == nullptr || size == 0 || ! program->getText (plainValue, text))
            return false;
        copyText (text, display, size);
        return true;
    }

    auto* parameter = parameterFor (id);
    if (parameter == nullptr || display == nullptr || size == 0 || ! std::isfinite (plainValue))
        return false;

    const auto& range = parameter->getNormalisableRange();
    const auto normalised = parameter->convertTo0to1 ((float) juce::jlimit ((double) range.start, (double) range.end, plainValue));
    auto text = parameter->getText (normalised, (int) size - 1);
    if (parameter->getLabel().isNotEmpty())
        text << " " << parameter->getLabel();
    copyText (text, display, size);
    return true;
}

// Text is trimmed, and empty text is refused. The parsed value is clamped to 0 to 1 before being
// converted back to a plain value.
bool ClapPlugin::textToValue (clap_id id, const char* display, double& plainValue) const
{
    if (isProgram (id))
    {
        const auto value = display != nullptr ? program->valueForText (juce::String::fromUTF8 (display)) : std::nullopt;
        if (! value.has_value())
            return false;
        plainValue = *value;
        return true;
    }

    auto* parameter = parameterFor (id);
    if (parameter == nullptr || display == nullptr)
        return false;

    const auto text = juce::String::fromUTF8 (display).trim();
    if (text.isEmpty())
        return false;
    plainValue = parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValueForText (text)));
    return true;
}

bool ClapPlugin::saveState (const clap_ostream_t& stream)
{
    if (processor == nullptr || stream.write == nullptr)
        return false;

    juce::MemoryBlock data;
    processor->getStateInformation (data);

    auto* bytes = static_cast<const char*> (data.getData());
    uint64_t written = 0;
    // Streams may accept fewer bytes than offered, so writing continues from where it stopped. A
    // write of zero or an error fails the save.
    while (written < data.getSize())
    {
        const auto n = stream.write (&stream, bytes + written, data.getSize() - written);
        if (n <= 0)
            return false;
        written += (uint64_t) n;
    }
    return true;
}

bool ClapPlugin::loadState (const clap_istream_t& stream)
{
    if (processor == nullptr || stream.read == nullptr)
        return false;

    juce::MemoryOutputStream data;
    char chunk[4096];
    // The stream is read in 4096-byte chunks until read returns 0. A negative result or one larger
    // than the chunk fails the load, as do a total over largestState or an empty state.
    for (;;)
    {
        const auto n = stream.read (&stream, chunk, sizeof (chunk));
        if (n < 0 || n > (int64_t) sizeof (chunk))
            return false;
        if (n == 0)
            break;
        if ((int64_t) data.getDataSize() + n > largestState)
            return false;
        data.write (chunk, (size_t) n);
    }
    if (data.getDataSize() == 0)
        return false;

    // While the flag is set, the listener callbacks push nothing, so loaded values are not sent
    // back to the host as edits.
    loadingState = true;
    processor->setStateInformation (data.getData(), (int) data.getDataSize());
    loadingState = false;
    // The program's current value counts as already reported, so the load does not queue a program
    // change.
    if (program != nullptr)
        program->markReported();
    // The host learns the loaded values by asking for them, not as edits.
    if (hostParams != nullptr)
        hostParams->rescan (host, CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT);
    return true;
}

void ClapPlugin::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    auto* parameter = parameterFor ((clap_id) index);
    if (loadingState || parameter == nullptr)
        return;
    // Queues the plain value, then any program change, then asks the host to collect them.
    outgoing.push ({ ParameterEventQueue::Kind::value, (uint32_t) index, (double) parameter->convertFrom0to1 (newValue) });
    queueProgramChange();
    tellHostAboutChanges();
}

void ClapPlugin::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    if (loadingState || parameterFor ((clap_id) index) == nullptr)
        return;
    outgoing.push ({ ParameterEventQueue::Kind::gestureBegin, (uint32_t) index, 0.0 });
    tellHostAboutChanges();
}

void ClapPlugin::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    if (loadingState || parameterFor ((clap_id) index) == nullptr)
        return;
    outgoing.push ({ ParameterEventQueue::Kind::gestureEnd, (uint32_t) index, 0.0 });
    tellHostAboutChanges();
}

void ClapPlugin::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&)
{
    // A program change, a preset loaded or a name edited: the project has changed.
    if (loadingState)
        return;
    // The host is marked dirty only later, on its main thread, from onMainThread.
    queueProgramChange();
    stateDirty = true;
    if (host != nullptr && host->request_callback != nullptr)
        host->request_callback (host);
}

void ClapPlugin::queueProgramChange()
{
    // A program chosen in the editor shows as the program parameter's new value.
    int current = 0;
    if (program != nullptr && program->takeChange (current))
        outgoing.push ({ ParameterEventQueue::Kind::value, program->getId(), (double) current });
}

void ClapPlugin::tellHostAboutChanges()
{
    // While processing, the next block carries the changes; otherwise the host flushes them.
    if (! processing.load() && hostParams != nullptr)
        hostParams->request_flush (host);
    // An overflowed queue has lost changes, so the main-thread callback asks the host to rescan
    // every value.
    if (outgoing.overflowed())
    {
        valuesNeedRescan = true;
        if (host != nullptr && host->request_callback != nullptr)
            host->request_callback (host);
    }
}

void ClapPlugin::onMainThread()
{
    // Applies a program request queued by applyEvent, marks the project dirty and rescans values,
    // each only when flagged.
    if (program != nullptr)
        program->applyRequest();
    if (stateDirty.exchange (false) && hostState != nullptr)
        hostState->mark_dirty (host);
    if (valuesNeedRescan.exchange (false) && hostParams != nullptr)
        hostParams->rescan (host, CLAP_PARAM_RESCAN_VALUES);
}

// Timer support is offered even without an editor; the timer entry checks editorHost itself.
const void* ClapPlugin::getExtension (const char* id) const
{
    if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)
        return &paramsExtension;
    if (std::strcmp (id, CLAP_EXT_AUDIO_PORTS) == 0)
        return &audioPortsExtension;
    if (std::strcmp (id, CLAP_EXT_STATE) == 0)
        return &stateExtension;
    if (std::strcmp (id, CLAP_EXT_LATENCY) == 0)
        return &latencyExtension;
    if (std::strcmp (id, CLAP_EXT_GUI) == 0)
        return &ClapEditorHost::extension;
    if (std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &timerExtension;
    return nullptr;
}

const clap_plugin_params_t ClapPlugin::paramsExtension {
    [] (const clap_plugin_t* p) { return ClapPlugin::from (p).parameterCount(); },
    [] (const clap_plugin_t* p, uint32_t index, clap_param_info_t* info)
    { return info != nullptr && ClapPlugin::from (p).getParameterInfo (index, *info); },
    [] (const clap_plugin_t* p, clap_id id, double* value)
    {
        auto& self = ClapPlugin::from (p);
        // The program's id lies outside parameters, so it is answered before parameterFor is
        // tried.
        if (value != nullptr && self.isProgram (id))
        {
            *value = self.program->getValue();
            return true;
        }
        auto* parameter = self.parameterFor (id);
        if (parameter == nullptr || value == nullptr)
            return false;
        *value = parameter->convertFrom0to1 (parameter->getValue());
        return true;
    },
    [] (const clap_plugin_t* p, clap_id id, double value, char* display, uint32_t size)
    { return ClapPlugin::from (p).valueToText (id, value, display, size); },
    [] (const clap_plugin_t* p, clap_id id, const char* display, double* value)
    { return value != nullptr && ClapPlugin::from (p).textToValue (id, display, *value); },
    [] (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out)
    { ClapPlugin::from (p).flush (in, out); },
};

const clap_plugin_audio_ports_t ClapPlugin::audioPortsExtension {
    [] (const clap_plugin_t*, bool) -> uint32_t { return 1; },
    [] (const clap_plugin_t*, uint32_t index, bool isInput, clap_audio_port_info_t* info)
    {
        if (index != 0 || info == nullptr)
            return false;
        *info = {};
        info->id = 0;
        copyText (isInput ? "Input" : "Output", info->name, CLAP_NAME_SIZE);
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        info->channel_count = 2;
        info->port_type = CLAP_PORT_STEREO;
        // Input 0 pairs with output 0 for in-place use, which processRange detects and then skips
        // the copy.
        info->in_place_pair = 0;
        return true;
    },
};

const clap_plugin_state_t ClapPlugin::stateExtension {
    [] (const clap_plugin_t* p, const clap_ostream_t* stream) { return stream != nullptr && ClapPlugin::from (p).saveState (*stream); },
    [] (const clap_plugin_t* p, const clap_istream_t* stream) { return stream != nullptr && ClapPlugin::from (p).loadState (*stream); },
};

const clap_plugin_latency_t ClapPlugin::latencyExtension {
    [] (const clap_plugin_t* p) -> uint32_t
    {
        auto* processor = ClapPlugin::from (p).processor.get();
        // A negative latency reports as zero, as does a missing processor.
        return processor != nullptr ? (uint32_t) std::max (0, processor->getLatencySamples()) : 0;
    },
};

const clap_plugin_timer_support_t ClapPlugin::timerExtension {
    [] (const clap_plugin_t* p, clap_id id)
    {
        // Ticks arriving while no editor exists are ignored.
        if (auto* editorHost = ClapPlugin::from (p).editorHost.get())
            editorHost->onTimer (id);
    },
};
