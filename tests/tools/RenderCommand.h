/*
 * Shared helpers for the render tests. They run the render executable as a child process, read an
 * audio file back into a buffer, and compare two buffers sample for sample.
 */
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// Runs the built vantrel-render as a user would: its exit code and everything it printed.
struct RenderRun
{
    int exitCode;
    juce::String output;
};

// Output holds stdout and stderr together, and -1 marks a failed launch. The wait is capped at 120
// seconds to leave room for long renders.
inline RenderRun runRenderCommand (const juce::StringArray& arguments)
{
    juce::StringArray command { VANTREL_RENDER_PATH };
    command.addArray (arguments);
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "could not start" };
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    return { (int) process.getExitCode(), output };
}

// Every sample of a WAV file; empty when it cannot be read.
inline juce::AudioBuffer<float> readAllSamples (const juce::File& file)
{
    juce::AudioFormatManager formats;
    // The basic formats include WAV and AIFF, so a rendered file of either kind can be read back.
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    juce::AudioBuffer<float> buffer;
    if (reader != nullptr)
    {
        buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    }
    return buffer;
}

inline void expectSameAudio (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());
    // Floats must match exactly. An ASSERT here stops only this helper, at the first differing
    // channel and index, and the calling test goes on.
    for (int c = 0; c < expected.getNumChannels(); ++c)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << c << " " << i;
}
