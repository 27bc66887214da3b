#pragma once

#include "processor/ParameterTable.h"
#include "processor/PatchDocument.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// A host state with every stored Level replaced by the given text, as a damaged or hand-edited
// project holds it. Empty when the state is no patch document or holds no Level.
inline juce::MemoryBlock withStoredLevelText (const void* state, size_t size, const juce::String& levelText)
{
    auto document = PatchDocument::unwrapHostChunk (state, (int) size);
    if (document == nullptr)
        return {};
    int replaced = 0;
    std::function<void (juce::XmlElement&)> visit = [&] (juce::XmlElement& element) {
        for (auto* child : element.getChildIterator())
        {
            if (child->hasTagName (PatchDocument::valueTag) && PatchDocument::parameterIndexOf (*child) == ParameterTable::level)
            {
                child->deleteAllTextElements();
                child->addTextElement (levelText);
                ++replaced;
            }
            else
            {
                visit (*child);
            }
        }
    };
    visit (*document);
    if (replaced == 0)
        return {};
    juce::MemoryBlock bank;
    juce::AudioProcessor::copyXmlToBinary (*document, bank);
    return bank;
}
