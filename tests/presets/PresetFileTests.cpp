/*
 * Tests the preset menu's file loading and saving against a real preset folder on disk. Loading
 * goes through loadPreset with relative paths using either separator, full paths inside and
 * outside the folder, and files that cannot be read as a preset. Each case checks the returned
 * PatchLoadResult and that the processor's level keeps its earlier value whenever nothing loads.
 * Saving goes through savePreset and is checked for where it may write, how it replaces an
 * existing name (hard links keep the old bytes, symbolic links are replaced rather than followed),
 * and what the menu shows afterwards. Every test starts from the empty folder the fixture creates.
 */
#include "presets/PresetFile.h"
#include "tests/badinput/NestedMarkup.h"
#include "tests/common/TestEnvironment.h"
#include "tests/presets/PresetFolderFixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using PresetFiles = PresetFolderTest;

// Lists every file and folder below the directory as paths relative to it, then sorts them
// case-sensitively. Two listings therefore compare equal exactly when the tree holds the same
// names, whatever order the filesystem returns them in.
juce::StringArray allFileNames (const juce::File& directory)
{
    juce::StringArray names;
    // Links are listed but not entered, so a link pointing back up the tree cannot make the search
    // recurse endlessly.
    for (const auto& file : directory.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        names.add (file.getRelativePathFrom (directory));
    names.sort (false);
    return names;
}

TEST_F (PresetFiles, LoadAcceptsRelativeAndFullPaths)
{
    writePreset ("Init.vtrp", 0.11f);
    writePreset ("Sub\\Deep.vtrp", 0.22f);
    const auto outside = TestEnvironment::home().getChildFile ("Elsewhere.vtrp");
    // Init.vtrp is written again here only to get its file handle, whose copy gives a preset that
    // lies under the test home but outside the preset folder.
    writePreset ("Init.vtrp", 0.11f).copyFileTo (outside);

    // Each path is paired with the level its preset holds. The subfolder preset is reached with a
    // backslash, a slash and its absolute path, and the outside copy by its absolute path.
    const std::pair<juce::String, float> cases[] = {
        { "Init.vtrp", 0.11f },
        { "Sub\\Deep.vtrp", 0.22f },
        { "Sub/Deep.vtrp", 0.22f },
        { folder.getChildFile ("Sub").getChildFile ("Deep.vtrp").getFullPathName(), 0.22f },
        { outside.getFullPathName(), 0.11f },
    };
    for (const auto& [path, level] : cases)
    {
        SCOPED_TRACE (path);
        // A fresh processor per case means a level left by an earlier load cannot make a later
        // case pass.
        VantrelTR8140AudioProcessor processor;
        EXPECT_EQ (menu.loadPreset (&processor, path), PatchLoadResult::PresetLoaded);
        EXPECT_FLOAT_EQ (processor.getCurrentValue (ParameterTable::level), level);
        // Without a processor there is nothing to load into, so even a valid file reports
        // NotAPatch.
        EXPECT_EQ (menu.loadPreset (nullptr, path), PatchLoadResult::NotAPatch);
    }
}

TEST_F (PresetFiles, UnreadableFilesLoadNothing)
{
    // Writes raw text straight into the folder, bypassing writePreset, so the content can be
    // anything.
    const auto write
        = [this] (const char* name, const juce::String& text) { EXPECT_TRUE (folder.getChildFile (name).replaceWithText (text)); };
    write ("Empty.vtrp", "");
    write ("Text.vtrp", "compressor = 0.4");
    // A real preset with only the product id swapped: it parses, but names another device, which
    // is the one case expected to report WrongDevice.
    write ("Other.vtrp", writePreset ("Valid.vtrp", 0.9f).loadFileAsString().replace ("com.movira.VantrelTR8140", "com.other.Product"));
    // Cutting characters off the end removes the closing tags, so the text no longer parses as
    // XML.
    write ("Truncated.vtrp", writePreset ("Valid.vtrp", 0.9f).loadFileAsString().dropLastCharacters (40));
    // Valid, but padded past any size a preset can have.
    std::string padded = writePreset ("Valid.vtrp", 0.9f).loadFileAsString().toStdString();
    // The comment sits before the root element, so the XML stays well formed and only the size,
    // which passes maxFileBytes, can reject it.
    padded.insert (padded.find ("<moviraPatch"), "<!--" + std::string ((size_t)PresetFile::maxFileBytes, ' ') + "-->");
    write ("Huge.vtrp", juce::String (padded));
    // A folder bearing the preset extension, which has no content to read as a file.
    ASSERT_TRUE (folder.getChildFile ("Folder.vtrp").createDirectory());
    // A named pipe bearing the preset extension; opening it for reading with no writer would wait,
    // so a loader that opened it could hang the test.
    ASSERT_EQ (::mkfifo (folder.getChildFile ("Pipe.vtrp").getFullPathName().toRawUTF8(), 0600), 0);

    const std::pair<const char*, PatchLoadResult> cases[] = {
        { "Empty.vtrp", PatchLoadResult::NotAPatch },
        { "Text.vtrp", PatchLoadResult::NotAPatch },
        { "Other.vtrp", PatchLoadResult::WrongDevice },
        { "Truncated.vtrp", PatchLoadResult::NotAPatch },
        { "Huge.vtrp", PatchLoadResult::NotAPatch },
        { "Folder.vtrp", PatchLoadResult::NotAPatch },
        { "Pipe.vtrp", PatchLoadResult::NotAPatch },
        { "Missing.vtrp", PatchLoadResult::NotAPatch },
        { "", PatchLoadResult::NotAPatch },
        { "/dev/zero", PatchLoadResult::NotAPatch },
    };
    for (const auto& [path, result] : cases)
    {
        SCOPED_TRACE (path);
        VantrelTR8140AudioProcessor processor;
        // Level starts at 0.4 so the check after the load shows that no value was applied, not
        // even part of a document.
        processor.setParameter (ParameterTable::level, 0.4f);
        EXPECT_EQ (menu.loadPreset (&processor, path), result);
        EXPECT_FLOAT_EQ (processor.getCurrentValue (ParameterTable::level), 0.4f);
    }
}

// Nesting past the XML parser's stack, in every form the parser accepts, through the menu's
// loading and its modified check, which both read the file.
TEST_F (PresetFiles, DeeplyNestedPresetsLoadNothing)
{
    // The innermost content of each nested document; a successful load sets level to 0.25.
    const std::string level = "<Value property=\"level\" type=\"number\">0.25000</Value>";
    for (const auto& opening : NestedMarkup::openings)
    {
        SCOPED_TRACE (opening.description);
        // The deepest nesting of this form that still fits in maxFileBytes, so the deep case fails
        // on nesting rather than on the size bound.
        const auto count = NestedMarkup::countFitting (opening, (size_t)PresetFile::maxFileBytes);
        // Guards that the deep case nests far beyond the 30-level control.
        ASSERT_GE (count, 30000);
        // A shallow control that must load, then the deepest fitting document, which must not.
        for (const auto& [levels, result] :
             { std::pair { 30, PatchLoadResult::PresetLoaded }, std::pair { count, PatchLoadResult::NotAPatch } })
        {
            SCOPED_TRACE (levels);
            const auto text = NestedMarkup::nestedPatch (opening, levels, level);
            ASSERT_TRUE (folder.getChildFile ("Deep.vtrp").replaceWithData (text.data(), text.size()));

            VantrelTR8140AudioProcessor processor;
            processor.setParameter (ParameterTable::level, 0.4f);
            // checkModified reads the current item's file too, so it is driven here as well as
            // loadPreset.
            menu.setCurrentItem ("Deep.vtrp");
            menu.checkModified (&processor);
            // The mark can only appear when the file was read: the processor holds 0.4 against the
            // file's 0.25. An unreadable file leaves the mark off.
            EXPECT_EQ (menu.isModified(), result == PatchLoadResult::PresetLoaded);
            EXPECT_EQ (menu.loadPreset (&processor, "Deep.vtrp"), result);
            // Loaded means the file's 0.25; otherwise the 0.4 set beforehand is untouched.
            EXPECT_FLOAT_EQ (processor.getCurrentValue (ParameterTable::level), result == PatchLoadResult::PresetLoaded ? 0.25f : 0.4f);
        }
    }
}

// The size bound itself: a valid preset padded to exactly the limit loads; one byte more does not.
TEST_F (PresetFiles, SizeBoundAcceptsExactlyTheLimit)
{
    const std::string valid = writePreset ("Valid.vtrp", 0.9f).loadFileAsString().toStdString();
    // The comment markup costs seven bytes besides the spaces, and those bytes are counted in the
    // arithmetic below.
    const std::string comment = "<!---->";
    for (auto [extra, result] : { std::pair { 0, PatchLoadResult::PresetLoaded }, std::pair { 1, PatchLoadResult::NotAPatch } })
    {
        SCOPED_TRACE (extra);
        std::string padded = valid;
        // Sizes the padding so the file is maxFileBytes plus extra. For instance, with a 600-byte
        // preset and a limit of 1000, spaces is 393 and the file is 600 + 4 + 393 + 3 = 1000
        // bytes.
        const auto spaces = (size_t)PresetFile::maxFileBytes - valid.size() - comment.size() + (size_t)extra;
        padded.insert (padded.find ("<moviraPatch"), "<!--" + std::string (spaces, ' ') + "-->");
        // Confirms the arithmetic before loading, so a size mistake fails here rather than as a
        // wrong load result.
        ASSERT_EQ ((juce::int64)padded.size(), PresetFile::maxFileBytes + extra);
        const auto file = folder.getChildFile ("AtTheLimit.vtrp");
        ASSERT_TRUE (file.replaceWithData (padded.data(), padded.size()));

        VantrelTR8140AudioProcessor processor;
        processor.setParameter (ParameterTable::level, 0.4f);
        EXPECT_EQ (menu.loadPreset (&processor, file.getFullPathName()), result);
        // 0.9 comes from the file when it loaded; otherwise the 0.4 set beforehand remains.
        EXPECT_FLOAT_EQ (processor.getCurrentValue (ParameterTable::level), extra == 0 ? 0.9f : 0.4f);
    }
}

TEST_F (PresetFiles, SaveIntoANewFolderWritesAndShowsThePreset)
{
    // Removes the whole folder, so the save must create both the folder and the New subfolder.
    folder.deleteRecursively();
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::compressor, 0.65f);
    processor.setParameter (ParameterTable::compressorType, 1.0f);
    // Init.vtrp does not exist; the save must replace it as the current item.
    menu.setCurrentItem ("Init.vtrp");

    EXPECT_TRUE (menu.savePreset (&processor, "New\\p.vtrp"));
    const auto file = folder.getChildFile ("New").getChildFile ("p.vtrp");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The menu shows the file name without its extension, unmarked, and keeps the relative path
    // with a backslash. The rescanned tree holds only the one new preset.
    EXPECT_EQ (menu.getText(), "p");
    EXPECT_FALSE (menu.isModified());
    EXPECT_EQ (menu.getCurrentItemPath(), "New\\p.vtrp");
    EXPECT_EQ (menu.getNumItems(), 1);

    VantrelTR8140AudioProcessor restored;
    EXPECT_EQ (menu.loadPreset (&restored, "New\\p.vtrp"), PatchLoadResult::PresetLoaded);
    // Every parameter, not just the two set above, must round-trip through the file.
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        EXPECT_FLOAT_EQ (restored.getCurrentValue (i), processor.getCurrentValue (i)) << i;

    // A full path below the preset folder becomes the relative path.
    EXPECT_TRUE (menu.savePreset (&processor, folder.getChildFile ("q.vtrp").getFullPathName()));
    // Full paths below the folder are stored in the same relative form as typed relative paths.
    EXPECT_EQ (menu.getCurrentItemPath(), "q.vtrp");
    EXPECT_EQ (menu.getText(), "q");
    // Saving with no processor fails and leaves no file behind.
    EXPECT_FALSE (menu.savePreset (nullptr, "r.vtrp"));
    EXPECT_FALSE (folder.getChildFile ("r.vtrp").exists());
}

