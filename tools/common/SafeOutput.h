#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Writing a file a user named without harming anything else. The output is never one of the
// command's inputs (same path after resolving links and "..", or the same device and inode, so
// hard links count), never a folder, device, FIFO or socket, and a symbolic link is followed only
// to a regular file, which is replaced while the link stays. Data goes to a temporary file beside
// the target and is renamed over it at the end, so the target is complete or untouched; the
// temporary file is removed on every failure and when SIGINT, SIGTERM or SIGHUP ends the program.
// Plain POSIX, so every tool can use it, with or without JUCE.
namespace SafeOutput
{
// Empty when output may be written, else one line saying why not. `what` names the output in
// messages ("output", "picture", "preset").
std::string check (const std::string& output, const std::vector<std::string>& inputs, const std::string& what = "output");

// A temporary file, created empty and exclusively beside the target, for the caller to fill.
class PendingFile
{
public:
    PendingFile (const std::string& output, const std::vector<std::string>& inputs = {}, const std::string& what = "output");
    ~PendingFile();
    PendingFile (const PendingFile&) = delete;
    PendingFile& operator= (const PendingFile&) = delete;

    // Empty when temporaryPath() is ready to be written, else one line naming the problem.
    const std::string& error() const { return failure; }
    const std::string& temporaryPath() const { return temporary; }

    // Checks the target once more and renames the temporary file over it. Empty on success, else
    // one line naming the problem; the temporary file is then gone and the target untouched.
    std::string commit();

private:
    void discard();

    std::string output, what, target, temporary, failure;
    std::vector<std::string> inputs;
    int signalSlot = -1;
};

// The whole file in one step. Empty on success, else one line naming the problem.
std::string writeFile (const std::string& output, const void* data, std::size_t numBytes, const std::vector<std::string>& inputs = {},
                       const std::string& what = "output");
} // namespace SafeOutput
