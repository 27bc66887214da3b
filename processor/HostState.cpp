/*
 * Passes host session and program chunks through the patch document. The session chunk holds the
 * whole bank of programs, and the program chunk holds only the current program's two channels.
 * Both are wrapped with copyXmlToBinary and unwrapped through PatchDocument's checked parser.
 */
#include "processor/PatchDocument.h"
#include "processor/PluginProcessor.h"

void VantrelTR8140AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root (PatchDocument::rootTag);
    writePatch (root, false);
    copyXmlToBinary (root, destData);
}

void VantrelTR8140AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A chunk that is not a patch unwraps to null, and loadPatch then leaves every program as it
    // was.
    loadPatch (PatchDocument::unwrapHostChunk (data, sizeInBytes), false);
    // A host restoring a project or rendering offline plays the restored type from the next block.
    switchTypeWithoutWaiting();
}

void VantrelTR8140AudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root (PatchDocument::rootTag);
    writeProgramPatch (root);
    copyXmlToBinary (root, destData);
}

void VantrelTR8140AudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    loadProgramPatch (PatchDocument::unwrapHostChunk (data, sizeInBytes));
    switchTypeWithoutWaiting();
}
