/*
 * Builds the processor's parameter store and program bank, and routes the index-based parameter
 * and program calls through them. The constructor registers one ProcessorParameter per table index
 * and seeds the programs with factory entries. Each program slot keeps two channels of values.
 * Reads and writes go to the current program's active channel, and setParameter also mirrors each
 * value into currentValues. setCurrentProgram replays the new slot's values through
 * setParameterNotifyingHost, so currentValues and the host follow the program.
 */
#include "processor/PluginProcessor.h"

#include "processor/FactoryPrograms.h"
#include "processor/ModelBank.h"
#include "processor/PresetFolder.h"
#include "processor/ProcessorParameter.h"

// models holds pointers into the bank, so it depends on modelBank being declared, and so built,
// before models in the header.
VantrelTR8140AudioProcessor::VantrelTR8140AudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      modelBank (std::make_unique<ModelBank>()),
      models { { &modelBank->vca, &modelBank->fet, &modelBank->opto } }
{
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        // currentValues gets the defaults before any parameter object exists, so getParameterText
        // has a value from the start.
        currentValues[(size_t) i].store (ParameterTable::defaultValue (i));
        auto parameter = std::make_unique<ProcessorParameter> (*this, i);
        // addParameter takes ownership of the released object; parameterObjects keeps only a
        // non-owning pointer for setParameterNotifyingHost.
        parameterObjects[(size_t) i] = parameter.get();
        addParameter (parameter.release());
    }

    // A fresh instance's programs hold the factory sounds, in both channels; the rest stay "Init".
    const auto& factory = FactoryPrograms::entries();
    // Both bounds apply: factory entries beyond the 12 programs are dropped, and programs past the
    // factory list keep ProgramSlot's defaults and "Init.vtrp".
    for (size_t p = 0; p < factory.size() && p < programSlots.size(); ++p)
    {
        const auto& entry = factory[p];
        // The six values follow the table's index order, with the first fixed at 1.0f and the link
        // flag turned into 1 or 0.
        const float values[] = { 1.0f, entry.type, entry.link ? 1.0f : 0.0f, entry.compressor, entry.release, entry.level };
        for (int channel = 0; channel < 2; ++channel)
        {
            programSlots[p].presetPath[(size_t) channel] = FactoryPrograms::presetPathOf (entry);
            for (int i = 0; i < ParameterTable::numParameters; ++i)
                programSlots[p].channelValues[(size_t) channel][(size_t) i].store (values[i]);
        }
    }
}

VantrelTR8140AudioProcessor::~VantrelTR8140AudioProcessor() = default;

const juce::String VantrelTR8140AudioProcessor::getName() const { return "Vantrel TR8140"; }

bool VantrelTR8140AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    // Input and output must match, and only mono or stereo is accepted; mono in with stereo out is
    // refused.
    return in == out && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

const juce::String VantrelTR8140AudioProcessor::getParameterName (int index) { return ParameterTable::name (index); }

float VantrelTR8140AudioProcessor::getParameter (int index)
{
    if (index < 0 || index >= ParameterTable::numParameters)
        return 0.0f;
    auto& slot = getCurrentProgramSlot();
    // The value comes from the slot rather than from currentValues, so it follows a program or
    // channel change at once.
    return slot.channelValues[(size_t) slot.activeChannel.load()][(size_t) index].load();
}

const juce::String VantrelTR8140AudioProcessor::getParameterText (int index)
{
    if (index < 0 || index >= ParameterTable::numParameters)
        return {};
    return ParameterTable::text (index, currentValues[(size_t) index].load());
}

float VantrelTR8140AudioProcessor::getParameterDefaultValue (int index) { return ParameterTable::defaultValue (index); }

void VantrelTR8140AudioProcessor::setParameter (int index, float value)
{
    if (index < 0 || index >= ParameterTable::numParameters)
        return;

    // Hosts (an LV2 port, a VST3 edit) reach the store only through here.
    value = ParameterTable::legalValue (index, value);
    auto& slot = getCurrentProgramSlot();
    slot.channelValues[(size_t) slot.activeChannel.load()][(size_t) index].store (value);
    // getParameterText reads currentValues rather than the slot.
    currentValues[(size_t) index].store (value);
    parametersChanged.store (true);

    // Every write of the type bumps the count, even a write of the same value, so the audio thread
    // restarts its delay each time.
    if (index == ParameterTable::compressorType)
        typeChangeCount.fetch_add (1);
}

void VantrelTR8140AudioProcessor::setParameterNotifyingHost (int index, float value)
{
    if (index < 0 || index >= ParameterTable::numParameters)
        return;
    // Made legal here too, so the host is told the value that is stored.
    parameterObjects[(size_t)index]->setValueNotifyingHost (ParameterTable::legalValue (index, value));
}

void VantrelTR8140AudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;

    // The index is stored first, so the notifying calls below reach setParameter for the new slot.
    // Writing the slot's own values back leaves the slot unchanged but updates currentValues and
    // the host. Because the type is among them, every program change also bumps typeChangeCount.
    currentProgram.store (index);
    auto& slot = getCurrentProgramSlot();
    const auto channel = (size_t) slot.activeChannel.load();
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        setParameterNotifyingHost (i, slot.channelValues[channel][(size_t) i].load());

    channelChanged.store (true);
    programChanged.store (true);
}

const juce::String VantrelTR8140AudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};
    auto& slot = programSlots[(size_t) index];
    // A stored "Init.vtrp" shows as "Init". A full path outside the preset folder resolves
    // unchanged, so its file name still shows.
    return PresetFolder::resolve (slot.presetPath[(size_t) slot.activeChannel.load()]).getFileNameWithoutExtension();
}

juce::String VantrelTR8140AudioProcessor::getCurrentPresetPath() const
{
    const auto& slot = programSlots[(size_t) currentProgram.load()];
    return slot.presetPath[(size_t) slot.activeChannel.load()];
}

juce::String VantrelTR8140AudioProcessor::getPresetPath (int channel) const
{
    jassert (channel == 0 || channel == 1);
    // The mask keeps the index at 0 or 1 when jassert is compiled out: 2 reads channel 0 and 3
    // reads channel 1.
    return programSlots[(size_t) currentProgram.load()].presetPath[(size_t) (channel & 1)];
}

void VantrelTR8140AudioProcessor::setCurrentPresetPath (const juce::String& path)
{
    auto& slot = getCurrentProgramSlot();
    slot.presetPath[(size_t) slot.activeChannel.load()] = path;
}

void VantrelTR8140AudioProcessor::copyChannel (int from, int to)
{
    jassert ((from == 0 || from == 1) && (to == 0 || to == 1));
    auto& slot = getCurrentProgramSlot();
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        slot.channelValues[(size_t) (to & 1)][(size_t) i].store (slot.channelValues[(size_t) (from & 1)][(size_t) i].load());
}

// The factory function the plugin wrappers call to create each instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new VantrelTR8140AudioProcessor(); }
