/*
 * Runs the built inspect executable as a child process and checks its command-line contract. Help
 * and version exit with 0, an unknown option or no arguments exit with 2, and a bundle that cannot
 * load exits with 1. runInspect gathers the exit code and the merged stdout and stderr of each
 * run. The FIFO test copies each real bundle into a temporary folder and first confirms that the
 * untouched copy loads. It then swaps one file for a FIFO and expects an exact refusal instead of
 * a hang.
 */
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// The result of one run: the exit code, plus stdout and stderr read together as one string.
struct Run
{
    int exitCode;
    juce::String output;
};

// Starts the executable named by VANTREL_INSPECT_PATH with the given arguments and waits at most
// 60 seconds. A failed launch returns -1 and "could not start", so it never passes as any exit
// code these tests expect.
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
    // Both spellings of each option must behave alike, so every flag gets its own run.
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
    // Giving no arguments at all is a usage error, just like an unknown option.
    EXPECT_EQ (runInspect ({}).exitCode, 2);

    // After "--" a name is a bundle, even "--version": here one that does not exist.
    const auto bundle = runInspect ({ "--", "--version" });
    EXPECT_EQ (bundle.exitCode, 1);
    EXPECT_TRUE (bundle.output.contains ("cannot load")) << bundle.output;
}
// A FIFO in place of a file the loader reads would block it for good: only regular files load.
TEST (InspectOptions, BundlesHoldingAFifoAreRefused)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const juce::File vst3 (VANTREL_VST3_PATH), lv2 (VANTREL_LV2_PATH);
    const auto vst3Binary = vst3.getChildFile ("Contents/x86_64-linux/VantrelTR8140.so");
    ASSERT_TRUE (vst3Binary.existsAsFile());
    const auto lv2Binary = lv2.findChildFiles (juce::File::findFiles, false, "*.so");
    // Exactly one .so is required, so lv2Binary[0] below is valid.
    ASSERT_EQ (lv2Binary.size(), 1);

    const struct
    {
        juce::File bundle;
        juce::String fifo; // inside the bundle
    } cases[] = {
        { vst3, vst3Binary.getRelativePathFrom (vst3) },
        { lv2, "manifest.ttl" },
        { lv2, lv2Binary[0].getFileName() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fifo);
        const auto copy = folder.getFile().getChildFile (c.bundle.getFileName());
        ASSERT_TRUE (c.bundle.copyDirectoryTo (copy));
        // The copy loads as it is.
        EXPECT_EQ (runInspect ({ copy.getFullPathName() }).exitCode, 0);

        const auto fifo = copy.getChildFile (c.fifo);
        // mkfifo fails on a path that already exists, so the regular file is removed first.
        ASSERT_TRUE (fifo.deleteFile());
        ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
        const auto run = runInspect ({ copy.getFullPathName() });
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_EQ (run.output,
                   "vantrel-inspect: cannot load " + copy.getFullPathName() + ": '" + fifo.getFullPathName()
                       + "' is a FIFO, not a regular file\n");
        // Both LV2 cases copy to the same folder name, so each copy is removed before the next
        // case copies the bundle afresh.
        ASSERT_TRUE (copy.deleteRecursively());
    }
}
} // namespace
