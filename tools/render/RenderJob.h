#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class VantrelTR8140AudioProcessor;

// Offline rendering through the plug-in's processor: what vantrel-render parses and runs.
// Besides rendering a file it writes the built-in demo phrase (--demo) and a picture of the
// compressor's static curve and step response (--plot).
namespace RenderJob
{
struct Options
{
    // Paths as given: the kernel resolves them when they are read or written, so "link/.." means
    // the link target's parent, as in a shell.
    juce::String input, output; // --demo and --plot write to output and read no input
    // Normalised values, as the host parameters take them.
    float type = 0.0f;
    float compressor = 0.2f;
    float release = 0.5f;
    float level = 0.5f;
    bool link = false;
    bool bypass = false;
    int blockSize = 512;
    // A .vtrp preset applied first (its path as given), or a factory sound by its index in
    // FactoryPrograms::entries() when the preset folder does not hold it; values also given as
    // options win over either.
    juce::String preset;
    std::optional<int> factoryPreset;
    std::array<bool, 6> given {}; // by parameter index: set on the command line
};

struct Parsed
{
    enum class Action
    {
        render,
        demo,
        plot,
        help,
        version,
        error
    };
    Action action = Action::error;
    Options options;
    juce::String error; // one line, for Action::error
};

// Values of unset options come from the processor's own defaults.
Parsed parseArguments (const juce::StringArray& arguments);

juce::String usage();
juce::String versionText();

// Sets the six values the options give, applying the preset first when there is one. A preset from a
// newer version adds a line to warnings.
juce::String applyValues (VantrelTR8140AudioProcessor& processor, const Options& options, juce::StringArray* warnings = nullptr);

// The files a job reads (input, preset), which its output must never be.
std::vector<std::string> filesRead (const Options& options);

// Called after each block with the frames done, the input's length and its rate.
using Progress = std::function<void (juce::int64 done, juce::int64 total, double sampleRate)>;

// What a render did, for the summary and the warnings the command prints.
struct Report
{
    juce::StringArray warnings; // one line each: a lying input header, a preset from a newer version
    juce::String output;
    double seconds = 0.0;
    float peak = 0.0f; // largest magnitude written, 1.0 being full scale
};

// Empty on success, else one line naming the problem. The output appears complete or not at all:
// it is written to a temporary file beside it and renamed at the end, and only when it is a
// regular file (or a symbolic link to one) that is none of the files read.
juce::String render (const Options& options, const Progress& progress = {}, Report* report = nullptr);

// "wrote OUT: 3.00 s, peak -4.2 dBFS", with a warning when the peak is above full scale.
juce::String summaryLine (const Report& report);

// The demo phrase as a stereo 48 kHz float WAV; the value options do not apply.
juce::String writeDemo (const Options& options, Report* report = nullptr);

// The picture for the values the options give: every type, or only the one --type names.
juce::String writePlot (const Options& options, Report* report = nullptr);
} // namespace RenderJob