TEST_F (PresetFiles, SaveNeverWritesOutsideThePresetTree)
{
    VantrelTR8140AudioProcessor processor;
    writePreset ("Kept.vtrp");
    menu.setCurrentItem ("Kept.vtrp");
    // Snapshot of the whole test home, so a stray file written anywhere, even outside the folder,
    // fails the comparison.
    const auto before = allFileNames (TestEnvironment::home());
    const auto outside = TestEnvironment::home().getChildFile ("outside.vtrp").getFullPathName();
    // Contains the preset folder's path without lying below it.
    const auto lookalike = folder.getFullPathName() + "-old/x.vtrp";
    // A path under home that contains the folder's full path as a substring, without lying below
    // the folder.
    const auto embedded = TestEnvironment::home().getFullPathName() + "/copy" + folder.getFullPathName() + "/x.vtrp";

    // Parent escapes with either separator, an absolute path outside, both lookalikes, a wrong
    // extension, an empty path and the folder itself.
    const juce::String refused[]
        = { "..\\escape.vtrp",       "Sub\\..\\..\\escape.vtrp", "../escape.vtrp", outside, lookalike, embedded, "notes.txt", "",
            folder.getFullPathName() };
    for (const auto& path : refused)
    {
        SCOPED_TRACE (path);
        EXPECT_FALSE (menu.savePreset (&processor, path));
        EXPECT_EQ (allFileNames (TestEnvironment::home()), before);
        // A refused save also leaves the current item as it was.
        EXPECT_EQ (menu.getCurrentItemPath(), "Kept.vtrp");
    }
}

