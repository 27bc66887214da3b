/*
 * Runs one offline render: it checks the output path, opens the input, sets up a processor,
 * applies option and preset values, and streams blocks through the processor into a pending output
 * that is committed only at the end. applyValues first sets every parameter from the options, then
 * factory values for the ones not given, and then loads a preset file, after which the given
 * options are applied again. Every step that can fail returns a one-line message, so the first
 * failure ends the job. summaryLine turns the resulting Report into the printed line.
 */
#include "tools/render/RenderJob.h"

#include "presets/PresetFile.h"
#include "processor/FactoryPrograms.h"
#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"
#include "tools/common/InputPath.h"
#include "tools/common/SafeOutput.h"
#include "tools/render/AudioInput.h"
#include "tools/render/AudioOutput.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace RenderJob
{
namespace
{
// Maps a parameter index to its normalised value. The footswitch is inverted: onBypass is 1 when
// the effect is on. Any index not listed falls to the default case and gets level.
float valueFor (const Options& options, int index)
{
    switch (index)
    {
        case ParameterTable::onBypass:
            return options.bypass ? 0.0f : 1.0f;
        case ParameterTable::compressorType:
            return options.type;
        case ParameterTable::linkOn:
            return options.link ? 1.0f : 0.0f;
        case ParameterTable::compressor:
            return options.compressor;
        case ParameterTable::release:
            return options.release;
        default:
            return options.level;
    }
}

// Loads the preset file, then applies the given options again so the command line wins. Returns a
// message on failure, or empty on success.
juce::String applyPreset (VantrelTR8140AudioProcessor& processor, const Options& options, juce::StringArray* warnings)
{
    const auto name = "preset '" + options.preset + "'";
    const auto resolved = InputPath::resolve (options.preset.toStdString());
    if (!resolved.problem.empty())
        return "cannot read " + name + ": " + resolved.problem;

    // A preset from a newer version still loads and only adds a warning; results not listed here
    // go on without a message.
    switch (processor.loadPatch (PresetFile::read (juce::File (resolved.path)), true))
    {
        case PatchLoadResult::NotAPatch:
            return "cannot read " + name + ": not a Vantrel TR8140 preset";
        case PatchLoadResult::WrongDevice:
            return name + " belongs to another product";
        case PatchLoadResult::NewerVersion:
            if (warnings != nullptr)
                warnings->add (name + " comes from a newer version of Vantrel TR8140; settings this version does not know are ignored");
            break;
        default:
            break;
    }
    // Only the slots marked in given are written here, so every other value comes from the loaded
    // preset.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (options.given[(size_t)i])
            processor.setParameter (i, valueFor (options, i));
    return {};
}

// The largest absolute sample over all channels within the first numSamples frames.
float peakOf (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    float peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        peak = std::max (peak, buffer.getMagnitude (c, 0, numSamples));
    return peak;
}
} // namespace

juce::String applyValues (VantrelTR8140AudioProcessor& processor, const Options& options, juce::StringArray* warnings)
{
    // Every parameter starts from the options, so a value neither given nor set by a preset keeps
    // the parsed default.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        processor.setParameter (i, valueFor (options, i));
    if (options.factoryPreset)
    {
        const auto& e = FactoryPrograms::entries()[(size_t) *options.factoryPreset];
        // values[i] is set on parameter i, so the entries follow that parameter order. A factory
        // sound always comes with the footswitch on (1.0).
        const float values[] = { 1.0f, e.type, e.link ? 1.0f : 0.0f, e.compressor, e.release, e.level };
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            if (! options.given[(size_t) i])
                processor.setParameter (i, values[i]);
    }
    // The preset file is applied last, and applyPreset puts the given options back on top of it.
    return options.preset.isNotEmpty() ? applyPreset (processor, options, warnings) : juce::String();
}

std::vector<std::string> filesRead (const Options& options)
{
    std::vector<std::string> inputs;
    // The input comes first, then the preset; empty paths are skipped, so a job with neither
    // returns an empty list.
    for (const auto& path : { options.input, options.preset })
        if (path.isNotEmpty())
            inputs.push_back (path.toStdString());
    return inputs;
}

juce::String render (const Options& options, const Progress& progress, Report* report)
{
    Report unused;
    // done refers either to the caller's report or to a local one, so the code below writes to it
    // without null checks.
    auto& done = report != nullptr ? *report : unused;
    const auto inputs = filesRead (options);
    const auto outputPath = options.output.toStdString();

    // Refused outputs are named before any work is done.
    if (const auto refusal = SafeOutput::check (outputPath, inputs); !refusal.empty())
        return refusal;
    // The format is judged from the output name before any input is opened.
    if (const auto problem = AudioOutput::formatProblem (options.output); problem.isNotEmpty())
        return "will not write output '" + options.output + "': " + problem;

    auto input = AudioInput::open (options.input);
    if (input.error.isNotEmpty())
        return input.error;
    auto& reader = *input.reader;
    const auto inputName = "input '" + options.input + "'";
    const int channels = (int)reader.numChannels;
    // A header claiming more frames than the file holds is not fatal: the frames present are
    // rendered and a warning is added.
    if (input.length < input.claimedLength)
        done.warnings.add (inputName + ": the header claims " + juce::String (input.claimedLength) + " sample frames but the file holds "
                           + juce::String (input.length) + "; rendering those");

    VantrelTR8140AudioProcessor processor;
    // One channel runs as mono; any other count asks for stereo on both buses.
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    if (!processor.setBusesLayout ({ { set }, { set } }))
        return "the processor does not take " + juce::String (channels) + " channels";
    if (const auto error = applyValues (processor, options, &done.warnings); error.isNotEmpty())
        return error;

    // The pending file is created only after every setup check above has passed.
    SafeOutput::PendingFile pending (outputPath, inputs);
    if (!pending.error().empty())
        return pending.error();
    AudioOutput wav (pending.descriptor(), options.output, reader.sampleRate, channels);
    const auto cannotWrite = [&wav, &options] { return "cannot write output '" + options.output + "': " + wav.failure(); };
    if (!wav.openedOk())
        return cannotWrite();

    // The processor is told the block size, and the loop below never passes it a larger block.
    processor.setRateAndBufferSizeDetails (reader.sampleRate, options.blockSize);
    processor.prepareToPlay (reader.sampleRate, options.blockSize);

    juce::AudioBuffer<float> buffer (channels, options.blockSize);
    juce::MidiBuffer midi;
    const auto total = input.length;
    float peak = 0.0f;
    for (juce::int64 position = 0; position < total; position += options.blockSize)
    {
        // The last block may be shorter. For example, 1000 frames with blocks of 512 give 512 and
        // then 488; avoidReallocating keeps the shrink cheap.
        const int n = (int)std::min<juce::int64> (options.blockSize, total - position);
        buffer.setSize (channels, n, false, false, true);
        if (!reader.read (&buffer, 0, n, position, true, true))
            return "cannot read " + inputName + " at sample " + juce::String (position);
        processor.processBlock (buffer, midi);
        // The peak is taken after processing, so it is the level that gets written.
        peak = std::max (peak, peakOf (buffer, n));
        if (!wav.write (buffer, n))
            return cannotWrite();
        if (progress)
            progress (position + n, total, reader.sampleRate);
    }
    processor.releaseResources();

    // The writer is finished before commit, so the output is complete before it replaces the
    // target.
    if (!wav.finish())
        return cannotWrite();
    if (const auto error = pending.commit(); !error.empty())
        return error;

    done.output = options.output;
    // Seconds are frames divided by the rate: 144000 frames at 48000 Hz give 3.00 s.
    done.seconds = (double)total / reader.sampleRate;
    done.peak = peak;
    return {};
}

juce::String summaryLine (const Report& report)
{
    // A zero peak prints "-inf dBFS"; otherwise it is shown to one decimal, so a peak of 0.5
    // prints about -6.0 dBFS.
    const auto peakText = report.peak > 0.0f ? juce::String (juce::Decibels::gainToDecibels (report.peak, -1000.0f), 1) + " dBFS"
                                             : juce::String ("-inf dBFS");
    auto line = "wrote " + report.output + ": " + juce::String (report.seconds, 2) + " s, peak " + peakText;
    // The warning's wording depends on whether AudioOutput says this output's format clips values
    // above full scale.
    if (report.peak > 1.0f)
        line << (AudioOutput::clipsAboveFullScale (report.output) ? " (warning: above 0 dBFS; clipped in this 24-bit file)"
                                                                  : " (warning: above 0 dBFS; it clips when converted to a fixed-point format)");
    return line;
}

} // namespace RenderJob
