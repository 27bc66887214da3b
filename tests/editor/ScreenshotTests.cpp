#include "tests/editor/EditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
// Renders the editor at 1x, writes it to docs/screenshots/ and compares it with the committed reference.
// VANTREL_UPDATE_REFERENCES=1 rewrites the references after an intended change of artwork or layout.
class Screenshot : public PresetFolderTest
{
protected:
    static juce::File sourceFolder() { return juce::File (VANTREL_SOURCE_DIR); }

    void expectMatchesReference (VantrelTR8140AudioProcessor& processor, const juce::String& name)
    {
        VantrelTR8140AudioProcessorEditor editor (processor);
        editor.timerCallback();
        const auto shot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        ASSERT_EQ (shot.getWidth(), 325);
        ASSERT_EQ (shot.getHeight(), 454);

        const auto screenshot = sourceFolder().getChildFile ("docs/screenshots").getChildFile (name + ".png");
        screenshot.getParentDirectory().createDirectory();
        screenshot.deleteFile();
        {
            juce::FileOutputStream out (screenshot);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));
        }

        const auto reference = sourceFolder().getChildFile ("tests/editor/reference").getChildFile (name + ".png");
        if (juce::SystemStats::getEnvironmentVariable ("VANTREL_UPDATE_REFERENCES", {}) == "1")
        {
            reference.getParentDirectory().createDirectory();
            ASSERT_TRUE (screenshot.copyFileTo (reference));
        }
        const auto expected = juce::ImageFileFormat::loadFrom (reference);
        ASSERT_TRUE (expected.isValid()) << "missing reference " << reference.getFullPathName();
        ASSERT_EQ (expected.getBounds(), shot.getBounds());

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
};

TEST_F (Screenshot, DefaultState)
{
    VantrelTR8140AudioProcessor processor;
    expectMatchesReference (processor, "editor-default");
}

TEST_F (Screenshot, OptoLinkedFootswitchOff)
{
    VantrelTR8140AudioProcessor processor;
    processor.setParameter (1, 1.0f);
    processor.setParameter (2, 1.0f);
    processor.setParameter (0, 0.0f);
    processor.setParameter (3, 0.75f);
    expectMatchesReference (processor, "editor-opto-linked-off");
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
} // namespace
