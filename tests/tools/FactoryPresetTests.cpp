#include "presets/PresetFile.h"
#include "processor/PluginProcessor.h"
#include "tools/presets/FactoryPresets.h"
#include "tools/render/DemoPhrase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const juce::File committed = juce::File (VANTREL_SOURCE_DIR).getChildFile ("factory-presets");

juce::StringArray presetPathsBelow (const juce::File& folder)
{
    juce::StringArray paths;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*.vtrp"))
        paths.add (file.getRelativePathFrom (folder));
    paths.sort (false);
    return paths;
}

double rms (const juce::AudioBuffer<float>& audio)
{
    double sum = 0.0;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            sum += (double)audio.getSample (c, i) * audio.getSample (c, i);
    return std::sqrt (sum / (audio.getNumChannels() * audio.getNumSamples()));
}

TEST (FactoryPresets, CommittedFilesAreExactlyWhatTheGeneratorWrites)
{
    const auto folder = juce::File::createTempFile ("factory");
    ASSERT_EQ (FactoryPresets::writeAll (folder), "");
    const auto generated = presetPathsBelow (folder);
    EXPECT_EQ (generated.size(), (int)FactoryPresets::entries().size());
    EXPECT_EQ (presetPathsBelow (committed), generated);
    for (const auto& path : generated)
    {
        juce::MemoryBlock expected, actual;
        ASSERT_TRUE (folder.getChildFile (path).loadFileAsData (expected));
        ASSERT_TRUE (committed.getChildFile (path).loadFileAsData (actual)) << path;
        EXPECT_TRUE (expected == actual) << path << " differs; run vantrel-presets factory-presets";
    }
    folder.deleteRecursively();
}

TEST (FactoryPresets, EachLoadsIntoTheProcessorAndPlaysTheDemoBelowFullScaleAtASimilarLoudness)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    const auto dry = DemoPhrase::generate (rate);
    const auto dryRms = rms (dry);

    for (const auto& entry : FactoryPresets::entries())
    {
        SCOPED_TRACE (entry.path);
        const juce::String path (entry.path);
        if (path.contains ("/"))
        {
            EXPECT_EQ (path.upToFirstOccurrenceOf ("/", false, false), ParameterTable::typeText (entry.type)) << "folder names the type";
        }

        VantrelTR8140AudioProcessor processor;
        ASSERT_EQ (processor.loadPatch (PresetFile::read (committed.getChildFile (path)), true), PatchLoadResult::PresetLoaded);
        const float expected[] = { 1.0f, entry.type, entry.link ? 1.0f : 0.0f, entry.compressor, entry.release, entry.level };
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            EXPECT_NEAR (processor.getParameter (i), expected[i], 1e-6f) << ParameterTable::name (i);

        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        auto audio = dry;
        juce::MidiBuffer midi;
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, std::min (blockSize, audio.getNumSamples() - start));
            processor.processBlock (block, midi);
        }

        bool finite = true;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                finite = finite && std::isfinite (audio.getSample (c, i));
        ASSERT_TRUE (finite);
        EXPECT_LE (audio.getMagnitude (0, audio.getNumSamples()), 1.0f) << "no preset drives the demo past full scale";
        EXPECT_NEAR (juce::Decibels::gainToDecibels (rms (audio) / dryRms), 0.0, 6.0) << "loudness against the dry phrase";
    }
}
} // namespace
