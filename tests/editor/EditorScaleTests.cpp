#include "editor/WindowPlacement.h"
#include "tests/editor/EditorTestSupport.h"
#include "ui/Artwork.h"

#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace EditorTestSupport;

namespace
{
using EditorScale = PresetFolderTest;

TEST_F (EditorScale, ChosenSizeScalesTheWindowAndIsRememberedForTheUser)
{
    VantrelTR8140AudioProcessor processor;
    {
        VantrelTR8140AudioProcessorEditor editor (processor);
        EXPECT_EQ (editor.getEditorScale(), 100);
        auto targets = editor.optionMenuTargets();
        EXPECT_EQ (targets.scalePercent, 100);

        const std::tuple<int, int, int, int> sizes[] = { { 0, 100, 325, 454 }, { 1, 150, 488, 681 }, { 2, 200, 650, 908 } };
        for (const auto& [position, percent, width, height] : sizes)
        {
            OptionMenu::act (OptionMenu::firstEditorSize + position, targets);
            EXPECT_EQ (editor.getEditorScale(), percent);
            EXPECT_EQ (editor.getWidth(), width) << percent;
            EXPECT_EQ (editor.getHeight(), height) << percent;
            EXPECT_EQ (EditorSettings::loadScalePercent(), percent);
        }

        // The layout stays in the artwork's units: a control sits at the same place, scaled.
        auto& panel = child<juce::Component> (editor, "panel_");
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 325, 454));
        const auto knob = child<juce::Component> (editor, "compKnob_").getBounds();
        EXPECT_EQ (editor.getLocalArea (&panel, knob), knob * 2);
    }

    // Kept in the user's config folder, and used by the next editor, in any host.
    const auto config = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    EXPECT_EQ (EditorSettings::file(), config.getChildFile ("Movira/VantrelTR8140.settings"));
    EXPECT_TRUE (EditorSettings::file().existsAsFile());
    VantrelTR8140AudioProcessorEditor reopened (processor);
    EXPECT_EQ (reopened.getEditorScale(), 200);
    EXPECT_EQ (reopened.getWidth(), 650);
}

TEST_F (EditorScale, SettingsFileIsReadWithCareAndWrittenInOneStep)
{
    const auto settings = EditorSettings::file();
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());

    // Anything but an offered size reads as 100 %.
    const char* unreadable[] = { "", "not xml", "<VantrelTR8140Editor scalePercent=\"175\"/>", "<Other scalePercent=\"200\"/>" };
    for (const auto* text : unreadable)
    {
        ASSERT_TRUE (settings.replaceWithText (text));
        EXPECT_EQ (EditorSettings::loadScalePercent(), 100) << text;
    }
    EXPECT_FALSE (EditorSettings::saveScalePercent (175));
    EXPECT_EQ (settings.loadFileAsString(), unreadable[3]);

    // A folder where the file belongs is neither read nor replaced, and nothing is left beside it.
    ASSERT_TRUE (settings.deleteFile());
    ASSERT_TRUE (settings.createDirectory());
    EXPECT_EQ (EditorSettings::loadScalePercent(), 100);
    EXPECT_FALSE (EditorSettings::saveScalePercent (150));
    EXPECT_TRUE (settings.isDirectory());
    EXPECT_EQ (settings.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    ASSERT_TRUE (settings.deleteRecursively());

    // Without XDG_CONFIG_HOME the file lives in ~/.config.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    ::unsetenv ("XDG_CONFIG_HOME");
    EXPECT_EQ (EditorSettings::file(), juce::File ("~/.config/Movira/VantrelTR8140.settings"));
    ::setenv ("XDG_CONFIG_HOME", "relative/path", 1);
    EXPECT_EQ (EditorSettings::file(), juce::File ("~/.config/Movira/VantrelTR8140.settings"));
    ::setenv ("XDG_CONFIG_HOME", xdg.toRawUTF8(), 1);
}

