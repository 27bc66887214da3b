/*
 * Tests the editor's option menu: the entries and ids OptionMenu::build lays out, and what
 * OptionMenu::act does for each id. Each test gets its own processor and a new editor, built after
 * the base preset-folder fixture is set up and destroyed before it is torn down. choose() takes a
 * copy of the editor's menu targets, swaps its two opener callbacks for recorders, and dispatches
 * one id. Results are read from the editor's named child dialogs (save browser, overwrite
 * confirmation, alert) and from the recorded opener calls.
 */
#include "tests/editor/EditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
class OptionMenuActions : public PresetFolderTest
{
protected:
    VantrelTR8140AudioProcessor processor;
    std::unique_ptr<VantrelTR8140AudioProcessorEditor> editor;
    // Each call made to the replaced openers, as "file <full path>" or "web <url>", in call order;
    // tests compare it with an exact list.
    std::vector<juce::String> opened;
    // Returned by both recording openers; set to false, act must behave as if no program could
    // open the target and fall back to an alert.
    bool openerExists = true;

    void SetUp() override
    {
        PresetFolderTest::SetUp();
        // Built only after the base SetUp has run, so the editor is made against the folder state
        // the base fixture prepared.
        editor = std::make_unique<VantrelTR8140AudioProcessorEditor> (processor);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the editor goes first, then the base
        // fixture.
        editor.reset();
        PresetFolderTest::TearDown();
    }

    void choose (int id)
    {
        // A local copy per call, so only this dispatch sees the recording openers and the editor's
        // own targets keep theirs.
        auto targets = editor->optionMenuTargets();
        targets.openDocument = [this] (const juce::File& f)
        {
            opened.push_back ("file " + f.getFullPathName());
            return openerExists;
        };
        targets.openWebPage = [this] (const juce::URL& u)
        {
            opened.push_back ("web " + u.toString (false));
            return openerExists;
        };
        // act works from the id alone; ids that match no entry, such as 0, 5 and -1 in
        // WebsiteAndDismissal, must do nothing.
        OptionMenu::act (id, targets);
    }
    template <typename T> T& get (const char* name) { return child<T> (*editor, name); }
};

TEST_F (OptionMenuActions, MenuHasTheFourEntriesWithSeparatorsAndTheEditorSizes)
{
    // Flattens one menu level into strings: "-" for a separator, otherwise "<id> <text>" plus "
    // (ticked)" when ticked; it also checks that every item is enabled.
    const auto describe = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray entries;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            EXPECT_TRUE (item.isEnabled);
            entries.add (item.isSeparator ? juce::String ("-")
                                          : juce::String (item.itemID) + " " + item.text + (item.isTicked ? " (ticked)" : ""));
        }
        return entries;
    };

    // 150 is passed as the current editor scale, so the size sub-menu must tick its 150 % entry;
    // the item holding the sub-menu reports id 0.
    const auto menu = OptionMenu::build (150);
    EXPECT_EQ (describe (menu),
               juce::StringArray (
                   { "1 Save Preset", "2 Save Preset As...", "-", "3 User Manual", "-", "4 Movira Website", "-", "0 Editor Size" }));
    // Walks the top level again and stops at the first item carrying a sub-menu, the Editor Size
    // entry.
    juce::PopupMenu::MenuItemIterator it (menu);
    while (it.next() && it.getItem().subMenu == nullptr)
        ;
    ASSERT_NE (it.getItem().subMenu, nullptr);
    EXPECT_EQ (describe (*it.getItem().subMenu), juce::StringArray ({ "11 100 %", "12 150 % (ticked)", "13 200 %" }));
}

TEST_F (OptionMenuActions, SavePresetConfirmsOverwritingAPresetInsideTheFolder)
{
    // Each case pairs the stored current path with its quoted form in the message: backslash
    // separators are shown as forward slashes, so "Rock\\Lead.vtrp" appears as "Rock/Lead.vtrp".
    const std::pair<const char*, const char*> cases[] = { { "Init.vtrp", "Init.vtrp" }, { "Rock\\Lead.vtrp", "Rock/Lead.vtrp" } };
    for (const auto& [path, quoted] : cases)
    {
        // The file exists inside the preset folder, so savePreset asks before overwriting instead
        // of opening the save browser.
        const auto file = writePreset (path, {});
        processor.setCurrentPresetPath (path);
        choose (OptionMenu::savePreset);
        auto& confirm = get<MoviraOverwriteComponent> ("overwritePresetComponent_");
        EXPECT_TRUE (confirm.isVisible()) << path;
        EXPECT_EQ (confirm.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"" + juce::String (quoted) + "\"");
        EXPECT_EQ (confirm.fileToWrite, file.getFullPathName());
        EXPECT_FALSE (get<MoviraPresetBrowser> ("savePresetBrowser_").isVisible());

        // Changed after the confirmation has opened; the written file must still match, so the
        // write takes the processor state at the moment of OK.
        processor.setParameter (3, 0.66f);
        click (confirm.getOkButton());
        EXPECT_FALSE (confirm.isVisible());
        auto written = juce::XmlDocument::parse (file);
        ASSERT_NE (written, nullptr);
        EXPECT_FALSE (processor.patchDiffers (written.get()));
        // The current path is kept as stored, backslash included.
        EXPECT_EQ (processor.getCurrentPresetPath(), path);
    }
}

