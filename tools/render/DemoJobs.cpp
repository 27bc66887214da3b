#include "processor/PluginProcessor.h"
#include "tools/render/DemoPhrase.h"
#include "tools/render/RenderJob.h"
#include "tools/render/SoundMeasure.h"
#include "tools/render/SoundPlot.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>

namespace RenderJob
{
juce::String writeDemo (const Options& options)
{
    constexpr double rate = 48000.0;
    const auto audio = DemoPhrase::generate (rate);
    const auto failed = "cannot write demo '" + options.output.getFullPathName() + "'";

    juce::TemporaryFile temporary (options.output, juce::TemporaryFile::useHiddenFile);
    {
        auto writer = createFloatWavWriter (temporary.getFile(), rate, 2);
        if (writer == nullptr)
            return failed;
        if (!writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()) || !writer->flush())
            return failed;
    }
    return temporary.overwriteTargetFileWithTemporary() ? juce::String() : failed;
}

juce::String writePlot (const Options& options)
{
    // The processor resolves preset and options into the six values, as it would for a render.
    VantrelTR8140AudioProcessor processor;
    if (const auto error = applyValues (processor, options); error.isNotEmpty())
        return error;
    SoundMeasure::Settings settings;
    settings.bypass = processor.getParameter (ParameterTable::onBypass) <= 0.0f;
    settings.link = processor.getParameter (ParameterTable::linkOn) > 0.0f;
    settings.compressor = processor.getParameter (ParameterTable::compressor);
    settings.release = processor.getParameter (ParameterTable::release);
    settings.level = processor.getParameter (ParameterTable::level);

    const auto responses = options.given[ParameterTable::compressorType]
        ? std::vector<SoundMeasure::TypeResponse> { SoundMeasure::measure (options.type, settings) }
        : SoundMeasure::measureAll (settings);
    for (const auto& response : responses)
        std::printf ("%-5s %s\n", SoundMeasure::typeName (response.modelIndex), SoundPlot::timingText (response.step).toRawUTF8());
    return SoundPlot::writePng (SoundPlot::draw (responses, settings), options.output);
}
} // namespace RenderJob
