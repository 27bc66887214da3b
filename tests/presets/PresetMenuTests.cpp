/*
 * Checks how the preset menu builds its tree from the folder and walks it. At each level
 * subfolders come before files, and names sort naturally and without regard to case. Item ids are
 * numbered depth first, so a nested folder's presets precede its parent's files, and selectNext
 * and selectPrevious step through those ids with wrap-around. The modified mark, shown as a
 * trailing star, is set by markModified or checkModified and cleared by picking or stepping to a
 * preset; LabelChangeCounter shows which of these changes tell listeners.
 */
#include "tests/presets/PresetFolderFixture.h"

namespace
{
using PresetMenu = PresetFolderTest;

TEST_F (PresetMenu, SubFoldersComeFirstAndIdsRunDepthFirst)
{
    writePreset ("b.vtrp");
    writePreset ("a.vtrp");
    writePreset ("X\\c.vtrp");
    // Written as a real preset but excluded by the wildcard.
    writePreset ("notes.txt");
    // A folder tree holding no presets at any depth.
    ASSERT_TRUE (folder.getChildFile ("Empty").getChildFile ("Deeper").createDirectory());

    menu.setCurrentItem ("a.vtrp");
    EXPECT_EQ (menu.getText(), "a");
    EXPECT_FALSE (menu.isModified());

    const auto root = entries (menu.getRootMenu());
    // Four entries: two folders, then two files; notes.txt is not among them.
    ASSERT_EQ (root.size(), 4u);
    // A folder tree without presets is greyed out.
    EXPECT_EQ (root[0].text, "Empty");
    EXPECT_FALSE (root[0].enabled);
    ASSERT_NE (root[0].subMenu, nullptr);
    EXPECT_EQ (root[1].text, "X");
    EXPECT_TRUE (root[1].enabled);
    ASSERT_NE (root[1].subMenu, nullptr);

    const auto inX = entries (*root[1].subMenu);
    ASSERT_EQ (inX.size(), 1u);
    EXPECT_EQ (inX[0].text, "c.vtrp");
    // c.vtrp gets id 1 because the subfolder's items are numbered before the root's files.
    EXPECT_EQ (inX[0].id, 1);
    // getItemPath returns the full path, not the relative one.
    EXPECT_EQ (menu.getItemPath (1), folder.getChildFile ("X").getChildFile ("c.vtrp").getFullPathName());

    // Root files follow the two folders: a is ticked as the current item, b is not.
    const std::tuple<const char*, int, bool> files[] = { { "a.vtrp", 2, true }, { "b.vtrp", 3, false } };
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& [text, id, ticked] = files[i];
        const auto& entry = root[2 + i];
        EXPECT_EQ (entry.text, text);
        EXPECT_EQ (entry.id, id);
        EXPECT_TRUE (entry.enabled);
        EXPECT_EQ (entry.ticked, ticked);
    }
    EXPECT_EQ (menu.getCurrentItemId(), 2);
    EXPECT_EQ (menu.getNumItems(), 3);
}

TEST_F (PresetMenu, NamesSortNaturallyIgnoringCaseWhateverTheCreationOrder)
{
    // Created in an order unlike the sorted one; ext4 lists by hash, so the listing is shuffled too.
    const char* created[] = { "Take 10.vtrp",     "VCA\\z.vtrp", "take 2.vtrp", "fet\\Lead 12.vtrp", "Take 1.vtrp", "Opto\\a.vtrp",
                              "fet\\Lead 9.vtrp", "B.vtrp",      "a.vtrp",      "Take 2.vtrp" };
    for (const auto* path : created)
        writePreset (path);
    menu.setCurrentItem ("Take 10.vtrp");

    juce::StringArray rootTexts;
    for (const auto& entry : entries (menu.getRootMenu()))
        rootTexts.add (entry.text);
    // Folders come first, ignoring case. In the file names, number runs compare by value, so Take
    // 2 precedes Take 10, and the two names differing only in case are both kept.
    EXPECT_EQ (
        rootTexts,
        juce::StringArray ({ "fet", "Opto", "VCA", "a.vtrp", "B.vtrp", "Take 1.vtrp", "Take 2.vtrp", "take 2.vtrp", "Take 10.vtrp" }));

    // Ids depth first in that order: what the arrows step through.
    juce::StringArray byId;
    for (int id = 1; id <= menu.getNumItems(); ++id)
        byId.add (menu.relativePathFor (menu.getItemPath (id)));
    EXPECT_EQ (byId,
               juce::StringArray ({ "fet\\Lead 9.vtrp", "fet\\Lead 12.vtrp", "Opto\\a.vtrp", "VCA\\z.vtrp", "a.vtrp", "B.vtrp",
                                    "Take 1.vtrp", "Take 2.vtrp", "take 2.vtrp", "Take 10.vtrp" }));
    EXPECT_EQ (menu.getCurrentItemId(), 10);
}

