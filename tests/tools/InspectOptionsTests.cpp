#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
struct Run
{
    int exitCode;
    juce::String output;
};

Run runInspect (const juce::StringArray& arguments)
{
    juce::StringArray command { VANTREL_INSPECT_PATH };
    command.addArray (arguments);
    juce::ChildProcess process;
    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "could not start" };
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return { (int)process.getExitCode(), output };
}

TEST (InspectOptions, HelpAndVersionAreOptionsNotBundles)
{
    for (const char* flag : { "--help", "-h" })
    {
        const auto help = runInspect ({ flag });
        EXPECT_EQ (help.exitCode, 0) << flag;
        EXPECT_TRUE (help.output.startsWith ("usage: vantrel-inspect")) << help.output;
        EXPECT_TRUE (help.output.contains ("-V, --version")) << help.output;
    }
    for (const char* flag : { "--version", "-V" })
    {
        const auto version = runInspect ({ flag });
        EXPECT_EQ (version.exitCode, 0) << flag;
        EXPECT_EQ (version.output, "vantrel-inspect 1.0.1\n") << flag;
    }
    const auto unknown = runInspect ({ "--verbose" });
    EXPECT_EQ (unknown.exitCode, 2);
    EXPECT_EQ (unknown.output, "vantrel-inspect: unknown option '--verbose' (see --help)\n");
    EXPECT_EQ (runInspect ({}).exitCode, 2);

    // After "--" a name is a bundle, even "--version": here one that does not exist.
    const auto bundle = runInspect ({ "--", "--version" });
    EXPECT_EQ (bundle.exitCode, 1);
    EXPECT_TRUE (bundle.output.contains ("cannot load")) << bundle.output;
}
} // namespace
