/*
 * Tests the save-as dialog found as the editor's savePresetBrowser_ child: the name it offers, the
 * file it writes, overwrite confirmation, refusal to write outside the preset folder, the
 * new-folder sub-dialog, cancelling and the list order. Before each test the fixture builds an
 * editor, looks the browser up by name and opens it with showDialog. Button states are refreshed
 * in timerCallback, so tests call it by hand after typing. Results are checked on disk, in which
 * dialog is modal and in the processor's current preset path.
 */
#include "tests/editor/EditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
class SaveDialog : public PresetFolderTest
{
protected:
    VantrelTR8140AudioProcessor processor;
    std::unique_ptr<VantrelTR8140AudioProcessorEditor> editor;
    // Points into the editor's children, so it is valid only while editor exists.
    MoviraPresetBrowser* browser = nullptr;

    void SetUp() override
    {
        PresetFolderTest::SetUp();
        editor = std::make_unique<VantrelTR8140AudioProcessorEditor> (processor);
        browser = &child<MoviraPresetBrowser> (*editor, "savePresetBrowser_");
        // Opened here so every test starts with the dialog visible and modal.
        browser->showDialog();
    }
    void TearDown() override
    {
        editor.reset();
        PresetFolderTest::TearDown();
    }

    // Evaluated on each call, so it still names the folder after a test deletes and recreates it.
    juce::File folder() const { return PresetFolder::presetFolder(); }
    // Sets the browser's file name field; OK is re-enabled or disabled only on the next
    // timerCallback.
    void type (const juce::String& name) { browser->getBrowser().setFileName (name); }
};

TEST_F (SaveDialog, SavesTheTypedNameAsAPresetFile)
{
    EXPECT_TRUE (browser->isVisible());
    EXPECT_TRUE (browser->isCurrentlyModal (false));
    EXPECT_EQ (browser->getBrowser().getRoot(), folder());

    // It offers the current preset's name, "Init", with a free number when that is taken.
    EXPECT_EQ (browser->getFileNameBox().getText(), "Init");
    // Range 0..4 covers all of "Init", so typing replaces the offered name.
    EXPECT_EQ (browser->getFileNameBox().getHighlightedRegion(), juce::Range<int> (0, 4));
    browser->timerCallback();
    EXPECT_TRUE (browser->getOkButton().isEnabled());
    EXPECT_TRUE (browser->getNewFolderButton().isEnabled());
    // An empty name must disable OK.
    type ({});
    browser->timerCallback();
    EXPECT_FALSE (browser->getOkButton().isEnabled());

    // ".vtrp" is added unless the name already ends in it with that exact case: "Lead.vtrp" stays,
    // while "Lead.VTRP" becomes "Lead.VTRP.vtrp".
    const std::pair<const char*, const char*> cases[]
        = { { "Lead", "Lead.vtrp" }, { "Lead.vtrp", "Lead.vtrp" }, { "Lead.VTRP", "Lead.VTRP.vtrp" } };
    for (const auto& [typed, written] : cases)
    {
        // Emptied each round, so the count of one file shows nothing else was written and no
        // overwrite prompt appears.
        folder().deleteRecursively();
        folder().createDirectory();
        browser->showDialog();
        // Changed before saving so the last written file can be compared with the processor state.
        processor.setParameter (5, 0.3f);
        type (typed);
        browser->timerCallback();
        EXPECT_TRUE (browser->getOkButton().isEnabled()) << typed;
        // An enabled button is drawn fully opaque; compare the 0.5 alpha of a disabled one below.
        EXPECT_NEAR (browser->getOkButton().getAlpha(), 1.0f, 0.01f);
        click (browser->getOkButton());
        EXPECT_TRUE (folder().getChildFile (written).existsAsFile()) << typed;
        EXPECT_EQ (folder().findChildFiles (juce::File::findFiles, false).size(), 1) << typed;
        // The current path becomes the written name relative to the preset folder.
        EXPECT_EQ (processor.getCurrentPresetPath(), written);
        EXPECT_FALSE (browser->isVisible());
        EXPECT_FALSE (browser->isCurrentlyModal (false));
    }
    auto loaded = juce::XmlDocument::parse (folder().getChildFile ("Lead.VTRP.vtrp"));
    ASSERT_NE (loaded, nullptr);
    EXPECT_FALSE (processor.patchDiffers (loaded.get()));
}

