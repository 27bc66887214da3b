/*
 * Turns the processor's program slots into patch documents and back. Three forms share the header
 * from beginDocument: the bank holds one Preset per program, each with channels A and B; the
 * program holds the current program's two channels; and the preset holds the current channel's six
 * values directly under Properties. Loading a bank or a program only stores into the slots'
 * atomics, then calls setCurrentProgram so the live values follow. Loading a preset sets each
 * parameter through the host instead, and patchDiffers compares a preset-form document with the
 * live parameters.
 */
#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
using Values = std::array<float, ParameterTable::numParameters>;
using StoredValues = std::array<std::atomic<float>, ParameterTable::numParameters>;

Values copyOf (const StoredValues& stored)
{
    Values values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = stored[i].load();
    return values;
}

juce::XmlElement& beginDocument (juce::XmlElement& root)
{
    root.setTagName (PatchDocument::rootTag);
    // Clearing the tag, attributes and children lets a reused root produce the same document as a
    // fresh one.
    root.removeAllAttributes();
    root.deleteAllChildElements();
    root.setAttribute ("version", PatchDocument::documentVersion);
    root.createNewChildElement (PatchDocument::deviceNameTag)->addTextElement (PatchDocument::deviceName);

    auto* properties = root.createNewChildElement (PatchDocument::propertiesTag);
    // Readers take these attributes by position, so their order is fixed: product ID first, preset
    // version third, and activePreset or activeChannel added fourth by the callers.
    properties->setAttribute ("deviceProductID", PatchDocument::deviceProductId);
    properties->setAttribute ("deviceVersion", PatchDocument::deviceVersion);
    properties->setAttribute ("presetVersion", PatchDocument::presetVersion);
    return *properties;
}

void addChannel (juce::XmlElement& parent, const ProgramSlot& slot, int channel)
{
    auto* element = parent.createNewChildElement (PatchDocument::channelTag);
    element->setAttribute ("channel", channel);
    // Loading reads presetPath as the second attribute, so this order matters too.
    element->setAttribute ("presetPath", slot.presetPath[(size_t)channel]);
    PatchDocument::addValues (*element, copyOf (slot.channelValues[(size_t)channel]));
}

// The store alone; the caller sends the live values afterwards.
void readChannel (const juce::XmlElement& element, ProgramSlot& slot, int channel)
{
    slot.presetPath[(size_t)channel] = PatchDocument::attributeAt (element, 1);
    auto& values = slot.channelValues[(size_t)channel];
    PatchDocument::forEachValue (element, [&values] (int index, float value) { values[(size_t)index].store (value); });
}

// Channels other than A and B cannot be shown or stored; such a number keeps the current one.
void setActiveChannel (ProgramSlot& slot, int channel)
{
    if (channel == 0 || channel == 1)
        slot.activeChannel.store (channel);
}
} // namespace

void VantrelTR8140AudioProcessor::writePatch (juce::XmlElement& root, bool presetOnly)
{
    auto& properties = beginDocument (root);

    if (presetOnly)
    {
        const auto& slot = getCurrentProgramSlot();
        // Only the active channel's values go out, as Value children of Properties with no Preset
        // or Channel wrapper. This is the form that loadPatch reads when asPreset is set and that
        // patchDiffers compares.
        PatchDocument::addValues (properties, copyOf (slot.channelValues[(size_t)slot.activeChannel.load()]));
        return;
    }

    properties.setAttribute ("activePreset", getCurrentProgram());
    for (int program = 0; program < numPrograms; ++program)
    {
        const auto& slot = programSlots[(size_t)program];
        auto* preset = properties.createNewChildElement (PatchDocument::presetTag);
        preset->setAttribute ("preset", program);
        preset->setAttribute ("activeChannel", slot.activeChannel.load());
        addChannel (*preset, slot, 0);
        addChannel (*preset, slot, 1);
    }
}

void VantrelTR8140AudioProcessor::writeProgramPatch (juce::XmlElement& root)
{
    auto& properties = beginDocument (root);
    const auto& slot = getCurrentProgramSlot();
    properties.setAttribute ("activeChannel", slot.activeChannel.load());
    addChannel (properties, slot, 0);
    addChannel (properties, slot, 1);
}