TEST_F (PresetFiles, SaveReplacesTheFileInOneStep)
{
    const auto file = writePreset ("a.vtrp", 0.1f);
    const auto oldContent = file.loadFileAsString();
    const auto link = folder.getChildFile ("old-content");
    // A second hard link shares the file's data. Had the save rewritten the existing file in
    // place, this name would show the new bytes too.
    ASSERT_EQ (::link (file.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    VantrelTR8140AudioProcessor processor;
    processor.setParameter (ParameterTable::level, 0.8f);
    EXPECT_TRUE (menu.savePreset (&processor, "a.vtrp"));

    // A new file took the old one's name: the other name still holds every byte of the old file.
    EXPECT_EQ (link.loadFileAsString(), oldContent);
    EXPECT_NE (file.loadFileAsString(), oldContent);
    VantrelTR8140AudioProcessor restored;
    EXPECT_EQ (menu.loadPreset (&restored, "a.vtrp"), PatchLoadResult::PresetLoaded);
    EXPECT_FLOAT_EQ (restored.getCurrentValue (ParameterTable::level), 0.8f);
    // Only the two names remain, so no temporary file is left beside the target.
    EXPECT_EQ (allFileNames (folder), juce::StringArray ("a.vtrp", "old-content"));
}

TEST_F (PresetFiles, FailedWriteLeavesTheTargetAndNoTemporaryFile)
{
    // A directory with content occupies the target name, so a file cannot be put in its place.
    ASSERT_TRUE (folder.getChildFile ("Taken.vtrp").getChildFile ("inside").create());
    VantrelTR8140AudioProcessor processor;

    EXPECT_FALSE (menu.savePreset (&processor, "Taken.vtrp"));
    EXPECT_TRUE (folder.getChildFile ("Taken.vtrp").isDirectory());
    // The directory and its content are untouched, and no temporary file remains.
    EXPECT_EQ (allFileNames (folder), juce::StringArray ("Taken.vtrp", "Taken.vtrp/inside"));
    // Not reported: the name is still made current.
    EXPECT_EQ (menu.getCurrentItemPath(), "Taken.vtrp");
    // The star marks the preset as modified, since nothing was actually saved under that name.
    EXPECT_EQ (menu.getText(), "Taken*");
}

TEST_F (PresetFiles, SaveOverALinkReplacesTheLinkNotItsTarget)
{
    const auto target = TestEnvironment::home().getChildFile ("linked-target.vtrp");
    ASSERT_TRUE (target.replaceWithText ("keep"));
    // linked.vtrp in the folder becomes a symbolic link to a file outside it.
    ASSERT_TRUE (target.createSymbolicLink (folder.getChildFile ("linked.vtrp"), true));

    VantrelTR8140AudioProcessor processor;
    EXPECT_TRUE (menu.savePreset (&processor, "linked.vtrp"));
    // The file the link pointed to keeps its text, and the name in the folder is now a regular
    // file.
    EXPECT_EQ (target.loadFileAsString(), "keep");
    EXPECT_FALSE (folder.getChildFile ("linked.vtrp").isSymbolicLink());
}
} // namespace