TEST_F (SaveDialog, AsksBeforeOverwritingAndCancelKeepsTheDialog)
{
    // The backslash in the path makes the preset inside a Rock sub-folder.
    const auto existing = writePreset ("Rock\\Lead.vtrp", { { 5, 0.1f } });
    processor.setParameter (5, 0.77f);
    // Browsing into Rock and typing "Lead" names the existing Rock/Lead.vtrp, which triggers the
    // confirmation.
    browser->getBrowser().setRoot (folder().getChildFile ("Rock"));
    type ("Lead");
    click (browser->getOkButton());

    auto& confirm = browser->getOverwriteDialog();
    EXPECT_TRUE (confirm.isVisible());
    EXPECT_TRUE (confirm.isCurrentlyModal (false));
    // The confirmation takes modality from the browser; Cancel hands it back.
    EXPECT_FALSE (browser->isCurrentlyModal (false));
    EXPECT_EQ (confirm.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"Rock/Lead.vtrp\"");
    EXPECT_EQ (confirm.fileToWrite, existing.getFullPathName());

    click (confirm.getCancelButton());
    EXPECT_FALSE (confirm.isVisible());
    EXPECT_TRUE (browser->isVisible());
    EXPECT_TRUE (browser->isCurrentlyModal (false));
    // After Cancel the browser selects the existing preset, shown without its extension.
    EXPECT_EQ (browser->getBrowser().getSelectedFile (0), existing.withFileExtension ({}));

    click (browser->getOkButton());
    click (confirm.getOkButton());
    EXPECT_FALSE (confirm.isVisible());
    EXPECT_FALSE (browser->isVisible());
    // The stored relative path uses a backslash separator.
    EXPECT_EQ (processor.getCurrentPresetPath(), "Rock\\Lead.vtrp");
    auto written = juce::XmlDocument::parse (existing);
    ASSERT_NE (written, nullptr);
    EXPECT_FALSE (processor.patchDiffers (written.get()));
}

TEST_F (SaveDialog, NothingIsSavedOutsideThePresetFolder)
{
    // The parent holds the folder, and the sibling's path begins with the folder's full path text,
    // so a check by string prefix alone would not refuse it; both must be refused.
    const auto outside = folder().getParentDirectory();
    const auto sibling = outside.getChildFile ("VantrelTR8140-old");
    sibling.createDirectory();
    for (const auto& root : { outside, sibling })
    {
        browser->getBrowser().setRoot (root);
        type ("Escape");
        browser->timerCallback();
        EXPECT_FALSE (browser->getOkButton().isEnabled());
        EXPECT_FALSE (browser->getNewFolderButton().isEnabled());
        EXPECT_NEAR (browser->getNewFolderButton().getAlpha(), 0.5f, 0.01f);
        // Called directly, past the disabled button, to show the save step itself also refuses.
        browser->onOk();
        EXPECT_FALSE (root.getChildFile ("Escape.vtrp").exists());
        EXPECT_TRUE (browser->isVisible());
    }

    browser->getBrowser().setRoot (folder());
    // A relative name that would leave the folder from inside it must be refused as well.
    type ("../Escape");
    browser->timerCallback();
    EXPECT_FALSE (browser->getOkButton().isEnabled());
    browser->onOk();
    EXPECT_FALSE (outside.getChildFile ("Escape.vtrp").exists());
}

TEST_F (SaveDialog, NewFolderDialogCreatesLegalNamesAndRefusesExistingOnes)
{
    auto& newFolder = browser->getNewFolderDialog();
    click (browser->getNewFolderButton());
    EXPECT_TRUE (newFolder.isVisible());
    EXPECT_TRUE (newFolder.isCurrentlyModal (false));
    EXPECT_FALSE (newFolder.getOkButton().isEnabled());

    // A name with a separator is accepted; it is created with the separator dropped, as "ab".
    newFolder.getTextEditor().setText ("a/b");
    newFolder.timerCallback();
    EXPECT_TRUE (newFolder.getOkButton().isEnabled());
    newFolder.textEditorReturnKeyPressed (newFolder.getTextEditor());
    // Return posts an asynchronous click; the same step as OK is run directly.
    click (newFolder.getOkButton());
    EXPECT_TRUE (folder().getChildFile ("ab").isDirectory());
    EXPECT_FALSE (newFolder.isVisible());
    EXPECT_TRUE (browser->isCurrentlyModal (false));
    // Made to save into: the dialog moves into it.
    EXPECT_EQ (browser->getBrowser().getRoot(), folder().getChildFile ("ab"));

    browser->getBrowser().setRoot (folder());
    click (browser->getNewFolderButton());
    // The name field is emptied each time the dialog is opened.
    EXPECT_TRUE (newFolder.getTextEditor().isEmpty());
    newFolder.getTextEditor().setText ("ab");
    click (newFolder.getOkButton());
    auto& alert = newFolder.getAlert();
    EXPECT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), "The folder name already exist! Try different name.");
    // The duplicate-name alert offers only OK; closing it returns modality to the new-folder
    // dialog.
    EXPECT_FALSE (alert.getCancelButton().isVisible());
    EXPECT_TRUE (newFolder.isVisible());
    click (alert.getOkButton());
    EXPECT_TRUE (newFolder.isCurrentlyModal (false));

    // "/" leaves no name once separators are dropped; OK then does nothing: no folder, no alert,
    // and the dialog stays open.
    newFolder.getTextEditor().setText ("/");
    click (newFolder.getOkButton());
    EXPECT_TRUE (newFolder.isVisible());
    EXPECT_FALSE (alert.isVisible());
    click (newFolder.getCancelButton());
    EXPECT_FALSE (newFolder.isVisible());
    EXPECT_TRUE (browser->isCurrentlyModal (false));
}