PatchLoadResult VantrelTR8140AudioProcessor::loadPatch (std::unique_ptr<juce::XmlElement> document, bool asPreset)
{
    if (document == nullptr)
        return PatchLoadResult::NotAPatch;

    if (asPreset)
    {
        const auto* properties = PatchDocument::findProperties (*document);
        if (properties == nullptr)
            return PatchLoadResult::NotAPatch;
        // The first attribute is compared whatever its name, and a different product ID returns
        // before any parameter changes.
        if (PatchDocument::attributeAt (*properties, 0) != PatchDocument::deviceProductId)
            return PatchLoadResult::WrongDevice;

        // Parameters the document does not name keep their current values.
        PatchDocument::forEachValue (*properties, [this] (int index, float value) { setParameterNotifyingHost (index, value); });

        // The values are already applied by the time a preset version above 1.0 is reported, so
        // NewerVersion still means the preset was loaded.
        return PatchDocument::numberOf (PatchDocument::attributeAt (*properties, 2)) > 1.0 ? PatchLoadResult::NewerVersion
                                                                                           : PatchLoadResult::PresetLoaded;
    }

    if (!PatchDocument::hasTag (*document, PatchDocument::rootTag))
        return PatchLoadResult::BankLoaded;

    // Each child ends by making the remembered program current; a document as written has
    // "Properties" last, so the program and channel it names are the ones left current.
    for (auto* child : document->getChildIterator())
    {
        int rememberedProgram = 0;
        int rememberedChannel = 0;

        if (PatchDocument::hasTag (*child, PatchDocument::propertiesTag))
        {
            // Reads the fourth attribute, where writePatch places activePreset; a missing one
            // reads as 0.
            const auto activePreset = PatchDocument::integerAttributeAt (*child, 3);
            int program = 0;
            for (auto* preset : child->getChildIterator())
            {
                // Preset children beyond the program count are ignored.
                if (program >= numPrograms)
                    break;
                auto& slot = programSlots[(size_t)program];
                // Reads the Preset's second attribute, activeChannel; a value other than 0 or 1
                // leaves the slot's channel unchanged.
                const auto presetChannel = PatchDocument::integerAttributeAt (*preset, 1);
                setActiveChannel (slot, presetChannel);

                int channel = 0;
                for (auto* channelElement : preset->getChildIterator())
                {
                    if (channel >= 2)
                        break;
                    // Channels are taken by order, not by their channel attribute, so the first
                    // child is A and the second is B.
                    readChannel (*channelElement, slot, channel);
                    // For example, activePreset 3 with activeChannel 1 is remembered once program
                    // 3's second channel has been read. With no match, program 0 with channel A is
                    // left current.
                    if (program == activePreset && channel == presetChannel)
                    {
                        rememberedProgram = program;
                        rememberedChannel = channel;
                    }
                    ++channel;
                }
                ++program;
            }
        }

        // A child other than Properties also runs this, making program 0 with channel A current
        // until a later Properties child replaces them.
        programSlots[(size_t)rememberedProgram].activeChannel.store (rememberedChannel);
        setCurrentProgram (rememberedProgram);
    }
    return PatchLoadResult::BankLoaded;
}

bool VantrelTR8140AudioProcessor::loadProgramPatch (std::unique_ptr<juce::XmlElement> document)
{
    if (document == nullptr || !PatchDocument::hasTag (*document, PatchDocument::rootTag))
        return false;

    for (auto* child : document->getChildIterator())
    {
        if (PatchDocument::hasTag (*child, PatchDocument::propertiesTag))
        {
            auto& slot = getCurrentProgramSlot();
            // In the program form, the fourth Properties attribute is activeChannel, as
            // writeProgramPatch writes it.
            setActiveChannel (slot, PatchDocument::integerAttributeAt (*child, 3));
            int channel = 0;
            for (auto* channelElement : child->getChildIterator())
            {
                if (channel >= 2)
                    break;
                readChannel (*channelElement, slot, channel++);
            }
        }
        // Runs for every child, selecting the current program again so the stored values become
        // live.
        setCurrentProgram (getCurrentProgram());
    }
    return true;
}

bool VantrelTR8140AudioProcessor::patchDiffers (const juce::XmlElement* document)
{
    if (document == nullptr || !PatchDocument::hasTag (*document, PatchDocument::rootTag))
        return false;

    for (auto* properties : document->getChildIterator())
    {
        if (!PatchDocument::hasTag (*properties, PatchDocument::propertiesTag))
            continue;

        for (auto* value : properties->getChildIterator())
        {
            const auto index = PatchDocument::parameterIndexOf (*value);
            if (index < 0)
                continue;

            auto live = getParameter (index);
            if (index == ParameterTable::onBypass || index == ParameterTable::linkOn)
                live = live > 0.0f ? 1.0f : 0.0f;
            // The tolerance covers the five decimals that valueText writes: a stored "0.20000"
            // against a live 0.2f is not counted as a difference.
            if (std::abs (PatchDocument::readValue (index, *value) - live) >= 1.0e-5f)
                return true;
        }
    }
    return false;
}
