#include "presets/PresetFile.h"
#include "processor/PluginProcessor.h"
#include "tools/presets/FactoryPresets.h"
#include "testsupport/Loudness.h"
#include "tools/render/DemoPhrase.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iostream>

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

constexpr double rate = 48000.0;

// The demo phrase through the processor with the given values, the input offset by gainDb.
juce::AudioBuffer<float> play (const juce::AudioBuffer<float>& dry, const std::array<float, 6>& values, float gainDb = 0.0f)
{
    constexpr int blockSize = 512;
    VantrelTR8140AudioProcessor processor;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        processor.setParameter (i, values[(size_t) i]);
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    auto audio = dry;
    audio.applyGain (juce::Decibels::decibelsToGain (gainDb));
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, std::min (blockSize, audio.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
    return audio;
}

std::array<float, 6> valuesOf (const FactoryPrograms::Entry& e)
{
    return { 1.0f, e.type, e.link ? 1.0f : 0.0f, e.compressor, e.release, e.level };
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

// Each preset file loads the values of its table entry, in the folder of its type.
TEST (FactoryPresets, EachLoadsItsValuesFromItsTypesFolder)
{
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
        const auto expected = valuesOf (entry);
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            EXPECT_NEAR (processor.getParameter (i), expected[(size_t) i], 1e-6f) << ParameterTable::name (i);
    }
}

// The demo phrase is a DI guitar at the reference level: peaks at -10 dBFS.
TEST (ReferenceLevel, TheDemoPhrasePeaksAtTheReferenceLevel)
{
    const auto dry = DemoPhrase::generate (rate);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (dry.getMagnitude (0, dry.getNumSamples())), DemoPhrase::referencePeakDbfs, 0.01);
    EXPECT_DOUBLE_EQ (DemoPhrase::referencePeakDbfs, -10.0);
}

// At the reference level every factory sound comes out about as loud as the guitar went in
// (EBU R128, within 2 LU), below -1 dBTP, and each type's default settings stay below it too.
// The table of loudness at the reference level and 12 dB either side is printed for the record.
TEST (ReferenceLevel, FactorySoundsKeepTheGuitarsLoudnessBelowMinusOneDbtp)
{
    const auto dry = DemoPhrase::generate (rate);
    const auto dryLoudness = Loudness::of (dry, rate).integratedLufs;
    std::cout << "preset                    LU against the dry phrase at -12 dB, 0 dB, +12 dB; true peak at 0 dB\n";
    for (const auto& entry : FactoryPresets::entries())
    {
        SCOPED_TRACE (entry.path);
        juce::String line = juce::String (entry.path).paddedRight (' ', 26), peak;
        for (const float offset : { -12.0f, 0.0f, 12.0f })
        {
            const auto played = Loudness::of (play (dry, valuesOf (entry), offset), rate);
            const auto difference = played.integratedLufs - (dryLoudness + offset);
            line << juce::String (difference, 1).paddedLeft (' ', 7);
            if (offset == 0.0f)
            {
                EXPECT_NEAR (difference, 0.0, 2.0) << "loudness against the dry phrase, LU";
                EXPECT_LE (played.truePeakDbtp, -1.0) << "true peak, dBTP";
                peak = juce::String (played.truePeakDbtp, 1) + " dBTP";
            }
        }
        std::cout << line << peak.paddedLeft (' ', 14) << "\n";
    }

    for (int model = 0; model < ParameterTable::numModels; ++model)
    {
        SCOPED_TRACE (ParameterTable::typeText (ParameterTable::typeValueFor (model)));
        std::array<float, 6> defaults {};
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            defaults[(size_t) i] = ParameterTable::defaultValue (i);
        defaults[ParameterTable::compressorType] = ParameterTable::typeValueFor (model);
        EXPECT_LE (Loudness::of (play (dry, defaults), rate).truePeakDbtp, -1.0) << "default settings, dBTP";
    }
}

// Every two factory sounds are audibly different: brought to the same loudness, what is left
// when one is taken from the other is well above -30 dB of the signal.
TEST (ReferenceLevel, EveryTwoFactorySoundsAreAudiblyDistinct)
{
    const auto dry = DemoPhrase::generate (rate);
    const auto& entries = FactoryPresets::entries();
    std::vector<juce::AudioBuffer<float>> played;
    for (const auto& entry : entries)
    {
        auto audio = play (dry, valuesOf (entry));
        const auto loudness = Loudness::of (audio, rate).integratedLufs;
        audio.applyGain (juce::Decibels::decibelsToGain ((float) (-23.0 - loudness)));
        played.push_back (std::move (audio));
    }
    for (size_t a = 0; a < played.size(); ++a)
        for (size_t b = a + 1; b < played.size(); ++b)
        {
            auto residual = played[a];
            for (int c = 0; c < 2; ++c)
                residual.addFrom (c, 0, played[b], c, 0, residual.getNumSamples(), -1.0f);
            const auto below = Loudness::of (residual, rate).integratedLufs - (-23.0);
            EXPECT_GT (below, -20.0) << entries[a].path << " and " << entries[b].path << ": residual " << below << " dB";
        }
}
} // namespace
