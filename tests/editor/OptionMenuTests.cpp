#include "tests/editor/EditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
class OptionMenuActions : public PresetFolderTest
{
protected:
    VantrelTR8140AudioProcessor processor;
    std::unique_ptr<VantrelTR8140AudioProcessorEditor> editor;
    std::vector<juce::String> opened;

    void SetUp() override
    {
        PresetFolderTest::SetUp();
        editor = std::make_unique<VantrelTR8140AudioProcessorEditor> (processor);
    }
    void TearDown() override
    {
        editor.reset();
        PresetFolderTest::TearDown();
    }

    void choose (int id)
    {
        auto targets = editor->optionMenuTargets();
        targets.openDocument = [this] (const juce::File& f) { opened.push_back ("file " + f.getFullPathName()); };
        targets.openWebPage = [this] (const juce::URL& u) { opened.push_back ("web " + u.toString (false)); };
        OptionMenu::act (id, targets);
    }
    template <typename T> T& get (const char* name) { return child<T> (*editor, name); }
};

TEST_F (OptionMenuActions, MenuHasTheFourEntriesWithSeparators)
{
    const auto menu = OptionMenu::build();
    juce::StringArray entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.add (item.isSeparator ? juce::String ("-") : juce::String (item.itemID) + " " + item.text);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
    }
    EXPECT_EQ (entries, juce::StringArray ({ "1 Save Preset", "2 Save Preset As...", "-", "3 User Manual", "-", "4 Movira Website" }));
}

TEST_F (OptionMenuActions, SavePresetConfirmsOverwritingAPresetInsideTheFolder)
{
    const std::pair<const char*, const char*> cases[] = { { "Init.vtrp", "Init.vtrp" }, { "Rock\\Lead.vtrp", "Rock\\Lead.vtrp" } };
    for (const auto& [path, quoted] : cases)
    {
        const auto file = writePreset (path, {});
        processor.setCurrentPresetPath (path);
        choose (OptionMenu::savePreset);
        auto& confirm = get<MoviraOverwriteComponent> ("overwritePresetComponent_");
        EXPECT_TRUE (confirm.isVisible()) << path;
        EXPECT_EQ (confirm.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"" + juce::String (quoted) + "\"");
        EXPECT_EQ (confirm.fileToWrite, file.getFullPathName());
        EXPECT_FALSE (get<MoviraPresetBrowser> ("savePresetBrowser_").isVisible());

        processor.setParameter (3, 0.66f);
        click (confirm.getOkButton());
        EXPECT_FALSE (confirm.isVisible());
        auto written = juce::XmlDocument::parse (file);
        ASSERT_NE (written, nullptr);
        EXPECT_FALSE (processor.patchDiffers (written.get()));
        EXPECT_EQ (processor.getCurrentPresetPath(), quoted);
    }
}

TEST_F (OptionMenuActions, SavePresetOpensTheSaveDialogWhenThereIsNothingSafeToOverwrite)
{
    const auto outside = PresetFolder::documentsFolder().getChildFile ("Project.vtrp");
    ASSERT_TRUE (outside.replaceWithText ("<moviraPatch/>"));
    const juce::String paths[] = { "", "Missing.vtrp", outside.getFullPathName(), "..\\..\\Project.vtrp" };
    for (const auto& path : paths)
    {
        PresetFolder::presetFolder().deleteRecursively();
        processor.setCurrentPresetPath (path);
        choose (OptionMenu::savePreset);
        auto& browser = get<MoviraPresetBrowser> ("savePresetBrowser_");
        EXPECT_TRUE (browser.isVisible()) << path;
        EXPECT_FALSE (get<MoviraOverwriteComponent> ("overwritePresetComponent_").isVisible()) << path;
        EXPECT_TRUE (PresetFolder::presetFolder().isDirectory());
        browser.hideDialog();
    }
    EXPECT_EQ (outside.loadFileAsString(), "<moviraPatch/>");
}

TEST_F (OptionMenuActions, SaveAsCreatesTheFolderAndOpensTheDialog)
{
    PresetFolder::documentsFolder().getChildFile ("Movira").deleteRecursively();
    choose (OptionMenu::savePresetAs);
    EXPECT_TRUE (PresetFolder::presetFolder().isDirectory());
    EXPECT_TRUE (get<MoviraPresetBrowser> ("savePresetBrowser_").isVisible());
}

TEST_F (OptionMenuActions, UserManualOpensOrReportsTheMissingFile)
{
    const auto manual = PresetFolder::manualsFolder().getChildFile ("VantrelTR8140 Manual.pdf");
    choose (OptionMenu::userManual);
    auto& alert = get<MoviraAlertComponent> ("alert_");
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getPictureIndex(), 4);
    EXPECT_EQ (alert.getMessage(), "User manual on: \"" + manual.getFullPathName() + "\" is not available.");
    EXPECT_TRUE (opened.empty());
    alert.hideDialog();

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
    for (const auto id : { 0, 5, -1 })
        choose (id);
    EXPECT_TRUE (opened.empty());
    for (const auto* name : { "savePresetBrowser_", "overwritePresetComponent_", "alert_" })
        EXPECT_FALSE (get<juce::Component> (name).isVisible()) << name;
}
} // namespace