TEST_F (PresetMenu, NestedFoldersAreNumberedBeforeTheirParentsFiles)
{
    writePreset ("top.vtrp");
    writePreset ("A\\middle.vtrp");
    writePreset ("A\\B\\bottom.vtrp");
    menu.setCurrentItem ("A\\B\\bottom.vtrp");
    // The preset two folders down gets id 1, ahead of both its parents' files.
    EXPECT_EQ (menu.getCurrentItemId(), 1);
    EXPECT_EQ (menu.getItemName (1), "bottom");
    EXPECT_EQ (menu.getItemName (2), "middle");
    EXPECT_EQ (menu.getItemName (3), "top");
}

TEST_F (PresetMenu, ArrowsStepInIdOrderAndWrapAround)
{
    writePreset ("b.vtrp");
    writePreset ("a.vtrp");
    writePreset ("X\\c.vtrp");
    LabelChangeCounter listener;
    menu.addListener (&listener);
    menu.setCurrentItem ("X\\c.vtrp");
    // Marked so the loop can show that stepping clears the mark.
    menu.markModified();

    juce::StringArray forward;
    for (int i = 0; i < 4; ++i)
    {
        menu.selectNext();
        forward.add (menu.getCurrentItemPath());
        EXPECT_EQ (menu.getText(), menu.getItemName (menu.getCurrentItemId()));
        EXPECT_FALSE (menu.isModified());
    }
    // From X\c (id 1) forward: a (2), b (3), wrapping to c (1), then a (2).
    EXPECT_EQ (forward, juce::StringArray ({ "a.vtrp", "b.vtrp", "X\\c.vtrp", "a.vtrp" }));

    // Back from a, wrapping to c, then back again to b.
    menu.selectPrevious();
    EXPECT_EQ (menu.getCurrentItemPath(), "X\\c.vtrp");
    menu.selectPrevious();
    EXPECT_EQ (menu.getCurrentItemPath(), "b.vtrp");
    // Stepping with the arrows never notified listeners.
    EXPECT_EQ (listener.calls, 0);
    menu.removeListener (&listener);
}

TEST_F (PresetMenu, EmptyOrMissingFolderSelectsNothing)
{
    // Runs first with an empty folder, then with the folder deleted.
    for (const auto missing : { false, true })
    {
        SCOPED_TRACE (missing ? "missing" : "empty");
        if (missing)
            folder.deleteRecursively();
        menu.setCurrentItem ("Init.vtrp");
        // A missing item keeps its name, shown with the star and marked modified.
        EXPECT_EQ (menu.getText(), "Init*");
        EXPECT_TRUE (menu.isModified());
        menu.selectNext();
        menu.selectPrevious();
        // With no items, id 1 does not exist, so these calls change nothing.
        menu.selectItem (1);
        menu.itemChosen (1);
        EXPECT_EQ (menu.getText(), "Init*");
        EXPECT_EQ (menu.getCurrentItemPath(), "Init.vtrp");
        EXPECT_EQ (menu.getRootMenu().getNumItems(), 0);
    }
}

