/*
 * Feeds a prepared processor a steady sine, then one block that carries NaN or infinity, either in
 * one sample or across the whole block, and checks that the output stays finite and that later
 * blocks sound again. Each case runs for each of the three type values, with the on switch both
 * set and cleared. Each run uses a fresh processor at 48 kHz in 512-sample stereo blocks. fillSine
 * carries its phase across calls, so the wave continues without a jump between blocks, and
 * allFinite is the pass test for every block from the damaged one on.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// One kind of damage: the value written, whether it fills both channels of the block or only
// sample 100, and which channel a single bad sample goes to (0, the left, unless given).
struct Case
{
    const char* name;
    float badValue;
    bool wholeBlock;
    int channel = 0;
};

const Case cases[] = {
    { "NaN in one sample", std::numeric_limits<float>::quiet_NaN(), false },
    { "+inf in one sample", std::numeric_limits<float>::infinity(), false },
    { "-inf in one sample", -std::numeric_limits<float>::infinity(), false },
    { "NaN block", std::numeric_limits<float>::quiet_NaN(), true },
    { "+inf block", std::numeric_limits<float>::infinity(), true },
    { "-inf block", -std::numeric_limits<float>::infinity(), true },
    // The right channel alone: a check that reads only the left would let these into the states.
    { "NaN in one right sample", std::numeric_limits<float>::quiet_NaN(), false, 1 },
    { "+inf in one right sample", std::numeric_limits<float>::infinity(), false, 1 },
};

// Writes the same sine to every channel and advances the phase once per sample frame, so the next
// call continues the wave; at 0.06 radians per sample one period is about 105 samples.
void fillSine (juce::AudioBuffer<float>& buffer, int& phase)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i, ++phase)
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.setSample (c, i, 0.5f * std::sin (0.06f * (float) phase));
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

// A broken plug-in upstream hands over NaN or infinity: that block goes silent and the one after
// it, with finite input again, sounds as before.
TEST (NonFiniteInput, EveryTypeRecoversOnTheNextBlock)
{
    for (float type : { 0.0f, 0.5f, 1.0f })
        for (bool footswitchOn : { true, false })
            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (c.name) + ", type " + juce::String (type) + (footswitchOn ? ", on" : ", off"));
                VantrelTR8140AudioProcessor processor;
                processor.setParameter (ParameterTable::compressorType, type);
                processor.setParameter (ParameterTable::onBypass, footswitchOn ? 1.0f : 0.0f);
                processor.switchTypeWithoutWaiting();
                // Fixes the layout at two inputs and two outputs before preparing, to match the
                // stereo buffer handed to processBlock.
                processor.setPlayConfigDetails (2, 2, 48000.0, 512);
                processor.prepareToPlay (48000.0, 512);

                juce::AudioBuffer<float> buffer (2, 512);
                juce::MidiBuffer midi;
                int phase = 0;
                // Twenty clean blocks first, so the processor is running with settled state that
                // the damaged block could then poison.
                for (int block = 0; block < 20; ++block)
                {
                    fillSine (buffer, phase);
                    processor.processBlock (buffer, midi);
                }

                fillSine (buffer, phase);
                if (c.wholeBlock)
                    for (int ch = 0; ch < 2; ++ch)
                        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), c.badValue, 512);
                else
                    buffer.setSample (c.channel, 100, c.badValue);
                processor.processBlock (buffer, midi);
                // For the damaged block itself only finiteness is required; its level is not
                // checked.
                ASSERT_TRUE (allFinite (buffer));

                float peak = 0.0f;
                for (int block = 0; block < 40; ++block)
                {
                    fillSine (buffer, phase);
                    processor.processBlock (buffer, midi);
                    ASSERT_TRUE (allFinite (buffer)) << "block " << block << " after";
                    // Only blocks 20 to 39 after the damage count toward the peak, which leaves
                    // the first twenty for recovery; taking the smaller of the two channel peaks
                    // means both channels must come back.
                    if (block >= 20)
                        peak = std::max (peak, std::min (buffer.getMagnitude (0, 0, 512), buffer.getMagnitude (1, 0, 512)));
                }
                // Above 0.01 means the sound returned and below 4 rules out a blow-up; the input
                // peaks at 0.5.
                EXPECT_GT (peak, 0.01f);
                EXPECT_LT (peak, 4.0f);
            }
}
} // namespace
