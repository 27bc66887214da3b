/*
 * Writes a user-named output in one step. resolve settles the canonical target and refuses
 * folders, devices, dangling links and any input. PendingFile opens a temporary file in the
 * target's folder for the caller to fill. commit resolves again, syncs, names an unnamed file if
 * needed and renames it over the target. Named temporaries are entered in a fixed table of signal
 * slots before they exist, so the SIGINT, SIGTERM and SIGHUP handler can unlink them. Each slot is
 * released once its file is renamed or removed. writeFile is the whole path in one call.
 */
#include "tools/common/SafeOutput.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeOutput
{
namespace
{
// Paths of the temporary files in being, for the signal handler. It may only call
// async-signal-safe functions, so the paths sit in fixed buffers written before each file exists.
struct SignalSlot
{
    // used is set after the path is written and cleared to free the slot, so the handler only
    // unlinks a fully written path.
    volatile std::sig_atomic_t used = 0;
    char path[PATH_MAX] {};
};
// At most eight named temporaries can be registered at once; a further claim returns -1.
std::array<SignalSlot, 8> signalSlots;

// Touches only the fixed buffers and calls unlink, signal and raise, which are async-signal-safe;
// it allocates nothing.
extern "C" void removeTemporariesAndReraise (int signalNumber)
{
    for (auto& slot : signalSlots)
        if (slot.used != 0)
            ::unlink (slot.path);
    // The default action ends the program as the signal would have without this handler.
    ::signal (signalNumber, SIG_DFL);
    ::raise (signalNumber);
}

void installSignalHandlers()
{
    // The static flag makes every later PendingFile skip the installation.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (const int signalNumber : { SIGINT, SIGTERM, SIGHUP })
    {
        struct sigaction current = {};
        // A signal the caller ignores (nohup) or handles itself stays as it is.
        if (::sigaction (signalNumber, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction action = {};
        action.sa_handler = removeTemporariesAndReraise;
        // Every other signal stays blocked while the handler runs, so a second signal cannot cut
        // the unlinking short.
        sigfillset (&action.sa_mask);
        ::sigaction (signalNumber, &action, nullptr);
    }
}

int claimSignalSlot (const std::string& path)
{
    // A path of PATH_MAX bytes or more would not fit with its terminating zero, so it gets no
    // slot.
    if (path.size() >= PATH_MAX)
        return -1;
    for (size_t i = 0; i < signalSlots.size(); ++i)
    {
        auto& slot = signalSlots[i];
        if (slot.used != 0)
            continue;
        // size() + 1 copies the terminating zero as well.
        std::memcpy (slot.path, path.c_str(), path.size() + 1);
        // Keeps the compiler from moving the copy after the store to used, which the handler
        // reads.
        std::atomic_signal_fence (std::memory_order_seq_cst);
        slot.used = 1;
        return (int)i;
    }
    return -1;
}

void releaseSignalSlot (int index)
{
    // A negative index means no slot was claimed, so discard and commit may release
    // unconditionally.
    if (index >= 0)
        signalSlots[(size_t)index].used = 0;
}

std::string quoted (const std::string& path) { return "'" + path + "'"; }

// Words for refusal messages. Callers pass a stat result, or an lstat result already known not to
// be a link.
const char* kindOf (mode_t mode)
{
    if (S_ISDIR (mode))
        return "a folder";
    if (S_ISFIFO (mode))
        return "a FIFO";
    if (S_ISSOCK (mode))
        return "a socket";
    if (S_ISCHR (mode))
        return "a character device";
    if (S_ISBLK (mode))
        return "a block device";
    return "not a regular file";
}

// Empty when the path cannot be resolved; errno is then left by realpath, and resolve reports it.
std::string canonical (const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath (path.c_str(), resolved) != nullptr ? std::string (resolved) : std::string();
}

std::string folderOf (const std::string& path)
{
    // Works on the text only: "a/b" gives "a", "b" gives ".", "/b" gives "/".
    const auto slash = path.find_last_of ('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr (0, slash);
}

std::string nameOf (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    // A path ending in "/" gives an empty name, which resolve refuses.
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

// exists and status describe the regular file already at the target, through a link if there is
// one. status feeds the same-inode test and the copied permissions.
struct Target
{
    std::string path; // canonical: links and ".." resolved
    bool exists = false;
    struct stat status = {};
    std::string error;
};

// Where writing `output` would put the data, or why it must not.
Target resolve (const std::string& output, const std::vector<std::string>& inputs, const std::string& what)
{
    Target target;
    // refuse words a rule ("will not write"); cannot words a system error ("cannot write").
    const auto refuse = [&] (const std::string& reason)
    {
        target.error = "will not write " + what + " " + quoted (output) + ": " + reason;
        return target;
    };
    const auto cannot = [&] (int error)
    {
        target.error = "cannot write " + what + " " + quoted (output) + ": " + std::strerror (error);
        return target;
    };

    if (output.empty())
        return cannot (ENOENT);

    struct stat link = {};
    // lstat looks at output itself, so a link is judged before it is followed.
    if (::lstat (output.c_str(), &link) != 0)
    {
        if (errno != ENOENT)
            return cannot (errno);
        // A new file needs an existing folder, and its name is appended as text. For example
        // "out/../x.wav" with "out" present gives the canonical form of "out/.." plus "/x.wav".
        const auto folder = canonical (folderOf (output));
        if (folder.empty())
            return cannot (errno);
        const auto name = nameOf (output);
        // An empty name, ".", or ".." would name a folder (for example "dir/"), so it is refused
        // as EISDIR.
        if (name.empty() || name == "." || name == "..")
            return cannot (EISDIR);
        // Avoids "//name" when the folder is the root.
        target.path = folder == "/" ? "/" + name : folder + "/" + name;
    }
    else
    {
        if (S_ISLNK (link.st_mode))
        {
            // stat follows the link, so status holds the link target's device, inode and mode.
            if (::stat (output.c_str(), &target.status) != 0)
                return errno == ENOENT ? refuse ("it is a symbolic link to nothing") : cannot (errno);
            if (!S_ISREG (target.status.st_mode))
                return refuse (std::string ("it is a symbolic link to ") + kindOf (target.status.st_mode) + ", not to a regular file");
        }
        else if (!S_ISREG (link.st_mode))
        {
            return refuse (std::string ("it is ") + kindOf (link.st_mode) + ", not a regular file");
        }
        else
        {
            target.status = link;
        }
        // For an existing file the canonical path follows the link, so the rename replaces the
        // file it points to and the link stays.
        target.path = canonical (output);
        if (target.path.empty())
            return cannot (errno);
        target.exists = true;
    }

    for (const auto& input : inputs)
    {
        struct stat in = {};
        // Device and inode catch hard links, whose paths differ. The path comparison also runs
        // when the target does not exist yet.
        const bool sameFile
            = target.exists && ::stat (input.c_str(), &in) == 0 && in.st_dev == target.status.st_dev && in.st_ino == target.status.st_ino;
        if (sameFile || canonical (input) == target.path)
            return refuse ("it is the same file as the input " + quoted (input));
    }
    return target;
}

std::string randomSuffix()
{
    // Seeded once from random_device and the process id. A clash is still caught by O_EXCL or
    // EEXIST, so the names only need to make clashes rare.
    static std::mt19937 generator { std::random_device {}() ^ (unsigned)::getpid() };
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix (8, 'a');
    for (auto& c : suffix)
        c = letters[generator() % (sizeof (letters) - 1)];
    return suffix;
}
} // namespace

std::string check (const std::string& output, const std::vector<std::string>& inputs, const std::string& what)
{
    // The same checks PendingFile makes, without creating anything.
    return resolve (output, inputs, what).error;
}

PendingFile::PendingFile (const std::string& outputPath, const std::vector<std::string>& inputPaths, const std::string& whatName) :
    output (outputPath), what (whatName), inputs (inputPaths)
{
    const auto resolved = resolve (output, inputs, what);
    if (!resolved.error.empty())
    {
        // With failure set, descriptor stays -1 and commit returns this message.
        failure = resolved.error;
        return;
    }
    target = resolved.path;
    installSignalHandlers();

    // First an unnamed file in the target's folder: nothing of it outlives the program, however the
    // program ends (a kill -9 included). It gets a name only when complete (commit).
    fileDescriptor = ::open (folderOf (target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fileDescriptor >= 0)
    {
        // An existing target's permission bits, setuid, setgid and sticky included, carry over. A
        // new file keeps 0666 less the umask.
        if (resolved.exists)
            (void)::fchmod (fileDescriptor, resolved.status.st_mode & 07777);
        return;
    }

    // Where the file system has no unnamed files: a named one, hidden and without the target's
    // extension, so a leftover never passes for a finished file.
    const auto prefix = folderOf (target) + "/." + nameOf (target) + "-writing-";
    // Up to 100 random names. Only EEXIST tries again; any other error ends the attempt at once.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto candidate = prefix + randomSuffix();
        // Registered before it exists, so no signal can leave it behind.
        signalSlot = claimSignalSlot (candidate);
        if (signalSlot < 0)
        {
            failure = "cannot write " + what + " " + quoted (output) + ": path too long or too many files open";
            return;
        }
        const int fd = ::open (candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0)
        {
            if (resolved.exists)
                (void)::fchmod (fd, resolved.status.st_mode & 07777);
            fileDescriptor = fd;
            temporary = candidate;
            return;
        }
        const int error = errno;
        // The name was never created, so its slot is freed before the next candidate claims one.
        releaseSignalSlot (signalSlot);
        signalSlot = -1;
        if (error != EEXIST)
        {
            failure = "cannot write " + what + " " + quoted (output) + ": " + std::strerror (error);
            return;
        }
    }
    failure = "cannot write " + what + " " + quoted (output) + ": no free temporary name";
}

// A PendingFile dropped without commit closes its descriptor and unlinks any named temporary, so
// the target stays as it was.
PendingFile::~PendingFile() { discard(); }

// Each step resets its field, so commit may call it and the destructor may run it again.
void PendingFile::discard()
{
    if (fileDescriptor >= 0)
        ::close (fileDescriptor);
    fileDescriptor = -1;
    if (!temporary.empty())
        ::unlink (temporary.c_str());
    temporary.clear();
    releaseSignalSlot (signalSlot);
    signalSlot = -1;
}

// Gives the unnamed file a hidden name beside the target, for the rename; false when it cannot.
bool PendingFile::nameUnnamedFile()
{
    const auto prefix = folderOf (target) + "/." + nameOf (target) + "-writing-";
    // Links the open unnamed file by descriptor through /proc with AT_SYMLINK_FOLLOW;
    // AT_EMPTY_PATH is the second try.
    const auto self = "/proc/self/fd/" + std::to_string (fileDescriptor);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto candidate = prefix + randomSuffix();
        // The slot is claimed before linkat makes the name exist, as in the constructor.
        signalSlot = claimSignalSlot (candidate);
        if (signalSlot < 0)
            return false;
        if (::linkat (AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0
            || ::linkat (fileDescriptor, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH) == 0)
        {
            temporary = candidate;
            return true;
        }
        const int error = errno;
        releaseSignalSlot (signalSlot);
        signalSlot = -1;
        if (error != EEXIST)
        {
            // Restored so commit can report the link's reason through strerror.
            errno = error;
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

std::string PendingFile::commit()
{
    // Order matters: a constructor failure first, then a finished file, then a fresh resolution of
    // the target.
    if (!failure.empty())
        return failure;
    if (fileDescriptor < 0)
        return "cannot write " + what + " " + quoted (output) + ": already finished";

    // The target may have changed while the data was written.
    const auto resolved = resolve (output, inputs, what);
    // A different path, for example a link repointed during the write, means discarding the data
    // rather than writing somewhere not checked at the start.
    if (!resolved.error.empty() || resolved.path != target)
    {
        discard();
        return resolved.error.empty() ? "will not write " + what + " " + quoted (output) + ": it changed while being written"
                                      : resolved.error;
    }

    // fsync comes before the rename, so the new name appears only over data already on disk.
    const bool synced = ::fsync (fileDescriptor) == 0;
    // A fallback file already has its name; an unnamed one gets a name only here, after the sync
    // succeeds.
    const bool named = synced && (!temporary.empty() || nameUnnamedFile());
    if (!named || ::rename (temporary.c_str(), target.c_str()) != 0)
    {
        // errno is taken before discard, whose close and unlink could change it.
        const int error = errno;
        discard();
        return "cannot write " + what + " " + quoted (output) + ": " + std::strerror (error);
    }
    // Renamed: nothing is left to remove.
    temporary.clear();
    ::close (fileDescriptor);
    // After the rename there is nothing to unlink, so only the descriptor and the slot are
    // released.
    fileDescriptor = -1;
    releaseSignalSlot (signalSlot);
    signalSlot = -1;
    return {};
}

// Fills a PendingFile and commits it. An early return destroys pending, which removes the
// temporary and leaves the target untouched.
std::string writeFile (const std::string& output, const void* data, std::size_t numBytes, const std::vector<std::string>& inputs,
                       const std::string& what)
{
    PendingFile pending (output, inputs, what);
    if (!pending.error().empty())
        return pending.error();

    const int fd = pending.descriptor();
    const auto* bytes = static_cast<const char*> (data);
    std::size_t written = 0;
    while (written < numBytes)
    {
        const auto n = ::write (fd, bytes + written, numBytes - written);
        // An interrupted write is retried, and a short write continues from where it stopped.
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is reported as EIO, since repeating it could loop forever.
        if (n <= 0)
            return "cannot write " + what + " '" + output + "': " + std::strerror (n < 0 ? errno : EIO);
        written += (std::size_t)n;
    }
    return pending.commit();
}
} // namespace SafeOutput
