/*
 * Fuzzes the preset and host-state loaders with damaged copies of documents written by a processor
 * that holds distinct programs. Originals captures the preset, bank and program texts and the two
 * host chunks once. Each round then damages a copy, either byte by byte with mutateBytes or in its
 * element tree with mutateElements, and loads it into a processor whose state persists from round
 * to round. Refused or unreadable input must leave a ProcessorSnapshot equal to the one taken
 * before the load, and every outcome must pass expectSane. Fixed seeds make each run repeat the
 * same damage.
 */
#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"
#include "tests/processor/ProcessorSnapshot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Byte damage: flips, cuts, insertions, duplicated runs and truncation.
juce::MemoryBlock mutateBytes (const juce::MemoryBlock& original, juce::Random& random)
{
    // Works on a copy with one to four edits, and stops early if cuts or truncation leave the
    // block empty.
    juce::MemoryBlock data (original);
    const auto edits = 1 + random.nextInt (4);
    for (int e = 0; e < edits && data.getSize() > 0; ++e)
    {
        const auto size = (int)data.getSize();
        // at lies in 0 to size-1 and length in 1 to min(64, size-at), so a cut or a copied run
        // never passes the end; with size 10 and at 7, length is 1 to 3.
        const auto at = random.nextInt (size);
        const auto length = 1 + random.nextInt (juce::jmin (64, size - at));
        switch (random.nextInt (6))
        {
            case 0:
                data[at] = (char)random.nextInt (256);
                break;
            case 1:
                data.removeSection ((size_t)at, (size_t)length);
                break;
            case 2:
            {
                // The inserted characters are ones that matter to XML and number parsing, a zero
                // byte among them.
                const char inserts[] = { '<', '>', '/', '"', '=', '&', ';', '!', '\0', ' ', '9', '.', '-', 'e' };
                const auto c = inserts[random.nextInt ((int)sizeof (inserts))];
                data.insert (&c, 1, (size_t)at);
                break;
            }
            case 3:
            {
                // Copies a run out of the block itself and inserts it at a position drawn against
                // the old size, which is still inside the grown block.
                const juce::MemoryBlock run (juce::addBytesToPointer (data.getData(), at), (size_t)length);
                data.insert (run.getData(), run.getSize(), (size_t)random.nextInt (size));
                break;
            }
            case 4:
                // Truncates at the chosen point; with at 0 the block becomes empty and the
                // remaining edits are skipped.
                data.setSize ((size_t)at);
                break;
            default:
                // Flips one bit of the byte.
                data[at] = (char)(data[at] ^ (1 << random.nextInt (8)));
                break;
        }
    }
    return data;
}

// Collects the root and every descendant by appending children while walking the growing list,
// then picks one of them uniformly.
juce::XmlElement* randomElement (juce::XmlElement& root, juce::Random& random)
{
    juce::Array<juce::XmlElement*> all { &root };
    for (int i = 0; i < all.size(); ++i)
        for (auto* child : all[i]->getChildIterator())
            all.add (child);
    return all[random.nextInt (all.size())];
}

// Structural damage: elements removed, repeated, moved, renamed; attributes removed, reordered, rewritten.
void mutateElements (juce::XmlElement& root, juce::Random& random)
{
    // The tag names used by the documents, plus wrong-case and unrelated ones.
    const char* names[] = { "moviraPatch", "Properties", "Preset", "Channel", "Value", "DeviceName", "properties", "x" };
    // Replacement texts that probe booleans, numbers, limits, the product id and a path with
    // parent steps.
    const char* texts[]
        = { "", "true", "TRUE", "2", "-1", "12", "1e38", "nan", "0.5", "com.movira.VantrelTR8140", "1.1", "..\\..\\x.vtrp" };
    const auto edits = 1 + random.nextInt (4);
    for (int e = 0; e < edits; ++e)
    {
        auto* element = randomElement (root, random);
        const auto children = element->getNumChildElements();
        switch (random.nextInt (7))
        {
            case 0:
                if (children > 0)
                    element->removeChildElement (element->getChildElement (random.nextInt (children)), true);
                break;
            case 1:
                if (children > 0)
                    element->insertChildElement (new juce::XmlElement (*element->getChildElement (random.nextInt (children))),
                                                 random.nextInt (children + 1));
                break;
            case 2:
                if (children > 1)
                {
                    auto* moved = element->getChildElement (random.nextInt (children));
                    // Detaches the child without deleting it, then reinserts it at a position
                    // counted in the list, which is now one shorter.
                    element->removeChildElement (moved, false);
                    element->insertChildElement (moved, random.nextInt (children));
                }
                break;
            case 3:
                // Text elements have no tag to rename.
                if (!element->isTextElement())
                    element->setTagName (names[random.nextInt ((int)std::size (names))]);
                break;
            case 4:
                if (element->getNumAttributes() > 0)
                    element->removeAttribute (element->getAttributeName (random.nextInt (element->getNumAttributes())));
                break;
            case 5:
                if (element->getNumAttributes() > 1)
                {
                    // Moving the first attribute to the end changes the attribute order, which the
                    // loaders read by position.
                    const auto name = element->getAttributeName (0);
                    const auto value = element->getAttributeValue (0);
                    element->removeAttribute (name);
                    element->setAttribute (name, value);
                }
                break;
            default:
                if (element->isTextElement())
                    element->setText (texts[random.nextInt ((int)std::size (texts))]);
                else if (element->getNumAttributes() > 0)
                    element->setAttribute (element->getAttributeName (random.nextInt (element->getNumAttributes())),
                                           texts[random.nextInt ((int)std::size (texts))]);
                break;
        }
    }
}

