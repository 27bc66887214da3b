#pragma once

#include "tools/artwork/Shading.h"

// Pieces that several pictures share: screws, lamps, rubber buttons, printed text.
namespace Art
{
namespace Palette
{
const Rgb ink { 0.94f, 0.90f, 0.78f }; // cream silkscreen
const Rgb anodised { 0.075f, 0.075f, 0.08f }; // black knobs, plates and buttons
const Rgb nickel { 0.66f, 0.67f, 0.69f };
const Rgb chrome { 0.78f, 0.79f, 0.81f };
} // namespace Palette

juce::Font font (const juce::String& family, float height, bool bold, bool italic = false, float kerning = 0.0f);

// Flat ink on the surface with a faint shadow below and to the right.
void printText (juce::Image& image, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font, Rgb ink,
                juce::Justification justification, float shadowAlpha = 0.45f);

// Shadow cast by a round part standing on the surface, for the light from the top left.
void castDiscShadow (juce::Image& image, float cx, float cy, float radius, float height, float strength = 0.55f);

void drawScrew (juce::Image& image, float cx, float cy, float radius, float slotAngle);

// A lamp in a chrome bezel; lit lamps throw a red glow around them.
void drawLamp (juce::Image& image, float cx, float cy, float lensRadius, bool lit);

// Black rubber button with bevelled edges; pressed buttons sink and lose their highlight.
void drawRubberButton (juce::Image& image, juce::Rectangle<float> bounds, float cornerRadius, bool pressed);

// Outward direction of a signed distance field, by central differences.
Vec3 fieldSlope (const std::function<float (float, float)>& field, float x, float y);
} // namespace Art
