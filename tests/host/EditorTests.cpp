#include "tests/common/MessagePump.h"
#include "tests/host/HostFixture.h"

#include <thread>

// Needs a display: CTest runs these under Xvfb.
namespace
{
class EditorInHost : public EachFormat
{
};

TEST_P (EditorInHost, OpensResizesAndClosesRepeatedlyWhileAudioRuns)
{
    auto plugin = HostFixture::load (GetParam(), 48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<bool> finite { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (running.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, 0.5f * std::sin (0.02f * (float) (i + 256 * blocks.load())));
            plugin->processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        finite = false;
            ++blocks;
        }
    });

    for (int n = 0; n < 6; ++n)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        MessagePump::run (60);
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);

        // A host asking for another size; a fixed-size editor may refuse, but nothing may break.
        editor->setSize (editor->getWidth() + 40, editor->getHeight() + 40);
        MessagePump::run (40);
        // Hidden and taken off the desktop before deletion, as a host window closes; JUCE's X11
        // embedding otherwise still delivers an event to the deleted window.
        editor->setVisible (false);
        editor->removeFromDesktop();
        MessagePump::run (20);
        editor.reset();
        MessagePump::run (20);
    }

    running = false;
    audio.join();
    plugin->releaseResources();
    EXPECT_TRUE (finite.load());
    EXPECT_GT (blocks.load(), 0);
}

INSTANTIATE_TEST_SUITE_P (Built, EditorInHost, ::testing::Values ("VST3", "LV2"));
} // namespace
