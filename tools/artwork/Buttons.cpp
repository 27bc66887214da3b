/*
 * Draws the button image strips listed in Controls.h. Each strip stacks its frames top to bottom:
 * the unpressed frame at offset 0 and the pressed frame one frame height down. drawRubberButton
 * draws each key, and its caption, triangle or arrow is drawn on top. Pressed content moves by
 * (0.5, 1) and its ink dims to 0.8, so the key looks pushed in. linkButtonStrip instead draws
 * separate frame images and joins them with stackFrames.
 */
#include "tools/artwork/Controls.h"
#include "tools/artwork/Elements.h"

namespace Art
{
namespace
{
// keyInk colours captions and symbols, and litInk marks the selected or active part.
const Rgb keyInk { 0.90f, 0.88f, 0.82f };
const Rgb litInk { 1.0f, 0.72f, 0.30f };

// frameHeight is the height of each of the two frames. The key is inset 2 px and ends 2.5 px above
// the next frame.
void captionedKey (juce::Image& strip, int frameHeight, const juce::String& caption, float fontHeight)
{
    const auto width = (float)unitBounds (strip).getWidth();
    for (int frame = 0; frame < 2; ++frame)
    {
        const auto pressed = frame == 1;
        const juce::Rectangle<float> key (2.0f, (float)(frame * frameHeight) + 2.0f, width - 4.0f, (float)frameHeight - 4.5f);
        drawRubberButton (strip, key, 4.0f, pressed);
        printText (strip, caption, key.translated (pressed ? 0.5f : 0.0f, pressed ? 1.0f : 0.0f),
                   font ("DejaVu Sans", fontHeight, true, false, 0.12f), keyInk * (pressed ? 0.8f : 1.0f), juce::Justification::centred,
                   0.6f);
    }
}

// half is 4.5, so the triangle is 9 px tall, with its base 0.8·half from the centre. A 60% black
// copy offset by (0.6, 0.8) is filled first as its shadow.
void triangle (juce::Image& strip, juce::Rectangle<float> area, bool pointsRight, Rgb ink)
{
    juce::Path path;
    const auto c = area.getCentre();
    const auto half = 4.5f;
    if (pointsRight)
        path.addTriangle (c.x - half * 0.8f, c.y - half, c.x - half * 0.8f, c.y + half, c.x + half, c.y);
    else
        path.addTriangle (c.x + half * 0.8f, c.y - half, c.x + half * 0.8f, c.y + half, c.x - half, c.y);
    juce::Graphics g (strip);
    drawInUnits (g);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillPath (path, juce::AffineTransform::translation (0.6f, 0.8f));
    g.setColour (toColour (ink));
    g.fillPath (path);
}
} // namespace

juce::Image fileButtonStrip()
{
    auto strip = blankImage (58, 52);
    // 52 / 2 gives the 26-pixel frames that Controls.h lists for this strip.
    captionedKey (strip, 26, "FILE", 11.0f);
    return strip;
}

juce::Image arrowStrip (bool next)
{
    auto strip = blankImage (29, 52);
    for (int frame = 0; frame < 2; ++frame)
    {
        const auto pressed = frame == 1;
        // Frames are 26 px apart, matching the 29 × 26 size in Controls.h.
        const juce::Rectangle<float> key (2.0f, (float)(frame * 26) + 2.0f, 25.0f, 21.5f);
        drawRubberButton (strip, key, 4.0f, pressed);
        triangle (strip, key.translated (pressed ? 0.5f : 0.0f, pressed ? 1.0f : 0.0f), next, keyInk * (pressed ? 0.8f : 1.0f));
    }
    return strip;
}

juce::Image abSwitchStrip()
{
    auto strip = blankImage (62, 46);
    for (int frame = 0; frame < 2; ++frame)
    {
        // Each 23-pixel frame draws both keys with the selected one pressed. The selected letter
        // is shifted and lit, and the other is dimmed to 0.55.
        const auto top = (float)(frame * 23);
        const auto bSelected = frame == 1;
        const juce::Rectangle<float> left (2.0f, top + 2.0f, 28.0f, 19.0f), right (32.0f, top + 2.0f, 28.0f, 19.0f);
        drawRubberButton (strip, left, 4.0f, !bSelected);
        drawRubberButton (strip, right, 4.0f, bSelected);
        const auto captionFont = font ("DejaVu Sans", 12.0f, true);
        printText (strip, "A", left.translated (bSelected ? 0.0f : 0.5f, bSelected ? 0.0f : 1.0f), captionFont,
                   bSelected ? keyInk * 0.55f : litInk, juce::Justification::centred, 0.6f);
        printText (strip, "B", right.translated (bSelected ? 0.5f : 0.0f, bSelected ? 1.0f : 0.0f), captionFont,
                   bSelected ? litInk : keyInk * 0.55f, juce::Justification::centred, 0.6f);
    }
    return strip;
}

// aToB only swaps the letters. The arrow always runs from the left letter toward the right one,
// between x + 27 and right − 27, which is 27 to 44 on the 71-pixel key.
juce::Image copyStrip (bool aToB)
{
    auto strip = blankImage (75, 50);
    for (int frame = 0; frame < 2; ++frame)
    {
        const auto pressed = frame == 1;
        const auto shift = pressed ? juce::Point<float> (0.5f, 1.0f) : juce::Point<float>();
        const juce::Rectangle<float> key (2.0f, (float)(frame * 25) + 2.0f, 71.0f, 20.5f);
        drawRubberButton (strip, key, 4.0f, pressed);
        const auto ink = keyInk * (pressed ? 0.8f : 1.0f);
        const auto captionFont = font ("DejaVu Sans", 11.0f, true);
        const auto inner = key.translated (shift.x, shift.y);
        printText (strip, aToB ? "A" : "B", inner.withWidth (24.0f).translated (6.0f, 0.0f), captionFont, ink, juce::Justification::centred,
                   0.6f);
        printText (strip, aToB ? "B" : "A", inner.withTrimmedLeft (inner.getWidth() - 30.0f).withWidth (24.0f), captionFont, ink,
                   juce::Justification::centred, 0.6f);

        juce::Path arrow;
        const auto y = inner.getCentreY();
        const auto x0 = inner.getX() + 27.0f, x1 = inner.getRight() - 27.0f;
        arrow.addArrow ({ x0, y, x1, y }, 1.6f, 7.0f, 6.0f);
        juce::Graphics g (strip);
        drawInUnits (g);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillPath (arrow, juce::AffineTransform::translation (0.6f, 0.8f));
        g.setColour (toColour (litInk * (pressed ? 0.8f : 1.0f)));
        g.fillPath (arrow);
    }
    return strip;
}

// The lamp sits at the left, and the 31-pixel key fills the right side of each 54 × 22 frame.
juce::Image linkButtonStrip()
{
    std::vector<juce::Image> frames;
    for (const auto on : { false, true })
    {
        auto frame = blankImage (54, 22);
        drawRubberButton (frame, { 21.0f, 2.5f, 31.0f, 17.0f }, 4.0f, on);
        drawLamp (frame, 9.5f, 11.0f, 3.6f, on);
        frames.push_back (frame);
    }
    return stackFrames (frames);
}
} // namespace Art