TEST_F (PresetMenu, ModifiedMarkComesOnceAndGoesWithAPick)
{
    writePreset ("a.vtrp");
    writePreset ("b.vtrp");
    LabelChangeCounter listener;
    menu.addListener (&listener);
    menu.setCurrentItem ("a.vtrp");
    const auto idA = menu.getCurrentItemId();

    menu.markModified();
    // Marking twice still shows a single star.
    menu.markModified();
    EXPECT_EQ (menu.getText(), "a*");

    // First pick of a preset tells the listeners; picking it again unmarked does not.
    menu.itemChosen (idA);
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (menu.getText(), "a");
    EXPECT_FALSE (menu.isModified());
    menu.itemChosen (idA);
    EXPECT_EQ (listener.calls, 1);

    // Picking it again while marked reloads it and clears the mark.
    menu.markModified();
    menu.itemChosen (idA);
    EXPECT_EQ (listener.calls, 2);
    EXPECT_EQ (menu.getText(), "a");
    EXPECT_FALSE (menu.isModified());

    // Zero, negative and past-the-end ids are ignored: no notification and no change of item.
    menu.itemChosen (0);
    menu.itemChosen (-1);
    menu.itemChosen (menu.getNumItems() + 1);
    EXPECT_EQ (listener.calls, 2);
    EXPECT_EQ (menu.getCurrentItemId(), idA);

    // Picks whichever of the two ids is not a.
    menu.itemChosen (idA == 1 ? 2 : 1);
    EXPECT_EQ (listener.calls, 3);
    EXPECT_EQ (menu.getCurrentItemPath(), "b.vtrp");
    menu.removeListener (&listener);
}

TEST_F (PresetMenu, CheckModifiedComparesTheLiveValuesWithTheFile)
{
    writePreset ("Sub\\a.vtrp", 0.3f);
    VantrelTR8140AudioProcessor processor;
    // A slash path is stored with a backslash.
    menu.setCurrentItem ("Sub/a.vtrp");
    EXPECT_EQ (menu.getCurrentItemPath(), "Sub\\a.vtrp");
    EXPECT_EQ (menu.getText(), "a");
    EXPECT_FALSE (menu.isModified());

    EXPECT_EQ (menu.loadPreset (&processor, menu.getCurrentItemPath()), PatchLoadResult::PresetLoaded);
    menu.checkModified (&processor);
    // A null processor is ignored and leaves the mark as it was.
    menu.checkModified (nullptr);
    EXPECT_EQ (menu.getText(), "a");

    // Even 0.001 away from the file's 0.3 counts as a change.
    processor.setParameter (ParameterTable::level, 0.301f);
    menu.checkModified (&processor);
    EXPECT_EQ (menu.getText(), "a*");
    EXPECT_TRUE (menu.isModified());

    // Setting the item again clears the mark.
    menu.setCurrentItem ("Sub\\a.vtrp");
    EXPECT_EQ (menu.getText(), "a");
    folder.getChildFile ("Sub").getChildFile ("a.vtrp").deleteFile();
    menu.checkModified (&processor);
    // With its file deleted there is nothing to compare against, so the item stays unmarked.
    EXPECT_EQ (menu.getText(), "a");
}

TEST_F (PresetMenu, BaseTreeShowsAMissingItemWithoutAMark)
{
    // The base tree differs from the preset menu: a missing item carries no star, and its wildcard
    // defaults to all files.
    MoviraOptionMenuTree tree ("tree");
    tree.setRootFolder (folder.getFullPathName());
    tree.setCurrentItem ("Gone\\x.vtrp");
    EXPECT_EQ (tree.getText(), "x");
    EXPECT_EQ (tree.getWildcard(), "*");
}

TEST_F (PresetMenu, FolderLinksBackIntoTheTreeAreNotFollowed)
{
    writePreset ("Sub\\a.vtrp");
    // A link inside Sub pointing back at the root folder.
    ASSERT_TRUE (folder.createSymbolicLink (folder.getChildFile ("Sub").getChildFile ("Loop"), true));
    menu.setCurrentItem ("Sub\\a.vtrp");
    // Only one preset is counted, so the link was not descended into.
    EXPECT_EQ (menu.getNumItems(), 1);
    EXPECT_EQ (menu.getText(), "a");
}
} // namespace
