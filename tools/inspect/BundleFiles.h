#pragma once

#include <juce_core/juce_core.h>

// Only folders and regular files are loaded from a bundle: a FIFO or device in place of the
// binary or a Turtle file would block the loading for good.
namespace BundleFiles
{
// Empty when the bundle and everything in it (links followed) is a folder or a regular file;
// else a few words naming the first thing that is not.
juce::String problemWith (const juce::File& bundle);
} // namespace BundleFiles
