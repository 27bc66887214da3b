/*
 * Tests FirstUseFiles::copyMissing, which fills a missing preset folder and manual from a packaged
 * system folder. The FirstUse fixture builds that system folder under the temporary home with two
 * presets and a manual. Around each test it deletes that folder and the Movira documents folder,
 * and afterwards it restores VANTREL_SYSTEM_DATA_DIR. tree records a folder as relative names
 * mapped to contents, with "/" for folders and "-> target" for links, so comparing two records
 * checks contents and links together. The tests cover a first copy and a repeat, user files in the
 * way, absent sources and a copy that fails half-way.
 */
#include "presets/FirstUseFiles.h"
#include "processor/PresetFolder.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

namespace
{
// A packaged system folder in the temporary home, and the temporary documents folder's
// preset folder and manual, cleared around every test.
class FirstUse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing before writing means leftovers from an earlier run cannot change what the copy
        // finds.
        clear();
        write (system.getChildFile ("presets/Init.vtrp"), "factory init");
        write (system.getChildFile ("presets/VCA/Gentle Glue.vtrp"), "factory glue");
        write (system.getChildFile (VANTREL_MANUAL_FILE), "%PDF- packaged manual");
    }

    void TearDown() override
    {
        // Puts back the value read when the fixture was built, since the first test points the
        // variable at the temporary system folder.
        clear();
        ::setenv ("VANTREL_SYSTEM_DATA_DIR", savedSystemDir.toRawUTF8(), 1);
    }

    void clear()
    {
        system.deleteRecursively();
        movira.deleteRecursively();
    }

    static void write (const juce::File& file, const juce::String& text)
    {
        // A failing ASSERT inside this void helper ends only the helper, not the calling test.
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    // Every name below folder (hidden ones and links included) with its content or link target.
    static std::map<juce::String, juce::String> tree (const juce::File& folder)
    {
        std::map<juce::String, juce::String> entries;
        // With FollowSymlinks::no the walk does not enter linked folders. Links are recorded by
        // their target rather than read, so a dangling link still shows up as an entry.
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        {
            const auto name = file.getRelativePathFrom (folder);
            if (file.isSymbolicLink())
                entries[name] = "-> " + file.getNativeLinkedTarget();
            else
                entries[name] = file.isDirectory() ? juce::String ("/") : file.loadFileAsString();
        }
        return entries;
    }

    // These paths are fixed when the fixture is built. The tests expect the preset folder and the
    // manual's folder to lie under Movira.
    const juce::File system = TestEnvironment::home().getChildFile ("system-data");
    const juce::File movira = TestEnvironment::documents().getChildFile ("Movira");
    const juce::File presets = PresetFolder::presetFolder();
    const juce::File manual = PresetFolder::manualsFolder().getChildFile (VANTREL_MANUAL_FILE);
    const juce::String savedSystemDir = std::getenv ("VANTREL_SYSTEM_DATA_DIR");
};

