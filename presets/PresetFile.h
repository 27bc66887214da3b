#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading and writing preset files. Reads are bounded, because a preset path may come from a
// host project; writes replace the file in one step, so a failed write leaves the old file whole.
namespace PresetFile
{
// Far above any preset document (under a kilobyte), far below what would stall the editor.
constexpr juce::int64 maxFileBytes = 1 << 20;

// The parsed document, or null when the path is not a regular file, is too large or is not XML.
std::unique_ptr<juce::XmlElement> read (const juce::File& file);

// Writes UTF-8 XML to a temporary file beside the target, then moves it over the target,
// creating missing folders first. False when anything failed; the target is then untouched.
bool write (const juce::XmlElement& document, const juce::File& file);
} // namespace PresetFile
