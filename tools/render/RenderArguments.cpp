#include "processor/ParameterTable.h"
#include "tools/render/RenderJob.h"

#include <algorithm>
#include <vector>

// The command line of vantrel-render.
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

Parsed failure (const juce::String& message)
{
    Parsed parsed;
    parsed.error = message;
    return parsed;
}

const char* const longOptions[] = { "--type",  "--compressor", "--release", "--level", "--link", "--bypass",
                                    "--block", "--preset",     "--demo",    "--plot",  "--help", "--version" };

int editDistance (const juce::String& a, const juce::String& b)
{
    std::vector<int> previous ((size_t)b.length() + 1), current (previous.size());
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = (int)j;
    for (int i = 1; i <= a.length(); ++i)
    {
        current[0] = i;
        for (int j = 1; j <= b.length(); ++j)
        {
            const int substitution = previous[(size_t)j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[(size_t)j] = std::min ({ previous[(size_t)j] + 1, current[(size_t)j - 1] + 1, substitution });
        }
        std::swap (previous, current);
    }
    return previous.back();
}

// The option a typo most likely meant: the only one it begins, or the closest within two edits.
juce::String nearestOption (const juce::String& typed)
{
    juce::StringArray prefixed;
    for (const auto* option : longOptions)
        if (typed.length() > 2 && juce::String (option).startsWith (typed))
            prefixed.add (option);
    if (prefixed.size() == 1)
        return prefixed[0];

    juce::String best;
    int bestDistance = 3;
    for (const auto* option : longOptions)
    {
        const auto distance = editDistance (typed, option);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = option;
        }
    }
    return best;
}

juce::String unknownOption (const juce::String& option)
{
    const auto suggestion = nearestOption (option.startsWith ("--") ? option : "-" + option);
    return "unknown option '" + option + "'" + (suggestion.isEmpty() ? juce::String() : "; did you mean '" + suggestion + "'?");
}
} // namespace

juce::String usage()
{
    return "usage: vantrel-render [options] [--] IN OUT\n"
           "Runs IN (WAV or AIFF, mono or stereo, 8 to 384 kHz) through the Vantrel TR8140 and writes OUT as\n"
           "32-bit float WAV, then prints OUT, its length and its peak.\n"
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
           "  -h, --help            show this text\n"
           "  -V, --version         show the version\n"
           "  --                    what follows are file names, even when they begin with '-'\n"
           "OUT is replaced in one step and only when it is a regular file (or a link to one) other than IN.\n";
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
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i)
    {
        auto argument = arguments[i];
        if (optionsEnded)
        {
            files.add (argument);
            continue;
        }
        if (argument == "--")
        {
            optionsEnded = true;
            continue;
        }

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

        if (argument == "--help" || argument == "-h")
        {
            parsed.action = Parsed::Action::help;
            return parsed;
        }
        if (argument == "--version" || argument == "-V")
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
            parsed.options.output = *text;
            continue;
        }
        if (argument == "--preset")
        {
            const auto text = takeValue();
            if (!text || text->isEmpty())
                return failure ("--preset needs a file");
            parsed.options.preset = *text;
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
                    : argument == "--release"                 ? ParameterTable::release
                                                              : ParameterTable::level;
                auto& target = index == ParameterTable::compressor ? parsed.options.compressor
                    : index == ParameterTable::release             ? parsed.options.release
                                                                   : parsed.options.level;
                target = *unit;
                parsed.options.given[(size_t)index] = true;
            }
            continue;
        }
        if (argument.startsWith ("-") && argument.length() > 1)
            return failure (unknownOption (argument));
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
    parsed.options.input = files[0];
    parsed.options.output = files[1];
    parsed.action = Parsed::Action::render;
    return parsed;
}
} // namespace RenderJob
