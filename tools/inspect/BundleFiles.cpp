/*
 * Walks a bundle, following links, and names the first entry that is neither a folder nor a
 * regular file, so loading never opens a FIFO or device. The root is checked first, then each
 * entry of a recursive walk, which gives up after maxEntries entries.
 */
#include "tools/inspect/BundleFiles.h"

#include <filesystem>

namespace BundleFiles
{
namespace
{
// Far more than any plug-in bundle holds; a bundle that big is not ours to load.
constexpr int maxEntries = 10000;

// Only kinds other than folders, regular files and missing entries reach this.
const char* kindOf (std::filesystem::file_type type)
{
    switch (type)
    {
        case std::filesystem::file_type::fifo:
            return "a FIFO";
        case std::filesystem::file_type::character:
            return "a character device";
        case std::filesystem::file_type::block:
            return "a block device";
        case std::filesystem::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

juce::String problemWithEntry (const std::filesystem::path& path)
{
    std::error_code error;
    // status follows links, so a link is judged by what it points to.
    const auto type = std::filesystem::status (path, error).type();
    // Missing (a dangling link) or unreadable entries make the load fail on its own, without blocking.
    if (error || type == std::filesystem::file_type::directory || type == std::filesystem::file_type::regular
        || type == std::filesystem::file_type::not_found)
        return {};
    return "'" + juce::String (path.string()) + "' is " + kindOf (type) + ", not a regular file";
}
} // namespace

juce::String problemWith (const juce::File& bundle)
{
    const std::filesystem::path root (bundle.getFullPathName().toStdString());
    if (const auto problem = problemWithEntry (root); problem.isNotEmpty())
        return problem;

    std::error_code error;
    // Folders that deny permission are skipped. An error opening or advancing the walk ends the
    // loop, and the bundle then passes this check.
    std::filesystem::recursive_directory_iterator entries (root, std::filesystem::directory_options::skip_permission_denied, error);
    int count = 0;
    for (; !error && entries != std::filesystem::recursive_directory_iterator(); entries.increment (error))
    {
        // Counted before the check, so entry number 10001 stops the walk.
        if (++count > maxEntries)
            return "it holds more than " + juce::String (maxEntries) + " files";
        if (const auto problem = problemWithEntry (entries->path()); problem.isNotEmpty())
            return problem;
    }
    return {};
}
} // namespace BundleFiles
