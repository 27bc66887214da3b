#include "processor/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

// jalv, a real LV2 host, runs the built bundle with each type against a dummy JACK server. The type
// is set on its control port from jalv's command line (-c compressorType=N, in port units); a
// metronome feeds the plug-in, jack_rec records it (jalv_record.sh), and the three takes must
// differ as the three circuits do.
namespace
{
// The peak of a take's second half, once each type has settled on the repeating clicks; -1 when the
// take is missing or not finite.
float settledPeakOf (const juce::File& wav)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (wav));
    if (reader == nullptr || reader->lengthInSamples < 2)
        return -1.0f;
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (c, i)))
                return -1.0f;
    const int half = audio.getNumSamples() / 2;
    return audio.getMagnitude (half, audio.getNumSamples() - half);
}

TEST (Jalv, RunsEachTypeSetOnItsControlPort)
{
    const auto folder = juce::File::createTempFile ("jalv");
    folder.createDirectory();
    const int types[] = { 0, 1, 2 };
    // readAllProcessOutput waits for the end of the output, so the deadline is the recorder's own:
    // timeout kills it, and with it every JACK helper, however it hangs.
    juce::StringArray command { "timeout", "-s", "KILL", "150", "bash", VANTREL_SOURCE_DIR "/tests/host/jalv_record.sh", VANTREL_LV2_PATH "/..",
                                JucePlugin_LV2URI, folder.getFullPathName() };
    for (const int type : types)
        command.add ("compressorType=" + juce::String (type));

    juce::ChildProcess recorder;
    ASSERT_TRUE (recorder.start (command));
    const auto log = recorder.readAllProcessOutput();
    ASSERT_TRUE (recorder.waitForProcessToFinish (120000));
    ASSERT_EQ (recorder.getExitCode(), 0u) << log;

    std::vector<float> peaks;
    for (size_t take = 0; take < std::size (types); ++take)
        peaks.push_back (settledPeakOf (folder.getChildFile ("take-" + juce::String (take) + ".wav")));
    folder.deleteRecursively();

    for (size_t i = 0; i < peaks.size(); ++i)
    {
        EXPECT_GT (peaks[i], 0.01f) << "type " << types[i] << " is silent or not finite";
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT (std::abs (juce::Decibels::gainToDecibels (peaks[i] / peaks[j])), 1.0f)
                << "types " << types[j] << " and " << types[i] << " sound alike: " << peaks[j] << ", " << peaks[i];
    }
}
} // namespace
