/*
 * Paints the launcher icon at a fixed 256 x 256 pixels with plain Graphics calls: a rounded teal
 * body with a vertical gradient and a cream outline, one frame borrowed from the shared knob
 * strip, and a caption below it. Borrowing the knob means briefly changing the process-wide pixel
 * scale and restoring it.
 */
#include "tools/artwork/Icon.h"
#include "tools/artwork/Controls.h"
#include "tools/artwork/Shading.h"

namespace Art
{
juce::Image appIcon()
{
    constexpr int size = 256;
    // The pedal's teal paint, cream silkscreen and the COMP knob, as the launcher shows the app.
    const juce::Colour paint (0xff0f3438), ink (0xfff0e6c7);
    juce::Image icon (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    juce::Graphics g (icon);
    const auto body = juce::Rectangle<float> (8.0f, 8.0f, size - 16.0f, size - 16.0f);
    g.setGradientFill (juce::ColourGradient (paint.brighter (0.35f), 0.0f, 0.0f, paint.darker (0.4f), 0.0f, (float)size, false));
    g.fillRoundedRectangle (body, 36.0f);
    g.setColour (ink);
    g.drawRoundedRectangle (body.reduced (10.0f), 28.0f, 4.0f);

    // The pixel scale is global state read by blankImage and renderLayer, so it is saved here and
    // restored right after the strip is drawn; otherwise later pictures would come out at the
    // wrong size.
    const auto previousScale = pixelScale();
    setPixelScale (2);
    const auto strip = knobStrip();
    setPixelScale (previousScale);
    // Divides by the strip's 101 frames; at scale 2 each frame is 128 x 130 pixels.
    const int frameWidth = strip.getWidth(), frameHeight = strip.getHeight() / 101;
    // Frame 70 of 0..100 shows the knob at -135 + 270 * 70 / 100 = 54 degrees clockwise from
    // upright.
    const auto knob = strip.getClippedImage ({ 0, 70 * frameHeight, frameWidth, frameHeight });
    // Keeps the frame's aspect: 160 wide gives 160 * 130 / 128 = 162.5 high.
    g.drawImage (knob, juce::Rectangle<float> (48.0f, 30.0f, 160.0f, 160.0f * (float)frameHeight / (float)frameWidth));

    g.setColour (ink);
    g.setFont (juce::Font ("DejaVu Sans", 36.0f, juce::Font::bold));
    g.drawText ("TR8140", juce::Rectangle<int> (0, 188, size, 44), juce::Justification::centred, false);
    return icon;
}
} // namespace Art
