#pragma once

#include <juce_core/juce_core.h>

namespace TestEnvironment
{
// Points HOME and the XDG folders at a new temporary folder.
void useTemporaryHome();
void removeTemporaryHome();
juce::File home();
juce::File documents();
} // namespace TestEnvironment