TEST_F (FirstUse, FillsTheMissingPresetFolderAndManualOnceFromTheSystemFolder)
{
    ::setenv ("VANTREL_SYSTEM_DATA_DIR", system.getFullPathName().toRawUTF8(), 1);
    const auto first = FirstUseFiles::copyMissing();
    EXPECT_TRUE (first.presetsCopied);
    EXPECT_TRUE (first.manualCopied);

    EXPECT_EQ (tree (presets), tree (system.getChildFile ("presets")));
    EXPECT_EQ (manual.loadFileAsString(), "%PDF- packaged manual");
    // Nothing half-made or temporary beside them.
    EXPECT_EQ (presets.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    // One entry in each parent means no temporary file or second folder sits beside the copies.
    EXPECT_EQ (manual.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // The folder exists now, so a factory preset the user deleted stays deleted; a missing manual
    // comes back.
    ASSERT_TRUE (presets.getChildFile ("Init.vtrp").deleteFile());
    ASSERT_TRUE (manual.deleteFile());
    const auto second = FirstUseFiles::copyMissing();
    EXPECT_FALSE (second.presetsCopied);
    EXPECT_TRUE (second.manualCopied);
    EXPECT_FALSE (presets.getChildFile ("Init.vtrp").exists());
}

TEST_F (FirstUse, LeavesWhatTheUserHasAlone)
{
    // Each case arranges the user's files and records all of Movira. It then expects copyMissing
    // to report no copies and leave the record unchanged.
    const struct
    {
        const char* what;
        std::function<void (const juce::File& presets, const juce::File& manual)> arrange;
    } cases[] = {
        { "an empty preset folder, their own manual",
          [] (const juce::File& p, const juce::File& m)
          {
              ASSERT_TRUE (p.createDirectory());
              write (m, "my annotated copy");
          } },
        { "their own preset under a factory name",
          [] (const juce::File& p, const juce::File& m)
          {
              write (p.getChildFile ("Init.vtrp"), "my init");
              write (m, "my annotated copy");
          } },
        { "files where the folder and manual would go",
          [] (const juce::File& p, const juce::File& m)
          {
              // The preset path is a regular file and the manual path is a folder, so each name is
              // taken by the wrong kind of entry.
              write (p, "not a folder");
              ASSERT_TRUE (m.createDirectory());
          } },
        { "dangling links at both names",
          [] (const juce::File& p, const juce::File& m)
          {
              ASSERT_TRUE (p.getParentDirectory().createDirectory() && m.getParentDirectory().createDirectory());
              // Called on the sibling "gone", createSymbolicLink makes p a link pointing at
              // "gone", which does not exist. The name is taken even though no file stands behind
              // it.
              ASSERT_TRUE (p.getSiblingFile ("gone").createSymbolicLink (p, false));
              ASSERT_TRUE (m.getSiblingFile ("gone").createSymbolicLink (m, false));
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Movira is removed before each case, so one case's files cannot affect the next.
        movira.deleteRecursively();
        c.arrange (presets, manual);
        const auto before = tree (movira);

        // This call is given the system folder, preset folder and manual path directly, so no
        // environment variable is involved.
        const auto outcome = FirstUseFiles::copyMissing (system, presets, manual);
        EXPECT_FALSE (outcome.presetsCopied);
        EXPECT_FALSE (outcome.manualCopied);
        EXPECT_EQ (tree (movira), before);
    }
}

TEST_F (FirstUse, DoesNothingWithoutThePackagedCopies)
{
    const juce::File emptySystem = TestEnvironment::home().getChildFile ("empty-system");
    ASSERT_TRUE (emptySystem.createDirectory());
    // One source folder that does not exist and one that exists but is empty. In both, Movira must
    // not even be created.
    for (const auto& source : { TestEnvironment::home().getChildFile ("no-such-folder"), emptySystem })
    {
        SCOPED_TRACE (source.getFullPathName());
        const auto outcome = FirstUseFiles::copyMissing (source, presets, manual);
        EXPECT_FALSE (outcome.presetsCopied);
        EXPECT_FALSE (outcome.manualCopied);
        EXPECT_FALSE (movira.exists());
    }
    emptySystem.deleteRecursively();
}

TEST_F (FirstUse, AFailedCopyLeavesNoTrace)
{
    // A packaged file that cannot be read stops the preset copy half-way.
    ASSERT_TRUE (system.getChildFile ("missing").createSymbolicLink (system.getChildFile ("presets/Broken.vtrp"), false));

    const auto outcome = FirstUseFiles::copyMissing (system, presets, manual);
    EXPECT_FALSE (outcome.presetsCopied);
    EXPECT_TRUE (outcome.manualCopied);
    // Neither the temporary copy nor the Presets folder made for it remains; the manual, copied
    // on its own, is the only thing below Movira.
    EXPECT_FALSE (presets.getParentDirectory().exists());
    EXPECT_EQ (tree (movira),
               (std::map<juce::String, juce::String> { { "User Manuals", "/" },
                                                       { "User Manuals/" VANTREL_MANUAL_FILE, "%PDF- packaged manual" } }));
}
} // namespace