TEST_F (OptionMenuActions, SavePresetOpensTheSaveDialogWhenThereIsNothingSafeToOverwrite)
{
    // A preset outside the preset folder, reached below both by its absolute path and by a
    // relative path that climbs out of the folder.
    const auto outside = PresetFolder::documentsFolder().getChildFile ("Project.vtrp");
    ASSERT_TRUE (outside.replaceWithText ("<moviraPatch/>"));
    // None of these gives a file inside the folder to overwrite: empty, missing, absolute outside,
    // and relative escaping; every one must open the browser instead.
    const juce::String paths[] = { "", "Missing.vtrp", outside.getFullPathName(), "..\\..\\Project.vtrp" };
    for (const auto& path : paths)
    {
        // Deleted each round to show that savePreset recreates the folder before showing the
        // browser.
        PresetFolder::presetFolder().deleteRecursively();
        processor.setCurrentPresetPath (path);
        choose (OptionMenu::savePreset);
        auto& browser = get<MoviraPresetBrowser> ("savePresetBrowser_");
        EXPECT_TRUE (browser.isVisible()) << path;
        EXPECT_FALSE (get<MoviraOverwriteComponent> ("overwritePresetComponent_").isVisible()) << path;
        EXPECT_TRUE (PresetFolder::presetFolder().isDirectory());
        // Closed so that the next round's visible browser comes from that round's choice alone.
        browser.hideDialog();
    }
    // The outside file keeps its text: no case wrote over it.
    EXPECT_EQ (outside.loadFileAsString(), "<moviraPatch/>");
}

TEST_F (OptionMenuActions, SaveAsCreatesTheFolderAndOpensTheDialog)
{
    // After this deletion presetFolder() no longer exists, as the next test asserts, so Save As
    // must create it.
    PresetFolder::documentsFolder().getChildFile ("Movira").deleteRecursively();
    choose (OptionMenu::savePresetAs);
    EXPECT_TRUE (PresetFolder::presetFolder().isDirectory());
    EXPECT_TRUE (get<MoviraPresetBrowser> ("savePresetBrowser_").isVisible());
}

TEST_F (OptionMenuActions, FirstRunSaveAsOpensInTheNewPresetFolder)
{
    // No preset folder yet when the editor opens, as on a first run.
    editor.reset();
    PresetFolder::documentsFolder().getChildFile ("Movira").deleteRecursively();
    // Recreated after the deletion, so the editor is constructed while no preset folder exists on
    // disk.
    editor = std::make_unique<VantrelTR8140AudioProcessorEditor> (processor);
    ASSERT_FALSE (PresetFolder::presetFolder().exists());

    choose (OptionMenu::savePresetAs);
    auto& browser = get<MoviraPresetBrowser> ("savePresetBrowser_");
    ASSERT_TRUE (browser.isVisible());
    EXPECT_EQ (browser.getBrowser().getRoot(), PresetFolder::presetFolder());

    // SAVE is usable as soon as a name is typed.
    browser.getBrowser().setFileName ("First");
    // Called by hand because the OK button's state is refreshed on the timer, not when the name is
    // set.
    browser.timerCallback();
    EXPECT_TRUE (browser.getOkButton().isEnabled());

    // The path box shows where the user is, by the folder's own name, not the start of a long path.
    juce::ComboBox* pathBox = nullptr;
    // The path box is the browser's ComboBox child; if there were several, the last one would be
    // kept.
    for (auto* c : browser.getBrowser().getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (c))
            pathBox = box;
    ASSERT_NE (pathBox, nullptr);
    auto* pathLabel = dynamic_cast<juce::Label*> (pathBox->getChildComponent (0));
    ASSERT_NE (pathLabel, nullptr);
    // Only checks that the label is drawn with PedalLookAndFeel, whose static pathBoxText is then
    // tested directly.
    auto* lookAndFeel = dynamic_cast<PedalLookAndFeel*> (&pathLabel->getLookAndFeel());
    ASSERT_NE (lookAndFeel, nullptr);
    const auto base = PresetFolder::presetFolder().getFullPathName();
    // A path equal to base is shortened to base's own folder name; below, base/Rock becomes that
    // name plus "/Rock".
    EXPECT_EQ (PedalLookAndFeel::pathBoxText (pathLabel->getText(), base), "VantrelTR8140");

    ASSERT_TRUE (PresetFolder::presetFolder().getChildFile ("Rock").createDirectory());
    browser.getBrowser().setRoot (PresetFolder::presetFolder().getChildFile ("Rock"));
    EXPECT_EQ (PedalLookAndFeel::pathBoxText (pathLabel->getText(), base), "VantrelTR8140/Rock");
    // Paths not under base come back whole, including base + "-old/Rock", which merely starts with
    // the same text.
    EXPECT_EQ (PedalLookAndFeel::pathBoxText ("/usr/share", base), "/usr/share");
    EXPECT_EQ (PedalLookAndFeel::pathBoxText (base + "-old/Rock", base), base + "-old/Rock");

    // Reopened, it stays in the folder the user moved to.
    browser.hideDialog();
    // Reopening does not reset the root to the preset folder; it stays in Rock.
    choose (OptionMenu::savePresetAs);
    EXPECT_EQ (browser.getBrowser().getRoot(), PresetFolder::presetFolder().getChildFile ("Rock"));
}

