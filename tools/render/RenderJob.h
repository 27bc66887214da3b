#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <optional>

// Offline rendering through the plug-in's processor: what vantrel-render parses and runs.
namespace RenderJob
{
struct Options
{
    juce::File input, output;
    // Normalised values, as the host parameters take them.
    float type = 0.0f;
    float compressor = 0.2f;
    float release = 0.5f;
    float level = 0.5f;
    bool link = false;
    bool bypass = false;
    int blockSize = 512;
    // A .vtrp preset applied first; values also given as options win over it.
    juce::File preset;
    std::array<bool, 6> given {}; // by parameter index: set on the command line
};

struct Parsed
{
    enum class Action
    {
        render,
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

// Called after each block with the frames done, the input's length and its rate.
using Progress = std::function<void (juce::int64 done, juce::int64 total, double sampleRate)>;

// Empty on success, else one line naming the problem. The output appears complete or not at all.
juce::String render (const Options& options, const Progress& progress = {});
} // namespace RenderJob
