#pragma once

#include <string>

// Reading a file a user named. The path means what the kernel makes of it (links and ".." resolved
// by the kernel, never folded as text: "link/.." is the link target's parent), and only a regular
// file is read, since a FIFO or device would block or never end. Plain POSIX, like SafeOutput.
namespace InputPath
{
struct Resolved
{
    std::string path; // absolute, every link resolved; empty when there is a problem
    std::string problem; // a few words: "no such file", "it is a folder, not a file", ...
};

Resolved resolve (const std::string& path);
} // namespace InputPath
