#pragma once

#include "tests/host/HostFixture.h"

// Our own chunk inside the state documents JUCE's hosts keep: VST3 holds the component state
// (behind a VST 2 bank header when the plug-in writes it) base64-encoded in an "IComponent"
// element; LV2 holds it base64-encoded in the JUCE state string of a Turtle document. Going
// through these, a test hands the built plug-in exactly the bytes it chooses.
namespace HostState
{
inline juce::String lv2Document (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state.toString();
}

// The quoted state string in an LV2 document: [start, end).
inline juce::Range<int> lv2StateString (const juce::String& document)
{
    const juce::String key ("StateString> \"");
    const auto start = document.indexOf (key);
    if (start < 0)
        return {};
    const auto end = document.indexOf (start + key.length(), "\"");
    return { start + key.length(), std::max (end, start + key.length()) };
}

inline juce::MemoryBlock wrap (juce::AudioPluginInstance& plugin, const std::string& format, const juce::MemoryBlock& chunk)
{
    juce::MemoryBlock state;
    if (format == "VST3")
    {
        juce::XmlElement document ("VST3PluginState");
        document.createNewChildElement ("IComponent")->addTextElement (chunk.toBase64Encoding());
        juce::AudioProcessor::copyXmlToBinary (document, state);
        return state;
    }
    const auto document = lv2Document (plugin);
    const auto range = lv2StateString (document);
    const auto text = document.substring (0, range.getStart()) + chunk.toBase64Encoding() + document.substring (range.getEnd());
    state.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return state;
}

// The chunk the plug-in wrote, or an empty block when the document holds none.
inline juce::MemoryBlock unwrap (juce::AudioPluginInstance& plugin, const std::string& format)
{
    juce::MemoryBlock encoded, chunk;
    if (format == "VST3")
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        const auto document = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        auto* component = document != nullptr ? document->getChildByName ("IComponent") : nullptr;
        if (component == nullptr || ! encoded.fromBase64Encoding (component->getAllSubText()))
            return {};
        // The bank header ends where JUCE's binary XML starts: "VC2!", a 32-bit length, the text.
        const auto* bytes = static_cast<const char*> (encoded.getData());
        for (size_t i = 0; i + 8 <= encoded.getSize(); ++i)
            if (std::memcmp (bytes + i, "VC2!", 4) == 0)
            {
                const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + i + 4);
                chunk.append (bytes + i, std::min (encoded.getSize() - i, length + 9));
                return chunk;
            }
        return {};
    }
    const auto document = lv2Document (plugin);
    const auto range = lv2StateString (document);
    if (range.isEmpty() || ! chunk.fromBase64Encoding (document.substring (range.getStart(), range.getEnd())))
        return {};
    return chunk;
}
} // namespace HostState
