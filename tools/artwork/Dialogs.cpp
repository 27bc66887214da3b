/*
 * Dialog artwork at a single size of 325 × 454. panel renders a dark rounded panel pixel by pixel
 * through renderLayer with panelPixel. The caption, warning and error pictures draw on blank
 * images of the same size. dialogButtonStrip builds two 132 × 51 key frames and stacks them.
 */
#include "tools/artwork/Elements.h"
#include "tools/artwork/Panels.h"

namespace Art
{
namespace
{
constexpr int width = 325, height = 454;
const Rgb dialogInk { 0.83f, 0.83f, 0.83f };

// Dark brushed panel with a raised rim, the same for every dialog.
Sample panelPixel (float x, float y)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float)width, (float)height);
    const auto field = [bounds] (float px, float py) { return roundedRectDistance (px, py, bounds, 10.0f); };
    // d is the signed distance to the rounded edge, positive outside, and outside pixels get an
    // empty sample.
    const auto d = field (x, y);
    if (d > 0.0f)
        return {};
    Vec3 normal { 0.0f, 0.0f, 1.0f };
    // Within 4 px of the edge the normal tilts along the field slope. The tilt is 0.9 at the edge
    // and falls to 0 at 4 px in; for example, d = −2 gives a tilt of 0.45.
    if (-d < 4.0f)
    {
        const auto slope = fieldSlope (field, x, y);
        const auto tilt = 0.9f * (1.0f - (-d) / 4.0f);
        normal = { slope.x * tilt, slope.y * tilt, 1.0f };
    }
    // Scaling x by 0.04 and y by 2 makes the noise change slowly across and quickly down, which
    // gives horizontal streaks.
    const auto grain = 0.9f + 0.2f * valueNoise (x * 0.04f, y * 2.0f, 41u);
    const auto body = Rgb { 0.12f, 0.125f, 0.13f } * grain;
    return { shade (normal, body, 0.15f, 12.0f, 0.6f), 1.0f };
}

juce::Image panel()
{
    auto image = blankImage (width, height);
    renderLayer (image, unitBounds (image), panelPixel, 3);
    return image;
}
} // namespace

juce::Image browserPanel()
{
    auto image = panel();
    juce::Graphics g (image);
    drawInUnits (g);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // A dark 1-pixel line with a lighter one just below it forms a groove under the heading.
    g.fillRect (juce::Rectangle<float> (12.0f, 50.0f, 301.0f, 1.0f));
    g.setColour (toColour (dialogInk).withAlpha (0.45f));
    g.fillRect (juce::Rectangle<float> (12.0f, 51.0f, 301.0f, 1.0f));
    return image;
}

juce::Image saveAsCaption()
{
    auto image = blankImage (width, height);
    printText (image, "SAVE AS", { 0.0f, 12.0f, (float)width, 32.0f }, font ("DejaVu Sans", 20.0f, true, false, 0.25f), Palette::ink,
               juce::Justification::centred, 0.6f);
    return image;
}

juce::Image dialogPanel() { return panel(); }

juce::Image warningPicture()
{
    auto image = blankImage (width, height);
    const auto cx = width * 0.5f;
    juce::Path triangle;
    // The triangle's apex is at y 22 and its 76-pixel base at y 88. The shadow copy is offset by
    // (1.5, 2).
    triangle.addTriangle (cx, 22.0f, cx - 38.0f, 88.0f, cx + 38.0f, 88.0f);
    triangle = triangle.createPathWithRoundedCorners (6.0f);
    juce::Graphics g (image);
    drawInUnits (g);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillPath (triangle, juce::AffineTransform::translation (1.5f, 2.0f));
    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xfff7d34a), cx - 20.0f, 30.0f, juce::Colour (0xffd99a14), cx + 20.0f, 88.0f, false));
    g.fillPath (triangle);
    g.setColour (juce::Colour (0xff2a2207));
    g.fillRoundedRectangle (cx - 3.5f, 42.0f, 7.0f, 28.0f, 3.0f);
    g.fillEllipse (cx - 4.0f, 73.0f, 8.0f, 8.0f);
    return image;
}

juce::Image errorPicture()
{
    auto image = blankImage (width, height);
    const auto cx = width * 0.5f, cy = 56.0f, radius = 34.0f;
    castDiscShadow (image, cx, cy, radius, 2.5f, 0.5f);
    // The area covers the disc plus a margin. With cx 162.5 and radius 34, it starts at x 126 and
    // is 73 px square.
    renderLayer (image, { (int)(cx - radius) - 2, (int)(cy - radius) - 2, (int)radius * 2 + 5, (int)radius * 2 + 5 },
                 [=] (float x, float y)
                 {
                     const auto dx = x - cx, dy = y - cy;
                     const auto r = std::hypot (dx, dy);
                     if (r > radius)
                         return Sample {};
                     // Over the outer 3 px, rim rises to 1 and tilts the normal by up to 0.5,
                     // which rounds the edge.
                     const auto rim = smoothstep (radius - 3.0f, radius, r);
                     const Vec3 normal { dx / radius * 0.5f * rim, dy / radius * 0.5f * rim, 1.0f };
                     return Sample { shade (normal, { 0.80f, 0.10f, 0.09f }, 0.25f, 20.0f, 0.75f), 1.0f };
                 });
    juce::Graphics g (image);
    drawInUnits (g);
    g.setColour (juce::Colour (0xfff4eeee));
    const auto arm = 14.0f;
    g.drawLine (cx - arm, cy - arm, cx + arm, cy + arm, 7.0f);
    g.drawLine (cx + arm, cy - arm, cx - arm, cy + arm, 7.0f);
    return image;
}

juce::Image dialogButtonStrip (const juce::String& caption)
{
    std::vector<juce::Image> frames;
    for (const auto pressed : { false, true })
    {
        // Each 132 × 51 frame holds a 120 × 38 key inset by 6 px.
        auto frame = blankImage (132, 51);
        const juce::Rectangle<float> key (6.0f, 6.0f, 120.0f, 38.0f);
        drawRubberButton (frame, key, 6.0f, pressed);
        printText (frame, caption, key.translated (pressed ? 0.5f : 0.0f, pressed ? 1.0f : 0.0f),
                   font ("DejaVu Sans", 13.0f, true, false, 0.14f), dialogInk * (pressed ? 0.8f : 1.0f), juce::Justification::centred,
                   0.6f);
        frames.push_back (frame);
    }
    return stackFrames (frames);
}
} // namespace Art
