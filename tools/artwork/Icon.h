#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Art
{
// The Standalone app's launcher icon: 256 x 256 with alpha.
juce::Image appIcon();
} // namespace Art
