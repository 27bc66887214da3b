/*
 * Two RenderJob actions that write something other than a render of an input file. writeDemo
 * writes the built-in demo phrase as 48 kHz stereo, in the format the output name asks for.
 * writePlot lets a processor resolve preset and options into settings, measures one or every
 * compressor type with them, prints each type's timing and draws the responses into a PNG. Both
 * refuse the output path before any slow work, and both fill the report only when one is passed.
 */
#include "processor/PluginProcessor.h"
#include "tools/common/SafeOutput.h"
#include "tools/render/DemoPhrase.h"
#include "tools/render/RenderJob.h"
#include "tools/render/SoundMeasure.h"
#include "tools/render/SoundPlot.h"
#include "tools/render/AudioOutput.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>

namespace RenderJob
{
juce::String writeDemo (const Options& options, Report* report)
{
    constexpr double rate = 48000.0;
    if (const auto refusal = SafeOutput::check (options.output.toStdString(), filesRead (options), "demo"); !refusal.empty())
        return refusal;
    if (const auto problem = AudioOutput::formatProblem (options.output); problem.isNotEmpty())
        return "will not write demo '" + options.output + "': " + problem;
    const auto audio = DemoPhrase::generate (rate);
    SafeOutput::PendingFile pending (options.output.toStdString(), filesRead (options), "demo");
    if (!pending.error().empty())
        return pending.error();
    {
        // The braces destroy the AudioOutput before commit, so the header is complete before the
        // file is committed.
        AudioOutput wav (pending.descriptor(), options.output, rate, 2);
        if (!wav.write (audio, audio.getNumSamples()) || !wav.finish())
            return "cannot write demo '" + options.output + "': " + wav.failure();
    }
    if (const auto error = pending.commit(); !error.empty())
        return error;

    if (report != nullptr)
    {
        report->output = options.output;
        report->seconds = audio.getNumSamples() / rate;
        // The peak reported is the larger of the two channel magnitudes.
        report->peak = std::max (audio.getMagnitude (0, 0, audio.getNumSamples()), audio.getMagnitude (1, 0, audio.getNumSamples()));
    }
    return {};
}

juce::String writePlot (const Options& options, Report* report)
{
    // Refused before the measuring, which takes a while.
    if (const auto refusal = SafeOutput::check (options.output.toStdString(), filesRead (options), "picture"); !refusal.empty())
        return refusal;
    if (!options.output.endsWithIgnoreCase (".png"))
        return "will not write picture '" + options.output + "': pictures are PNG; end its name in .png";
    // The processor resolves preset and options into the six values, as it would for a render.
    VantrelTR8140AudioProcessor processor;
    if (const auto error = applyValues (processor, options, report != nullptr ? &report->warnings : nullptr); error.isNotEmpty())
        return error;

    SoundMeasure::Settings settings;
    // Bypass is set when that parameter is at or below 0, and link when its parameter is above 0.
    settings.bypass = processor.getParameter (ParameterTable::onBypass) <= 0.0f;
    settings.link = processor.getParameter (ParameterTable::linkOn) > 0.0f;
    settings.compressor = processor.getParameter (ParameterTable::compressor);
    settings.release = processor.getParameter (ParameterTable::release);
    settings.level = processor.getParameter (ParameterTable::level);

    // A type given on the command line is measured alone; otherwise measureAll measures every
    // type.
    const auto responses = options.given[ParameterTable::compressorType]
        ? std::vector<SoundMeasure::TypeResponse> { SoundMeasure::measure (options.type, settings) }
        : SoundMeasure::measureAll (settings);
    for (const auto& response : responses)
        std::printf ("%-5s %s\n", SoundMeasure::typeName (response.modelIndex), SoundPlot::timingText (response.step).toRawUTF8());
    if (report != nullptr)
        report->output = options.output;
    return SoundPlot::writePng (SoundPlot::draw (responses, settings), options.output, filesRead (options));
}
} // namespace RenderJob