TEST_F (SaveDialog, CancelClosesWithoutSaving)
{
    type ("Unsaved");
    click (browser->getCancelButton());
    EXPECT_FALSE (browser->isVisible());
    EXPECT_FALSE (folder().getChildFile ("Unsaved.vtrp").exists());
}
TEST_F (SaveDialog, OffersTheCurrentNameWithTheFirstFreeNumber)
{
    for (const auto* taken : { "Funk Snap", "Funk Snap 2", "Take 9", "Take 10", "Take 12" })
        writePreset (juce::String ("FET\\") + taken + ".vtrp", {});
    const auto fet = folder().getChildFile ("FET");
    // freeName keeps a free name; a taken one gets the first free number after its trailing
    // number, starting at 2: "Funk Snap" and "Funk Snap 2" give 3 because 2 is taken; "Take 9" and
    // "Take 10" give 11 because 10 is taken; empty stays empty.
    const std::pair<const char*, const char*> cases[] = {
        { "Funk Snap", "Funk Snap 3" }, { "Funk Snap 2", "Funk Snap 3" }, { "Lead", "Lead" },
        { "Take 9", "Take 11" },        { "Take 10", "Take 11" },         { "", "" },
    };
    for (const auto& [name, offered] : cases)
        EXPECT_EQ (MoviraPresetBrowser::freeName (fet, name), offered) << name;

    // As the dialog opens: the current preset's name, selected so that typing replaces it.
    processor.setCurrentPresetPath ("FET\\Funk Snap.vtrp");
    browser->hideDialog();
    browser->getBrowser().setRoot (fet);
    browser->showDialog();
    EXPECT_EQ (browser->getFileNameBox().getText(), "Funk Snap 3");
    // 0..11 spans all eleven characters of "Funk Snap 3".
    EXPECT_EQ (browser->getFileNameBox().getHighlightedRegion(), juce::Range<int> (0, 11));
}

TEST_F (SaveDialog, FoldersComeFirstInTheMenusOrder)
{
    // Names chosen to show the order: folders before files, case ignored (A before b) and numbers
    // by value (2 before 10).
    for (const auto* name : { "b.vtrp", "A.vtrp", "take 10.vtrp", "take 2.vtrp" })
        ASSERT_TRUE (folder().getChildFile (name).create());
    for (const auto* name : { "zeta", "Alpha", "mid 10", "mid 2" })
        ASSERT_TRUE (folder().getChildFile (name).createDirectory());
    // Reopened so the list is read again with the new entries.
    browser->hideDialog();
    browser->showDialog();
    auto& list = browser->getFileList();
    EXPECT_EQ (list.getShownNames(),
               juce::StringArray ({ "Alpha", "mid 2", "mid 10", "zeta", "A.vtrp", "b.vtrp", "take 2.vtrp", "take 10.vtrp" }));

    // A picked file becomes the name; an opened folder becomes the folder, and the list follows.
    list.selectRow (5);
    EXPECT_EQ (browser->getFileNameBox().getText(), "b.vtrp");
    // Created after the list was shown, so opening the folder must read its contents again.
    ASSERT_TRUE (folder().getChildFile ("mid 2/inner.vtrp").create());
    list.returnKeyPressed (1);
    EXPECT_EQ (browser->getBrowser().getRoot(), folder().getChildFile ("mid 2"));
    EXPECT_EQ (list.getShownNames(), juce::StringArray ({ "inner.vtrp" }));
}
} // namespace