// Opening a FIFO would block the editor until something writes to it, and a device such as
// /dev/zero never ends: only a regular file, or a link to one, is read.
TEST_F (EditorScale, SettingsAreReadOnlyFromARegularFile)
{
    const auto settings = EditorSettings::file();
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    const auto saved = settings.getSiblingFile ("saved.settings");
    ASSERT_TRUE (saved.replaceWithText ("<VantrelTR8140Editor scalePercent=\"150\"/>"));

    const struct
    {
        const char* description;
        std::function<bool()> make;
        int percent;
    } cases[] = {
        { "FIFO", [&] { return ::mkfifo (settings.getFullPathName().toRawUTF8(), 0644) == 0; }, 100 },
        { "link to a device", [&] { return juce::File ("/dev/zero").createSymbolicLink (settings, true); }, 100 },
        { "link to a regular file", [&] { return saved.createSymbolicLink (settings, true); }, 150 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        ASSERT_TRUE (c.make());
        EXPECT_EQ (EditorSettings::loadScalePercent(), c.percent);
        ASSERT_EQ (::unlink (settings.getFullPathName().toRawUTF8()), 0);
    }
}

TEST_F (EditorScale, HostContentScaleIsHonouredWithTheSharpPictures)
{
    VantrelTR8140AudioProcessor processor;
    VantrelTR8140AudioProcessorEditor editor (processor);
    editor.timerCallback();

    // A host with a content scale of 2 scales the whole editor; the layout keeps its units.
    editor.setScaleFactor (2.0f);
    EXPECT_EQ (editor.getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (editor.getLocalBounds(), juce::Rectangle<int> (325, 454));

    // Drawn at twice the pixels, as the host's window shows it: the background's pixels are those of
    // its sharp picture, not the 1x picture enlarged.
    const auto shot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 2.0f);
    const auto sharp = Artwork::loadSharp (Artwork::background);
    ASSERT_EQ (shot.getBounds(), sharp.getBounds());
    int same = 0, checked = 0;
    // Plain paint between the type captions and the footswitch.
    for (int y = 590; y < 690; ++y)
        for (int x = 300; x < 420; ++x, ++checked)
            same += shot.getPixelAt (x, y) == sharp.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (same, checked);
    editor.setScaleFactor (1.0f);
}
TEST (WindowPlacement, KeepInsideMovesTheLeastDistance)
{
    const juce::Rectangle<int> area (0, 0, 1920, 1200);
    const struct
    {
        juce::Rectangle<int> window, expected;
    } cases[] = {
        { { 100, 400, 650, 908 }, { 100, 292, 650, 908 } }, // 200 % at y 400: the footswitch came below the edge
        { { 1500, 100, 650, 908 }, { 1270, 100, 650, 908 } },
        { { -40, -10, 325, 454 }, { 0, 0, 325, 454 } },
        { { 10, 20, 325, 454 }, { 10, 20, 325, 454 } },
        { { 10, 20, 2000, 1300 }, { 0, 0, 2000, 1300 } }, // larger than the area: the top left stays in view
    };
    for (const auto& c : cases)
        EXPECT_EQ (WindowPlacement::keepInside (c.window, area), c.expected) << c.window.toString();
    EXPECT_EQ (WindowPlacement::keepInside ({ 5, 5, 10, 10 }, {}), juce::Rectangle<int> (5, 5, 10, 10));
}

TEST_F (EditorScale, OurOwnWindowIsMovedBackAfterGrowing)
{
    VantrelTR8140AudioProcessor processor;
    juce::ResizableWindow window ("Vantrel TR8140", false);
    auto* editor = new VantrelTR8140AudioProcessorEditor (processor);
    window.setContentOwned (editor, true);
    window.setTopLeftPosition (100, 400);
    editor->setEditorScale (200);
    ASSERT_GE (window.getHeight(), 908);
    editor->keepWindowInside ({ 0, 0, 1920, 1200 });
    EXPECT_EQ (window.getX(), 100);
    EXPECT_EQ (window.getBottom(), 1200);

    // Inside a host's window there is nothing of ours to move.
    juce::Component hostWindow;
    VantrelTR8140AudioProcessorEditor embedded (processor);
    hostWindow.addAndMakeVisible (embedded);
    hostWindow.setBounds (100, 400, 650, 908);
    embedded.keepWindowInside ({ 0, 0, 1920, 1200 });
    EXPECT_EQ (hostWindow.getPosition(), juce::Point<int> (100, 400));
}
} // namespace
