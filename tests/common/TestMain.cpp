#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    // Before JUCE starts: every test sees a fresh, empty home folder, never the user's documents.
    TestEnvironment::useTemporaryHome();
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    const auto result = RUN_ALL_TESTS();
    TestEnvironment::removeTemporaryHome();
    return result;
}
