/*
 * Checks that out-of-range and non-finite parameter values are clamped into 0..1, whichever route
 * brings them in. Each Form delivers a level text in one way: a bank chunk, a program chunk, a
 * preset parsed from text, or the host parameter object. The three document forms start from a
 * fresh processor's output and have their level entries rewritten by setLevelText. The loaded
 * processor's stored and live level must then equal the clamped value, and its output on
 * normalised music must match, sample for sample, a reference given that value directly. A second
 * test sends values through setParameter and the parameter object for every parameter.
 */
#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"
#include "testsupport/MusicLikeSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr double rate = 44100.0;
// Half a second at 44.1 kHz.
constexpr int length = 22050;

// Sets the text of every "level" value in a document, in whichever form it was written.
void setLevelText (juce::XmlElement& element, const juce::String& text)
{
    for (auto* child : element.getChildIterator())
    {
        // parameterIndexOf finds a level entry whatever its form. The recursion below also visits
        // children of matched entries, so every nested level entry is rewritten.
        if (PatchDocument::parameterIndexOf (*child) == ParameterTable::level)
        {
            // The old text is removed first so the new text replaces it rather than being
            // appended.
            child->deleteAllTextElements();
            child->addTextElement (text);
        }
        setLevelText (*child, text);
    }
}

juce::MemoryBlock chunkOf (const juce::XmlElement& document)
{
    juce::MemoryBlock chunk;
    // JUCE's binary XML form, the shape of chunk a host hands to setStateInformation.
    juce::AudioProcessor::copyXmlToBinary (document, chunk);
    return chunk;
}

// Each way a stored or sent value reaches a fresh processor: the host's bank chunk, its program
// chunk, a .vtrp preset, and a host setting the parameter (an LV2 patch:Set, a VST3 edit).
struct Form
{
    const char* name;
    std::function<void (VantrelTR8140AudioProcessor&, const juce::String& levelText)> load;
};

const Form forms[] = {
    { "bank",
      [] (VantrelTR8140AudioProcessor& processor, const juce::String& text)
      {
          juce::XmlElement document (PatchDocument::rootTag);
          // A throwaway default processor supplies a complete document, so only the level text
          // differs from the defaults.
          VantrelTR8140AudioProcessor().writePatch (document, false);
          setLevelText (document, text);
          const auto chunk = chunkOf (document);
          processor.setStateInformation (chunk.getData(), (int)chunk.getSize());
      } },
    { "program",
      [] (VantrelTR8140AudioProcessor& processor, const juce::String& text)
      {
          juce::XmlElement document (PatchDocument::rootTag);
          VantrelTR8140AudioProcessor().writeProgramPatch (document);
          setLevelText (document, text);
          const auto chunk = chunkOf (document);
          processor.setCurrentProgramStateInformation (chunk.getData(), (int)chunk.getSize());
      } },
    { "preset",
      [] (VantrelTR8140AudioProcessor& processor, const juce::String& text)
      {
          auto document = std::make_unique<juce::XmlElement> (PatchDocument::rootTag);
          VantrelTR8140AudioProcessor().writePatch (*document, true);
          setLevelText (*document, text);
          // The document is turned back into text and reparsed, as a preset file's contents would
          // be.
          processor.loadPatch (PatchDocument::parse (document->toString()), true);
      } },
    { "host parameter",
      [] (VantrelTR8140AudioProcessor& processor, const juce::String& text)
      { processor.getParameters()[ParameterTable::level]->setValueNotifyingHost (text.getFloatValue()); } },
};

juce::AudioBuffer<float> loudMusic()
{
    const MusicLikeSignal signal (rate, length);
    juce::AudioBuffer<float> audio (2, length);
    audio.copyFrom (0, 0, signal.left.data(), length);
    audio.copyFrom (1, 0, signal.right.data(), length);
    // Scales the loudest sample of both channels to 1.0. The 1e-6 floor keeps silence from
    // dividing by zero.
    audio.applyGain (1.0f / std::max (audio.getMagnitude (0, length), 1e-6f));
    return audio;
}

juce::AudioBuffer<float> play (VantrelTR8140AudioProcessor& processor)
{
    auto audio = loudMusic();
    // Preparing here each time means the loaded and reference processors start from the same
    // state.
    processor.prepareToPlay (rate, 512);
    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += 512)
    {
        // A view on audio at offset start, so processing is in place. The last block holds 22050 -
        // 43 × 512 = 34 samples.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, std::min (512, length - start));
        processor.processBlock (block, midi);
    }
    return audio;
}

TEST (StoredValues, OutOfRangeLevelsAreClampedWhereverTheyComeFrom)
{
    // Each text with the value it must clamp to: large values go to 1, and negatives, nan and inf
    // all go to 0.
    const std::pair<const char*, float> levels[] = { { "1000", 1.0f }, { "1e30", 1.0f }, { "-5", 0.0f }, { "nan", 0.0f }, { "inf", 0.0f } };
    for (const auto& form : forms)
    {
        for (const auto& [text, clamped] : levels)
        {
            SCOPED_TRACE (juce::String (form.name) + " level " + text);
            VantrelTR8140AudioProcessor processor;
            form.load (processor, text);
            EXPECT_EQ (processor.getParameter (ParameterTable::level), clamped);
            EXPECT_EQ (processor.getCurrentValue (ParameterTable::level), clamped);

            VantrelTR8140AudioProcessor reference;
            reference.setParameter (ParameterTable::level, clamped);
            const auto expected = play (reference);
            const auto output = play (processor);
            float peak = 0.0f;
            for (int c = 0; c < 2; ++c)
            {
                peak = std::max (peak, output.getMagnitude (c, 0, length));
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (output.getSample (c, i), expected.getSample (c, i)) << c << " " << i;
            }
            EXPECT_TRUE (std::isfinite (peak));
            EXPECT_LT (peak, 8.0f) << "the loudest setting stays within a pedal's reach of full scale";
        }
    }
}

TEST (StoredValues, TheSetterClampsEveryParameter)
{
    // Both infinities store 0, not 1, and a tiny negative becomes 0.
    const std::pair<float, float> cases[] = { { 4.2f, 1.0f },   { 1.0e30f, 1.0f },        { -5.0f, 0.0f },    { -0.0001f, 0.0f },
                                              { 0.37f, 0.37f }, { std::nanf (""), 0.0f }, { INFINITY, 0.0f }, { -INFINITY, 0.0f } };
    for (int index = 0; index < ParameterTable::numParameters; ++index)
    {
        for (auto [sent, stored] : cases)
        {
            SCOPED_TRACE (juce::String (ParameterTable::name (index)) + " " + juce::String (sent));
            // A stepped parameter holds its nearest step (tested on their own in ParameterTests).
            if (ParameterTable::numSteps (index) > 0 && sent == 0.37f)
                stored = index == ParameterTable::compressorType ? 0.5f : 0.0f;
            // A fresh processor for each case, so no earlier value carries over.
            VantrelTR8140AudioProcessor processor;
            processor.setParameter (index, sent);
            EXPECT_EQ (processor.getParameter (index), stored);
            EXPECT_EQ (processor.getCurrentValue (index), stored);

            // The parameter object, as JUCE's VST3 wrapper calls it.
            VantrelTR8140AudioProcessor hosted;
            // The parameter object applies the same clamp, and its getValue reports the clamped
            // value.
            hosted.getParameters()[index]->setValueNotifyingHost (sent);
            EXPECT_EQ (hosted.getParameter (index), stored);
            EXPECT_EQ (hosted.getParameters()[index]->getValue(), stored);
        }
    }
}
} // namespace
