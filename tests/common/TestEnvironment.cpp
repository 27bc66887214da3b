/*
 * Moves the process's home and XDG folders into a fresh temporary folder whose path is kept for
 * home(), documents() and removal.
 */
#include "tests/common/TestEnvironment.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace TestEnvironment
{
namespace
{
std::string homePath;
}

void useTemporaryHome()
{
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the pattern must be
    // a writable buffer.
    char pattern[] = "/tmp/vantrel-test-XXXXXX";
    homePath = ::mkdtemp (pattern);
    ::setenv ("HOME", homePath.c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (homePath + "/.config").c_str(), 1);
    ::setenv ("XDG_DATA_HOME", (homePath + "/.local/share").c_str(), 1);
    ::setenv ("XDG_CACHE_HOME", (homePath + "/.cache").c_str(), 1);
    // Not there: an installed package's presets and manual never reach a test's documents folder.
    ::setenv ("VANTREL_SYSTEM_DATA_DIR", (homePath + "/no-system-data").c_str(), 1);
    juce::File (homePath).getChildFile ("Documents").createDirectory();
}

void removeTemporaryHome()
{
    // Deletes only when a home was made, so calling it without useTemporaryHome touches nothing.
    if (! homePath.empty())
        juce::File (homePath).deleteRecursively();
}

juce::File home() { return juce::File (homePath); }

juce::File documents() { return home().getChildFile ("Documents"); }
} // namespace TestEnvironment