// Must hold after any load, accepted or not: the program index is 0 to 11, each slot's active
// channel is 0 or 1, and all six current values are finite.
void expectSane (VantrelTR8140AudioProcessor& processor)
{
    ASSERT_GE (processor.getCurrentProgram(), 0);
    ASSERT_LT (processor.getCurrentProgram(), 12);
    for (int p = 0; p < 12; ++p)
    {
        const auto channel = processor.getProgramSlot (p).activeChannel.load();
        ASSERT_TRUE (channel == 0 || channel == 1) << p;
    }
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE (std::isfinite (processor.getCurrentValue (i))) << i;
}

struct Originals
{
    juce::String preset, bank, program;
    juce::MemoryBlock bankChunk, programChunk;

    // The same root is rewritten for each form, relying on writePatch replacing everything under
    // it, as the fixed-layout test in the preset tests shows for stale content.
    Originals()
    {
        VantrelTR8140AudioProcessor source;
        fillDistinctPrograms (source);
        source.setCurrentProgram (5);
        juce::XmlElement root ("moviraPatch");
        source.writePatch (root, true);
        preset = root.toString();
        source.writePatch (root, false);
        bank = root.toString();
        source.writeProgramPatch (root);
        program = root.toString();
        source.getStateInformation (bankChunk);
        source.getCurrentProgramStateInformation (programChunk);
    }
};

TEST (PatchMutation, DamagedPresetsNeverCrashAndRejectedOnesChangeNothing)
{
    const Originals originals;
    // A fixed seed, so any failing round repeats.
    juce::Random random (5863);
    VantrelTR8140AudioProcessor processor;
    // One processor takes all 6000 loads, so damage accepted in one round becomes the starting
    // state of the next.
    fillDistinctPrograms (processor);
    int rejected = 0;

    for (int round = 0; round < 6000; ++round)
    {
        juce::String text;
        // Even rounds damage raw bytes; odd rounds damage the tree of a cleanly parsed copy.
        if (round % 2 == 0)
        {
            const juce::MemoryBlock bytes (originals.preset.toRawUTF8(), originals.preset.getNumBytesAsUTF8());
            text = mutateBytes (bytes, random).toString();
        }
        else
        {
            auto document = juce::parseXML (originals.preset);
            mutateElements (*document, random);
            text = document->toString();
        }

        const ProcessorSnapshot before (processor);
        // patchDiffers only has to cope with the damaged document; its answer is not checked.
        processor.patchDiffers (PatchDocument::parse (text).get());
        // loadPatch takes its own fresh parse of the text instead of the one lent to patchDiffers.
        const auto result = processor.loadPatch (PatchDocument::parse (text), true);
        // NotAPatch and WrongDevice are the refusals, and they must leave the whole snapshot as it
        // was.
        if (result == PatchLoadResult::NotAPatch || result == PatchLoadResult::WrongDevice)
        {
            ++rejected;
            ASSERT_TRUE (ProcessorSnapshot (processor) == before) << text;
        }
        else
        {
            // Any other result must be one of the two accepting ones.
            ASSERT_TRUE (result == PatchLoadResult::PresetLoaded || result == PatchLoadResult::NewerVersion) << text;
        }
        expectSane (processor);
    }
    // The mutations reach both outcomes, so the check above is exercised.
    EXPECT_GT (rejected, 100);
    EXPECT_LT (rejected, 5900);
}

TEST (PatchMutation, DamagedHostChunksNeverCrashAndUnreadableOnesChangeNothing)
{
    const Originals originals;
    juce::Random random (8140);
    VantrelTR8140AudioProcessor processor;
    fillDistinctPrograms (processor);
    int unreadable = 0;

    for (int round = 0; round < 4000; ++round)
    {
        // Rounds cycle through four kinds: 0 is bank bytes, 1 is program bytes, 2 is bank
        // structure and 3 is program structure.
        const auto asBank = round % 2 == 0;
        juce::MemoryBlock chunk;
        if (round % 4 < 2)
        {
            chunk = mutateBytes (asBank ? originals.bankChunk : originals.programChunk, random);
        }
        else
        {
            auto document = juce::parseXML (asBank ? originals.bank : originals.program);
            mutateElements (*document, random);
            // Structural damage is wrapped back into a chunk with the library's XML-to-binary
            // form, so only the XML inside is damaged.
            juce::AudioProcessor::copyXmlToBinary (*document, chunk);
        }

        const ProcessorSnapshot before (processor);
        // Readability is judged by the chunk unwrapper alone, before the load; only unreadable
        // chunks must change nothing, while readable ones may be loaded or refused.
        const auto readable = PatchDocument::unwrapHostChunk (chunk.getData(), (int)chunk.getSize()) != nullptr;
        if (asBank)
            processor.setStateInformation (chunk.getData(), (int)chunk.getSize());
        else
            processor.setCurrentProgramStateInformation (chunk.getData(), (int)chunk.getSize());

        if (!readable)
        {
            ++unreadable;
            ASSERT_TRUE (ProcessorSnapshot (processor) == before);
        }
        expectSane (processor);
    }
    EXPECT_GT (unreadable, 100);
    EXPECT_LT (unreadable, 3900);
}
} // namespace
