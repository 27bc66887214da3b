/*
 * Turns a user-named path into the absolute path of a regular file, or a short problem. stat
 * follows links, so a link to a regular file passes, and realpath then resolves every link and
 * ".." as the kernel does.
 */
#include "tools/common/InputPath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace InputPath
{
Resolved resolve (const std::string& path)
{
    Resolved resolved;
    struct stat status = {};
    if (path.empty() || ::stat (path.c_str(), &status) != 0)
    {
        // An empty path is reported as missing before errno is read, because stat is never called
        // for it and errno could hold anything.
        resolved.problem = path.empty() || errno == ENOENT ? "no such file" : std::strerror (errno);
        return resolved;
    }
    if (S_ISDIR (status.st_mode))
    {
        resolved.problem = "it is a folder, not a file";
        return resolved;
    }
    if (!S_ISREG (status.st_mode))
    {
        resolved.problem = "not a regular file";
        return resolved;
    }
    // realpath writes at most PATH_MAX bytes, so this buffer holds any result it returns.
    char canonical[PATH_MAX];
    if (::realpath (path.c_str(), canonical) == nullptr)
    {
        resolved.problem = std::strerror (errno);
        return resolved;
    }
    resolved.path = canonical;
    return resolved;
}
} // namespace InputPath
