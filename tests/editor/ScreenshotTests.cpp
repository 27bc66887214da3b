#include "tests/common/MessagePump.h"
#include "tests/editor/EditorTestSupport.h"
#include "ui/Artwork.h"

using namespace EditorTestSupport;

namespace
{
// Renders the editor, writes the picture to <build>/screenshots/ and compares it with the committed
// reference in tests/editor/reference/. scripts/update-screenshots.sh (VANTREL_UPDATE_SCREENSHOTS=1)
// rewrites the references and docs/screenshots/ after an intended change of artwork or layout;
// nothing else writes into the source tree.
class Screenshot : public PresetFolderTest
{
protected:
    static juce::File sourceFolder() { return juce::File (VANTREL_SOURCE_DIR); }

    // A fresh start: the factory presets are installed, so the name shows without a mark.
    void SetUp() override
    {
        PresetFolderTest::SetUp();
        ASSERT_TRUE (sourceFolder().getChildFile ("factory-presets").copyDirectoryTo (PresetFolder::presetFolder()));
    }

    static juce::Image shoot (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    void expectMatchesReference (const juce::Image& shot, const juce::String& name)
    {
        const auto written = juce::File (VANTREL_BINARY_DIR).getChildFile ("screenshots").getChildFile (name + ".png");
        ASSERT_TRUE (written.getParentDirectory().createDirectory());
        {
            juce::TemporaryFile temporary (written);
            juce::FileOutputStream out (temporary.getFile());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));
            out.flush();
            ASSERT_TRUE (temporary.overwriteTargetFileWithTemporary());
        }

        const auto reference = sourceFolder().getChildFile ("tests/editor/reference").getChildFile (name + ".png");
        if (juce::SystemStats::getEnvironmentVariable ("VANTREL_UPDATE_SCREENSHOTS", {}) == "1")
        {
            ASSERT_TRUE (written.copyFileTo (reference));
            ASSERT_TRUE (written.copyFileTo (sourceFolder().getChildFile ("docs/screenshots").getChildFile (name + ".png")));
        }
        const auto expected = juce::ImageFileFormat::loadFrom (reference);
        ASSERT_TRUE (expected.isValid()) << "missing reference " << reference.getFullPathName();
        ASSERT_EQ (expected.getBounds(), shot.getBounds()) << name;

        // Small tolerance for rounding in font rasterisation; a moved control or changed artwork fails.
        int differing = 0;
        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
            {
                const auto a = shot.getPixelAt (x, y), b = expected.getPixelAt (x, y);
                const auto diff = std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                              std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
                if (diff > 12)
                    ++differing;
            }
        EXPECT_LE (differing, shot.getWidth() * shot.getHeight() / 500) << name;
    }

    // The popup window a menu shown inside the editor opens, the last one for a sub-menu.
    static juce::Component* openMenuWindow (juce::Component& editor)
    {
        juce::Component* found = nullptr;
        for (auto* c : editor.getChildren())
            if (c->getName() == "menu" && c->isVisible())
                found = c;
        return found;
    }

    static float shareOfColour (const juce::Image& image, juce::Colour colour)
    {
        int matching = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) == colour)
                    ++matching;
        return (float)matching / (float)(image.getWidth() * image.getHeight());
    }

    VantrelTR8140AudioProcessor processor;
};

TEST_F (Screenshot, FreshStartAt100And200Percent)
{
    VantrelTR8140AudioProcessorEditor editor (processor);
    editor.timerCallback();
    ASSERT_EQ (child<juce::Label> (editor, "presetMenu_").getText(), "Init");
    const auto normal = shoot (editor);
    ASSERT_EQ (normal.getBounds(), juce::Rectangle<int> (325, 454));
    expectMatchesReference (normal, "editor-default");

    editor.setEditorScale (200);
    const auto large = shoot (editor);
    ASSERT_EQ (large.getBounds(), juce::Rectangle<int> (650, 908));
    expectMatchesReference (large, "editor-default-200");

    // Drawn from the sharp pictures, pixel for pixel where the paint shows, not from the 1x ones enlarged.
    const auto sharp = Artwork::loadSharp (Artwork::background);
    ASSERT_EQ (sharp.getBounds(), large.getBounds());
    for (const auto& at :
         { juce::Point<int> (330, 620), juce::Point<int> (331, 621), juce::Point<int> (400, 680), juce::Point<int> (401, 681) })
        EXPECT_EQ (large.getPixelAt (at.x, at.y), sharp.getPixelAt (at.x, at.y)) << at.toString();
}

TEST_F (Screenshot, OptoLinkedFootswitchOff)
{
    processor.setParameter (1, 1.0f);
    processor.setParameter (2, 1.0f);
    processor.setParameter (0, 0.0f);
    processor.setParameter (3, 0.75f);
    VantrelTR8140AudioProcessorEditor editor (processor);
    editor.timerCallback();
    expectMatchesReference (shoot (editor), "editor-opto-linked-off");

    editor.setEditorScale (200);
    expectMatchesReference (shoot (editor), "editor-opto-linked-off-200");
}

TEST_F (Screenshot, ReferencesDifferWhereTheControlsDiffer)
{
    const auto folder = sourceFolder().getChildFile ("tests/editor/reference");
    const auto a = juce::ImageFileFormat::loadFrom (folder.getChildFile ("editor-default.png"));
    const auto b = juce::ImageFileFormat::loadFrom (folder.getChildFile ("editor-opto-linked-off.png"));
    ASSERT_TRUE (a.isValid() && b.isValid());
    // The footswitch lamp (lit by default) and the type lever differ; the product name does not.
    EXPECT_NE (a.getPixelAt (267, 367), b.getPixelAt (267, 367));
    EXPECT_NE (a.getPixelAt (50, 312), b.getPixelAt (50, 312));
    EXPECT_EQ (a.getPixelAt (60, 250), b.getPixelAt (60, 250));
}

