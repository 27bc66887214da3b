/*
 * Turns the words after the program name into a Parsed action with its Options, or into a one-line
 * error. parseArguments reads the words in order, starting from the processor's own defaults. Each
 * value option writes its field and marks its parameter in given, so a preset applied later cannot
 * overwrite it. parseKnob and parseType check values, --preset is resolved through PresetLookup
 * while parsing, and unknown options get a suggestion from nearestOption. After the loop the file
 * names are counted: none for --demo and --plot, exactly two for a render.
 */
#include "processor/ParameterTable.h"
#include "processor/PresetFolder.h"
#include "tools/render/EditDistance.h"
#include "tools/render/PresetLookup.h"
#include "tools/render/RenderJob.h"

#include <algorithm>
#include <vector>

// The command line of vantrel-render.
namespace RenderJob
{
namespace
{
// A knob's value as the pedal shows it, 0 to 10; the parameter holds a tenth of it.
std::optional<float> parseKnob (const juce::String& text)
{
    // Only digits, signs, a point and an exponent letter pass, so a word such as "loud" is refused
    // rather than read as a number.
    const auto t = text.trim();
    if (t.isEmpty() || !t.containsOnly ("0123456789.+-eE"))
        return std::nullopt;
    const double value = t.getDoubleValue();
    // Written as a negated range test, so a value that compares false both ways is refused as
    // well. For example, "7.5" passes and returns 0.75.
    if (!(value >= 0.0 && value <= 10.0))
        return std::nullopt;
    return (float)(value / 10.0);
}

// The type by the name printed on the pedal, in any case.
std::optional<float> parseType (const juce::String& text)
{
    // Each model's type value is matched against the text ParameterTable prints for it, so the
    // names accepted are exactly the names shown.
    for (int model = 0; model < ParameterTable::numModels; ++model)
    {
        const auto value = ParameterTable::typeValueFor (model);
        if (text.trim().equalsIgnoreCase (ParameterTable::typeText (value)))
            return value;
    }
    return std::nullopt;
}

Parsed failure (const juce::String& message)
{
    Parsed parsed;
    parsed.error = message;
    return parsed;
}

// nearestOption draws its suggestions only from this list.
const char* const longOptions[] = { "--type",  "--compressor", "--release", "--level", "--link", "--bypass",
                                    "--block", "--preset",     "--demo",    "--plot",  "--help", "--version" };

// The option a typo most likely meant: the only one it begins, or the closest within two edits.
juce::String nearestOption (const juce::String& typed)
{
    // A prefix counts only when the typed word is longer than two characters. "--re" starts only
    // "--release" and is returned at once; "--b" starts both "--bypass" and "--block", so the edit
    // distance decides.
    juce::StringArray prefixed;
    for (const auto* option : longOptions)
        if (typed.length() > 2 && juce::String (option).startsWith (typed))
            prefixed.add (option);
    if (prefixed.size() == 1)
        return prefixed[0];

    juce::String best;
    // Starting at 3 keeps only options within two edits. The comparison is strict, so on a tie the
    // option listed first wins.
    int bestDistance = 3;
    for (const auto* option : longOptions)
    {
        const auto distance = EditDistance::between (typed, option);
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
    // A single-dash word such as "-type" gets a second dash before matching, so it is compared
    // with, and suggested as, "--type".
    const auto suggestion = nearestOption (option.startsWith ("--") ? option : "-" + option);
    return "unknown option '" + option + "'" + (suggestion.isEmpty() ? juce::String() : "; did you mean '" + suggestion + "'?");
}
} // namespace

juce::String usage()
{
    return "usage: vantrel-render [options] [--] IN OUT\n"
           "Runs IN (WAV or AIFF, mono or stereo, 8 to 384 kHz) through the Vantrel TR8140 and writes OUT in the\n"
           "format its name ends in: .wav (32-bit float), .flac or .aiff (24-bit); then prints OUT, its length\n"
           "and its peak.\n"
           "  --type VCA|FET|Opto   compressor circuit, in any case (default VCA)\n"
           "  --compressor X        compression amount as the knob shows it, 0 to 10 (default 2)\n"
           "  --release X           release time, 0 to 10 (default 5)\n"
           "  --level X             output level, 0 to 10 (default 5)\n"
           "  --link on|off         stereo link (default off)\n"
           "  --bypass              footswitch off: the input passes unchanged\n"
           "  --block N             block size in samples (default 512)\n"
           "  --preset NAME|FILE    start from a preset: its name as the preset menu shows it (\"Funk Snap\",\n"
           "                        \"FET/Funk Snap\") or a .vtrp file; the options above override it\n"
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
    // These defaults replace the initial values the Options fields are declared with.
    Parsed parsed;
    parsed.options.type = ParameterTable::defaultValue (ParameterTable::compressorType);
    parsed.options.compressor = ParameterTable::defaultValue (ParameterTable::compressor);
    parsed.options.release = ParameterTable::defaultValue (ParameterTable::release);
    parsed.options.level = ParameterTable::defaultValue (ParameterTable::level);
    parsed.options.link = ParameterTable::defaultValue (ParameterTable::linkOn) > 0.0f;

    // Positional names in the order given: the first is the input, the second the output.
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
        // "--level=7" splits into the option "--level" and the value "7". "--level=" gives an
        // empty value that still counts as given, so takeValue returns it instead of taking the
        // next word.
        if (argument.startsWith ("--") && argument.contains ("="))
        {
            value = argument.fromFirstOccurrenceOf ("=", false, false);
            argument = argument.upToFirstOccurrenceOf ("=", false, false);
            hasInlineValue = true;
        }

        // A value written as a separate word is consumed by advancing i, so that word is never
        // read again as an option or a file name, even when it begins with '-'.
        auto takeValue = [&]() -> std::optional<juce::String>
        {
            if (hasInlineValue)
                return value;
            if (i + 1 < arguments.size())
                return arguments[++i];
            return std::nullopt;
        };

        // Help and version return at once, so any word after them goes unchecked; only a word
        // before them can still cause an error.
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
            // given tells applyValues that this parameter came from the command line, so a preset
            // loaded afterwards does not override it.
            parsed.options.given[ParameterTable::onBypass] = true;
            continue;
        }
        if (argument == "--demo" || argument == "--plot")
        {
            const auto text = takeValue();
            if (!text || text->isEmpty())
                return failure (argument + " needs a file");
            // action stays error until --demo or --plot sets it, so any second use fails, even of
            // the same option.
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
                return failure ("--preset needs a preset name or file");
            // The preset is looked up now, in the preset folder, so a bad name fails before any
            // audio work starts. A later --preset replaces both fields.
            const auto found = PresetLookup::find (*text, PresetFolder::presetFolder());
            if (found.error.isNotEmpty())
                return failure (found.error);
            parsed.options.preset = found.path;
            parsed.options.factoryPreset = found.factoryIndex;
            continue;
        }
        if (argument == "--type" || argument == "--compressor" || argument == "--release" || argument == "--level" || argument == "--link"
            || argument == "--block")
        {
            const auto text = takeValue();
            // An empty value passes this test; each branch below refuses it through its own check.
            if (!text)
                return failure (argument + " needs a value");
            if (argument == "--type")
            {
                const auto type = parseType (*text);
                if (!type)
                    return failure ("--type must be VCA, FET or Opto, not '" + *text + "'");
                parsed.options.type = *type;
                parsed.options.given[ParameterTable::compressorType] = true;
            }
            else if (argument == "--link")
            {
                if (! text->equalsIgnoreCase ("on") && ! text->equalsIgnoreCase ("off"))
                    return failure ("--link must be on or off, not '" + *text + "'");
                parsed.options.link = text->equalsIgnoreCase ("on");
                parsed.options.given[ParameterTable::linkOn] = true;
            }
            else if (argument == "--block")
            {
                // The containsOnly test reads true on an empty string, which is why isEmpty is
                // checked as well. Digits only means no sign is allowed; "0" fails size < 1, and
                // the upper limit 1 << 20 is 1048576.
                const int size = text->getIntValue();
                if (!text->containsOnly ("0123456789") || text->isEmpty() || size < 1 || size > 1 << 20)
                    return failure ("--block must be a whole number from 1 to 1048576, not '" + *text + "'");
                parsed.options.blockSize = size;
            }
            else
            {
                const auto unit = parseKnob (*text);
                if (!unit)
                    return failure (argument + " must be a number from 0 to 10, as the knob shows, not '" + *text + "'");
                // index picks the parameter and target the matching field, so each knob option
                // sets exactly one field and one given slot.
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
        // Any other word that begins with '-' is refused. A lone "-" falls through and is kept as
        // a file name.
        if (argument.startsWith ("-") && argument.length() > 1)
            return failure (unknownOption (argument));
        files.add (argument);
    }

    // For --demo and --plot the output was already taken from the option's own value, so any
    // positional name is an error.
    if (parsed.action == Parsed::Action::demo || parsed.action == Parsed::Action::plot)
    {
        if (!files.isEmpty())
            return failure ((parsed.action == Parsed::Action::demo ? "--demo" : "--plot") + juce::String (" takes no other file names"));
        return parsed;
    }
    // Zero or one name reports a missing file; three or more reports too many.
    if (files.size() != 2)
        return failure (files.size() < 2 ? "needs an input and an output file" : "too many file names");
    parsed.options.input = files[0];
    parsed.options.output = files[1];
    parsed.action = Parsed::Action::render;
    return parsed;
}
} // namespace RenderJob
