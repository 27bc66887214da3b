#include "tools/render/RenderJob.h"

#include "presets/PresetFile.h"
#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace RenderJob
{
namespace
{
std::optional<float> parseUnit (const juce::String& text)
{
    const auto t = text.trim();
    if (t.isEmpty() || !t.containsOnly ("0123456789.+-eE"))
        return std::nullopt;
    const double value = t.getDoubleValue();
    if (!(value >= 0.0 && value <= 1.0))
        return std::nullopt;
    return (float)value;
}

std::optional<float> parseType (const juce::String& text)
{
    if (text == "vca")
        return 0.0f;
    if (text == "fet")
        return 0.5f;
    if (text == "opto")
        return 1.0f;
    return std::nullopt;
}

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

juce::String applyPreset (VantrelTR8140AudioProcessor& processor, const Options& options)
{
    const auto name = "preset '" + options.preset.getFullPathName() + "'";
    if (! options.preset.existsAsFile())
        return "cannot read " + name + ": no such file";

    switch (processor.loadPatch (PresetFile::read (options.preset), true))
    {
        case PatchLoadResult::NotAPatch:
            return "cannot read " + name + ": not a Vantrel TR8140 preset";
        case PatchLoadResult::WrongDevice:
            return name + " belongs to another product";
        default:
            break;
    }
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (options.given[(size_t) i])
            processor.setParameter (i, valueFor (options, i));
    return {};
}

Parsed failure (const juce::String& message)
{
    Parsed parsed;
    parsed.error = message;
    return parsed;
}
} // namespace

juce::String usage()
{
    return "usage: vantrel-render [options] IN OUT\n"
           "Runs IN (WAV or AIFF, mono or stereo) through the Vantrel TR8140 and writes OUT as 32-bit float WAV.\n"
           "  --type vca|fet|opto   compressor circuit (default vca)\n"
           "  --compressor X        compression amount, 0 to 1 (default 0.2)\n"
           "  --release X           release time, 0 to 1 (default 0.5)\n"
           "  --level X             output level, 0 to 1 (default 0.5)\n"
           "  --link on|off         stereo link (default off)\n"
           "  --bypass              footswitch off: the input passes unchanged\n"
           "  --block N             block size in samples (default 512)\n"
           "  --preset FILE         start from the values of a .vtrp preset; the options above override it\n"
           "  --demo OUT            write the built-in demo phrase (stereo, 48 kHz) instead of rendering\n"
           "  --plot OUT.png        draw the static curve and level-step response of every type, or of the\n"
           "                        one --type names, for the values given; no IN or OUT then\n"
           "  --help                show this text\n"
           "  --version             show the version\n";
}

juce::String versionText() { return juce::String ("vantrel-render ") + JucePlugin_VersionString; }

Parsed parseArguments (const juce::StringArray& arguments)
{
    Parsed parsed;
    parsed.options.type = ParameterTable::defaultValue (ParameterTable::compressorType);
    parsed.options.compressor = ParameterTable::defaultValue (ParameterTable::compressor);
    parsed.options.release = ParameterTable::defaultValue (ParameterTable::release);
    parsed.options.level = ParameterTable::defaultValue (ParameterTable::level);
    parsed.options.link = ParameterTable::defaultValue (ParameterTable::linkOn) > 0.0f;

    juce::StringArray files;
    for (int i = 0; i < arguments.size(); ++i)
    {
        auto argument = arguments[i];
        juce::String value;
        bool hasInlineValue = false;
        if (argument.startsWith ("--") && argument.contains ("="))
        {
            value = argument.fromFirstOccurrenceOf ("=", false, false);
            argument = argument.upToFirstOccurrenceOf ("=", false, false);
            hasInlineValue = true;
        }

        auto takeValue = [&]() -> std::optional<juce::String>
        {
            if (hasInlineValue)
                return value;
            if (i + 1 < arguments.size())
                return arguments[++i];
            return std::nullopt;
        };

        if (argument == "--help")
        {
            parsed.action = Parsed::Action::help;
            return parsed;
        }
        if (argument == "--version")
        {
            parsed.action = Parsed::Action::version;
            return parsed;
        }
        if (argument == "--bypass")
        {
            parsed.options.bypass = true;
            parsed.options.given[ParameterTable::onBypass] = true;
            continue;
        }
        if (argument == "--demo" || argument == "--plot")
        {
            const auto text = takeValue();
            if (!text || text->isEmpty())
                return failure (argument + " needs a file");
            if (parsed.action != Parsed::Action::error)
                return failure ("--demo and --plot cannot be combined");
            parsed.action = argument == "--demo" ? Parsed::Action::demo : Parsed::Action::plot;
            parsed.options.output = juce::File::getCurrentWorkingDirectory().getChildFile (*text);
            continue;
        }
        if (argument == "--preset")
        {
            const auto text = takeValue();
            if (!text || text->isEmpty())
                return failure ("--preset needs a file");
            parsed.options.preset = juce::File::getCurrentWorkingDirectory().getChildFile (*text);
            continue;
        }
        if (argument == "--type" || argument == "--compressor" || argument == "--release" || argument == "--level" || argument == "--link"
            || argument == "--block")
        {
            const auto text = takeValue();
            if (!text)
                return failure (argument + " needs a value");
            if (argument == "--type")
            {
                const auto type = parseType (*text);
                if (!type)
                    return failure ("--type must be vca, fet or opto, not '" + *text + "'");
                parsed.options.type = *type;
                parsed.options.given[ParameterTable::compressorType] = true;
            }
            else if (argument == "--link")
            {
                if (*text != "on" && *text != "off")
                    return failure ("--link must be on or off, not '" + *text + "'");
                parsed.options.link = *text == "on";
                parsed.options.given[ParameterTable::linkOn] = true;
            }
            else if (argument == "--block")
            {
                const int size = text->getIntValue();
                if (!text->containsOnly ("0123456789") || text->isEmpty() || size < 1 || size > 1 << 20)
                    return failure ("--block must be a whole number from 1 to 1048576, not '" + *text + "'");
                parsed.options.blockSize = size;
            }
            else
            {
                const auto unit = parseUnit (*text);
                if (!unit)
                    return failure (argument + " must be a number from 0 to 1, not '" + *text + "'");
                const auto index = argument == "--compressor" ? ParameterTable::compressor
                                   : argument == "--release"  ? ParameterTable::release
                                                              : ParameterTable::level;
                auto& target = index == ParameterTable::compressor ? parsed.options.compressor
                               : index == ParameterTable::release  ? parsed.options.release
                                                                   : parsed.options.level;
                target = *unit;
                parsed.options.given[(size_t) index] = true;
            }
            continue;
        }
        if (argument.startsWith ("-") && argument.length() > 1)
            return failure ("unknown option '" + argument + "'");
        files.add (argument);
    }

    if (parsed.action == Parsed::Action::demo || parsed.action == Parsed::Action::plot)
    {
        if (!files.isEmpty())
            return failure ((parsed.action == Parsed::Action::demo ? "--demo" : "--plot") + juce::String (" takes no other file names"));
        return parsed;
    }
    if (files.size() != 2)
        return failure (files.size() < 2 ? "needs an input and an output file" : "too many file names");
    parsed.options.input = juce::File::getCurrentWorkingDirectory().getChildFile (files[0]);
    parsed.options.output = juce::File::getCurrentWorkingDirectory().getChildFile (files[1]);
    parsed.action = Parsed::Action::render;
    return parsed;
}

juce::String applyValues (VantrelTR8140AudioProcessor& processor, const Options& options)
{
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        processor.setParameter (i, valueFor (options, i));
    return options.preset != juce::File() ? applyPreset (processor, options) : juce::String();
}

juce::String render (const Options& options, const Progress& progress)
{
    juce::AudioFormatManager formats;
    formats.registerFormat (new juce::WavAudioFormat(), true);
    formats.registerFormat (new juce::AiffAudioFormat(), false);

    if (!options.input.existsAsFile())
        return "cannot read input '" + options.input.getFullPathName() + "': no such file";
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (options.input));
    if (reader == nullptr)
        return "cannot read input '" + options.input.getFullPathName() + "': not a WAV or AIFF file";
    const int channels = (int)reader->numChannels;
    if (channels < 1 || channels > 2)
        return "input '" + options.input.getFullPathName() + "' has " + juce::String (channels)
            + " channels; only mono and stereo are supported";
    if (reader->sampleRate <= 0.0)
        return "input '" + options.input.getFullPathName() + "' has no sample rate";

    const auto cannotWrite = "cannot write output '" + options.output.getFullPathName() + "'";
    juce::TemporaryFile temporary (options.output, juce::TemporaryFile::useHiddenFile);
    auto writer = createFloatWavWriter (temporary.getFile(), reader->sampleRate, channels);
    if (writer == nullptr)
        return cannotWrite;

    VantrelTR8140AudioProcessor processor;
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    if (!processor.setBusesLayout ({ { set }, { set } }))
        return "the processor does not take " + juce::String (channels) + " channels";
    if (const auto error = applyValues (processor, options); error.isNotEmpty())
        return error;

    processor.setRateAndBufferSizeDetails (reader->sampleRate, options.blockSize);
    processor.prepareToPlay (reader->sampleRate, options.blockSize);

    juce::AudioBuffer<float> buffer (channels, options.blockSize);
    juce::MidiBuffer midi;
    const auto total = reader->lengthInSamples;
    for (juce::int64 position = 0; position < total; position += options.blockSize)
    {
        const int n = (int)std::min<juce::int64> (options.blockSize, total - position);
        buffer.setSize (channels, n, false, false, true);
        if (!reader->read (&buffer, 0, n, position, true, true))
            return "cannot read input '" + options.input.getFullPathName() + "' at sample " + juce::String (position);
        processor.processBlock (buffer, midi);
        if (!writer->writeFromAudioSampleBuffer (buffer, 0, n))
            return cannotWrite;
        if (progress)
            progress (position + n, total, reader->sampleRate);
    }
    processor.releaseResources();

    if (!writer->flush())
        return cannotWrite;
    writer.reset();
    reader.reset();
    if (!temporary.overwriteTargetFileWithTemporary())
        return cannotWrite;
    return {};
}

std::unique_ptr<juce::AudioFormatWriter> createFloatWavWriter (const juce::File& file, double rate, int channels)
{
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (!stream->openedOk())
        return {};
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), rate, (unsigned int)channels, 32, {}, 0));
    if (writer != nullptr)
        stream.release();
    return writer;
}
} // namespace RenderJob
