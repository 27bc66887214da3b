#include "presets/FirstUseFiles.h"

#include "processor/PresetFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FirstUseFiles
{
namespace
{
bool makeFolder (const juce::File& folder) { return ::mkdir (folder.getFullPathName().toRawUTF8(), 0777) == 0; }

// Creates the folders missing above target; `made` lists those created here, innermost first, so
// that a failure can take them away again.
bool makeParents (const juce::File& target, std::vector<juce::File>& made)
{
    std::vector<juce::File> missing;
    for (auto folder = target.getParentDirectory(); !folder.exists() && folder != folder.getParentDirectory();
         folder = folder.getParentDirectory())
        missing.push_back (folder);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    {
        if (!makeFolder (*it))
            return false;
        made.insert (made.begin(), *it);
    }
    return target.getParentDirectory().isDirectory();
}

void removeFolders (const std::vector<juce::File>& emptyFolders)
{
    for (const auto& folder : emptyFolders)
        ::rmdir (folder.getFullPathName().toRawUTF8());
}

// A hidden name beside target, so a half-made copy never shows in the preset menu.
juce::File temporaryBeside (const juce::File& target)
{
    return target.getSiblingFile ("." + target.getFileName() + "-"
                                  + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
}

// Gives `from` the name `to` unless something already has that name: nothing is ever replaced.
bool moveIntoPlace (const juce::File& from, const juce::File& to, bool isFolder)
{
    const auto fromPath = from.getFullPathName().toStdString();
    const auto toPath = to.getFullPathName().toStdString();
    if (::renameat2 (AT_FDCWD, fromPath.c_str(), AT_FDCWD, toPath.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: renaming a folder replaces at most an empty folder, and
    // a hard link fails on any existing name.
    if (isFolder)
        return ::rename (fromPath.c_str(), toPath.c_str()) == 0;
    if (::link (fromPath.c_str(), toPath.c_str()) != 0)
        return false;
    ::unlink (fromPath.c_str());
    return true;
}

bool copyBytes (const juce::File& source, const juce::File& target)
{
    juce::FileInputStream in (source);
    juce::FileOutputStream out (target);
    if (!in.openedOk() || !out.openedOk())
        return false;
    const auto size = source.getSize();
    if (out.writeFromInputStream (in, -1) != size)
        return false;
    out.flush();
    return out.getStatus().wasOk();
}

// Builds the copy under a temporary name and renames it into place, so the user sees the whole
// folder or file, or nothing.
bool copyInto (const juce::File& source, const juce::File& target, bool isFolder)
{
    std::vector<juce::File> made;
    if (!makeParents (target, made))
    {
        removeFolders (made);
        return false;
    }

    const auto temporary = temporaryBeside (target);
    bool created = false;
    if (isFolder)
        created = makeFolder (temporary);
    else if (const int fd = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); fd >= 0)
        created = ::close (fd) == 0;

    const bool copied = created && (isFolder ? source.copyDirectoryTo (temporary) : copyBytes (source, temporary))
        && moveIntoPlace (temporary, target, isFolder);
    if (!copied)
    {
        if (created)
            temporary.deleteRecursively();
        removeFolders (made);
    }
    return copied;
}

// A name taken by anything, a dangling link included.
bool taken (const juce::File& file) { return file.exists() || file.isSymbolicLink(); }
} // namespace

juce::File systemDataFolder()
{
    if (const char* overridden = std::getenv ("VANTREL_SYSTEM_DATA_DIR"); overridden != nullptr && *overridden != '\0')
        return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (overridden));
    return juce::File (VANTREL_SYSTEM_DATA_DIR);
}

Outcome copyMissing (const juce::File& systemData, const juce::File& presetFolder, const juce::File& manualFile)
{
    Outcome outcome;
    const auto presets = systemData.getChildFile ("presets");
    if (presets.isDirectory() && !taken (presetFolder))
        outcome.presetsCopied = copyInto (presets, presetFolder, true);
    const auto manual = systemData.getChildFile (manualFile.getFileName());
    if (manual.existsAsFile() && !taken (manualFile))
        outcome.manualCopied = copyInto (manual, manualFile, false);
    return outcome;
}

Outcome copyMissing()
{
    return copyMissing (systemDataFolder(), PresetFolder::presetFolder(), PresetFolder::manualsFolder().getChildFile (VANTREL_MANUAL_FILE));
}
} // namespace FirstUseFiles