TEST_F (OptionMenuActions, UserManualOpensOrReportsTheMissingFile)
{
    const auto manual = PresetFolder::manualsFolder().getChildFile ("VantrelTR8140 Manual.pdf");
    choose (OptionMenu::userManual);
    auto& alert = get<MoviraAlertComponent> ("alert_");
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getPictureIndex(), 4);
    EXPECT_EQ (alert.getMessage(), "User manual on: \"" + manual.getFullPathName() + "\" is not available.");
    // No opener call while the manual is missing: the file is checked before any attempt to open
    // it.
    EXPECT_TRUE (opened.empty());
    alert.hideDialog();

    // Once the file exists, act hands it to openDocument and, since the recorder reports success,
    // shows no alert.
    ASSERT_TRUE (manual.create());
    choose (OptionMenu::userManual);
    EXPECT_FALSE (alert.isVisible());
    EXPECT_EQ (opened, std::vector<juce::String> ({ "file " + manual.getFullPathName() }));
}

TEST_F (OptionMenuActions, WebsiteAndDismissal)
{
    choose (OptionMenu::website);
    EXPECT_EQ (opened, std::vector<juce::String> ({ "web " VANTREL_WEBSITE }));
    opened.clear();
    // 0, 5 and -1 match no action, so nothing opens and no dialog appears.
    for (const auto id : { 0, 5, -1 })
        choose (id);
    EXPECT_TRUE (opened.empty());
    for (const auto* name : { "savePresetBrowser_", "overwritePresetComponent_", "alert_" })
        EXPECT_FALSE (get<juce::Component> (name).isVisible()) << name;
}
TEST_F (OptionMenuActions, WithoutAnOpenerTheAlertSaysWhatToOpenByHand)
{
    const auto manual = PresetFolder::manualsFolder().getChildFile ("VantrelTR8140 Manual.pdf");
    ASSERT_TRUE (manual.create());
    // Both openers now report failure, so each action must fall back to an alert saying what to
    // open by hand.
    openerExists = false;
    auto& alert = get<MoviraAlertComponent> ("alert_");

    const std::pair<int, juce::String> cases[] = {
        { OptionMenu::userManual,
          "No program to open the user manual was found. Please open it by hand:\n\n\"" + manual.getFullPathName() + "\"" },
        { OptionMenu::website, "No web browser could be started. Please visit:\n\n" VANTREL_WEBSITE },
    };
    for (const auto& [id, message] : cases)
    {
        choose (id);
        EXPECT_TRUE (alert.isVisible()) << id;
        EXPECT_EQ (alert.getMessage(), message);
        EXPECT_EQ (alert.getPictureIndex(), 4);
        // Escape closes the alert, so the next case starts with it hidden.
        alert.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (alert.isVisible()) << id;
    }
    // Both actions still called their opener; the alert follows the failed call rather than
    // replacing it.
    EXPECT_EQ (opened.size(), 2u);
}
} // namespace
