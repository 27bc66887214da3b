#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Writing a file a user named without harming anything else. The output is never one of the
// command's inputs (same path after resolving links and "..", or the same device and inode, so
// hard links count), never a folder, device, FIFO or socket, and a symbolic link is followed only
// to a regular file, which is replaced while the link stays. Data goes to an unnamed file in the
// target's folder (O_TMPFILE), which nothing can leave behind, and is given a name and renamed over
// the target at the end, so the target is complete or untouched. Where the file system has no
// unnamed files, a hidden named one is used, removed on every failure and when SIGINT, SIGTERM or
// SIGHUP ends the program.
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

    // Empty when descriptor() is ready to be written, else one line naming the problem.
    const std::string& error() const { return failure; }
    // The temporary file, open for writing (and seeking); it stays the PendingFile's to close.
    int descriptor() const { return fileDescriptor; }

    // Checks the target once more and renames the temporary file over it. Empty on success, else
    // one line naming the problem; the temporary file is then gone and the target untouched.
    std::string commit();

private:
    void discard();
    bool nameUnnamedFile();

    std::string output, what, target, temporary, failure;
    int fileDescriptor = -1;
    std::vector<std::string> inputs;
    int signalSlot = -1;
};

// The whole file in one step. Empty on success, else one line naming the problem.
std::string writeFile (const std::string& output, const void* data, std::size_t numBytes, const std::vector<std::string>& inputs = {},
                       const std::string& what = "output");
} // namespace SafeOutput