TEST_F (Screenshot, DraggedKnobShowsItsValue)
{
    VantrelTR8140AudioProcessorEditor editor (processor);
    editor.timerCallback();
    auto& comp = child<juce::Slider> (editor, "compKnob_");
    const juce::Point<float> start (32.0f, 40.0f), end (32.0f, -60.0f);
    comp.mouseDown (mouseEvent (comp, start, start));
    comp.mouseDrag (mouseEvent (comp, end, start));
    editor.timerCallback();
    ASSERT_EQ (child<ValueReadout> (editor, "valueReadout_").getText(), "COMP 6.00");
    expectMatchesReference (shoot (editor), "editor-value-readout");
    comp.mouseUp (mouseEvent (comp, end, start));
}

TEST_F (Screenshot, SaveDialogAndAWrappedMessage)
{
    VantrelTR8140AudioProcessorEditor editor (processor);
    editor.timerCallback();

    // The save dialog inside a sub-folder: the path box starts at the preset folder's name.
    auto targets = editor.optionMenuTargets();
    OptionMenu::act (OptionMenu::savePresetAs, targets);
    auto& browser = child<MoviraPresetBrowser> (editor, "savePresetBrowser_");
    browser.getBrowser().setRoot (PresetFolder::presetFolder().getChildFile ("FET"));
    browser.getBrowser().setFileName ("Funk Snap 2");
    MessagePump::run (200);
    browser.timerCallback();
    expectMatchesReference (shoot (editor), "dialog-save-as");
    browser.hideDialog();

    // A message with a long path keeps its size and breaks at the path's separators.
    auto& alert = child<MoviraAlertComponent> (editor, "alert_");
    alert.setMessage ("User manual on: \"/home/player/Documents/Movira/User Manuals/VantrelTR8140 Manual.pdf\" is not available.");
    alert.showDialog (1, 4);
    expectMatchesReference (shoot (editor), "dialog-message");
    alert.hideDialog();
}

TEST_F (Screenshot, FocusRingNewFolderAndFirstStart)
{
    {
        VantrelTR8140AudioProcessorEditor editor (processor);
        editor.timerCallback();
        // Where Tab has brought the focus to the compressor knob.
        editor.getFocusRing().follow (&child<juce::Component> (editor, "compKnob_"));
        expectMatchesReference (shoot (editor), "editor-focus-ring");

        // Save As after NEW FOLDER: inside the new folder, the offered name kept. (Headless, the focus
        // does not move into the dialog, so the ring is put away by hand.)
        editor.getFocusRing().follow (nullptr);
        auto targets = editor.optionMenuTargets();
        OptionMenu::act (OptionMenu::savePresetAs, targets);
        auto& browser = child<MoviraPresetBrowser> (editor, "savePresetBrowser_");
        auto& newFolder = browser.getNewFolderDialog();
        newFolder.showDialog();
        newFolder.getTextEditor().setText ("Clean Tones");
        newFolder.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_EQ (browser.getBrowser().getRoot(), PresetFolder::presetFolder().getChildFile ("Clean Tones"));
        MessagePump::run (200);
        browser.timerCallback();
        expectMatchesReference (shoot (editor), "dialog-save-as-new-folder");
        browser.hideDialog();
    }

    // The Standalone app's first start.
    StandaloneNotes::shownMarker().deleteFile();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    VantrelTR8140AudioProcessor app;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    VantrelTR8140AudioProcessorEditor editor (app);
    editor.timerCallback();
    ASSERT_EQ (child<MoviraAlertComponent> (editor, "alert_").getMessage(), StandaloneNotes::firstStartText());
    expectMatchesReference (shoot (editor), "standalone-first-start");
    StandaloneNotes::shownMarker().deleteFile();
}

TEST_F (Screenshot, MenusInThePedalsStyle)
{
    VantrelTR8140AudioProcessorEditor editor (processor);
    editor.timerCallback();

    struct Case
    {
        const char* name;
        std::function<juce::PopupMenu()> menu;
        const char* target;
        bool openSubMenu;
    };
    auto& presetMenu = child<MoviraPresetMenu> (editor, "presetMenu_");
    const Case cases[] = {
        { "menu-options", [&] { return editor.optionMenu(); }, "fileButton_", false },
        { "menu-presets",
          [&]
          {
              presetMenu.rebuildMenu();
              return presetMenu.menuToShow();
          },
          "presetMenu_", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Shown inside the editor instead of on the desktop, so that the snapshot holds it. Messages are
        // not pumped while it is open: a menu closes when no window of the program has the focus.
        c.menu().showMenuAsync (
            juce::PopupMenu::Options().withTargetComponent (&child<juce::Component> (editor, c.target)).withParentComponent (&editor));
        auto* window = openMenuWindow (editor);
        ASSERT_NE (window, nullptr);
        if (c.openSubMenu)
        {
            // The keyboard opens the first folder's sub-menu, as the pointer resting on it would.
            window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            window->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
            ASSERT_NE (openMenuWindow (editor), window);
        }

        // Every open level has the pedal's paint behind its entries and its cream lettering.
        for (auto* level : editor.getChildren())
        {
            if (level->getName() != "menu")
                continue;
            const auto picture = shoot (*level);
            EXPECT_GT (shareOfColour (picture, PedalLookAndFeel::paint), 0.4f);
            EXPECT_GT (shareOfColour (picture, PedalLookAndFeel::ink), 0.005f);
        }
        expectMatchesReference (shoot (editor), c.name);

        juce::PopupMenu::dismissAllActiveMenus();
        MessagePump::run (100);
    }
}
} // namespace
