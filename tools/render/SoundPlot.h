#pragma once

#include "tools/render/SoundMeasure.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

// Draws what SoundMeasure found: the static curves beside the envelopes and gain reduction around the
// level step, one colour per type.
namespace SoundPlot
{
constexpr int width = 1600;
constexpr int height = 930;

juce::Colour colourFor (int modelIndex);

juce::Image draw (const std::vector<SoundMeasure::TypeResponse>& responses, const SoundMeasure::Settings& settings);

// "attack 4 ms, release 120 ms", as the legend shows it.
juce::String timingText (const SoundMeasure::StepResponse& step);

// Empty on success, else one line naming the problem. The file appears complete or not at all.
// The file is replaced only when it is a regular file other than the inputs.
// `path` as given: the kernel resolves it.
juce::String writePng (const juce::Image& image, const juce::String& path, const std::vector<std::string>& inputs = {});
} // namespace SoundPlot
