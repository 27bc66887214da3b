#pragma once

#include <juce_core/juce_core.h>

// Runs the built vantrel-render as a user would: its exit code and everything it printed.
struct RenderRun
{
    int exitCode;
    juce::String output;
};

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
