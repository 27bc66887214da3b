/*
 * Draws the pedal's face and the about panel in a 325 x 454 unit space. Each picture is built by
 * compositing layers in order: a shaded metallic-paint enclosure from paintPixel, then for the
 * pedal a plate shadow, a brushed black plate, the glowing display window, screws, tick scales
 * around the knob positions, silkscreen captions and a badge outline; the about panel puts centred
 * text over the same paint in dark grey. Per-point shaders go through renderLayer and flat marks
 * through a Graphics set to draw in units, so both share coordinates at either pixel scale. Later
 * layers cover earlier ones, so call order is stacking order.
 */
#include "tools/artwork/Elements.h"
#include "tools/artwork/Panels.h"

namespace Art
{
namespace
{
// Sizes in drawing units; the images are these times the current pixel scale.
constexpr int width = 325, height = 454;
const juce::Rectangle<float> enclosure (0.0f, 0.0f, (float)width, (float)height);
const juce::Rectangle<float> plate (3.0f, 2.0f, 319.0f, 59.0f);
const juce::Rectangle<float> display (67.0f, 3.0f, 192.0f, 26.0f);

// Metallic flake paint on a die-cast box with rounded edges.
Sample paintPixel (float x, float y, Rgb base)
{
    // Signed distance to the enclosure with 18-unit corners; the lambda is also handed to
    // fieldSlope to find the edge direction.
    const auto field = [] (float px, float py) { return roundedRectDistance (px, py, enclosure, 18.0f); };
    const auto d = field (x, y);
    if (d > 0.0f)
        return {};
    const auto depth = -d, bevel = 9.0f;
    Vec3 normal { 0.0f, 0.0f, 1.0f };
    if (depth < bevel)
    {
        const auto slope = fieldSlope (field, x, y);
        // Tilt is 1.3 at the edge and falls to 0 nine units in; at 4.5 units in it is 1.3 *
        // 0.5^1.4, about 0.49.
        const auto tilt = 1.3f * std::pow (1.0f - depth / bevel, 1.4f);
        normal = { slope.x * tilt, slope.y * tilt, 1.0f };
    }
    // Orange peel: a faint ripple of the surface that shows in the highlight.
    normal.x += 0.05f * (valueNoise (x * 0.45f, y * 0.45f, 3u) - 0.5f);
    // Seeds 3 and 4 give the x and y ripples unrelated patterns, each within 0.025 either side of
    // zero.
    normal.y += 0.05f * (valueNoise (x * 0.45f, y * 0.45f, 4u) - 0.5f);

    // Brightness wanders between 0.94 and 1.06 over patches about 55 units across.
    const auto cloud = 0.94f + 0.12f * fractalNoise (x / 55.0f, y / 55.0f, 9u, 4);
    // The flake value changes once per whole unit, so the grain is the same size at both pixel
    // scales; it scales brightness by 0.95 to 1.05.
    const auto flake = hash ((int)x, (int)y, 17u);
    auto albedo = base * cloud * (0.95f + 0.1f * flake);
    auto colour = shade (normal, albedo, 0.16f, 10.0f, 0.5f);
    // Roughly the brightest 0.7 percent of flake cells get a small added sparkle.
    if (flake > 0.993f)
        colour = colour + Rgb { 0.05f, 0.055f, 0.055f };
    // A broad gradient from 1.06 at the top left to 0.92 at the bottom right, weighting y more
    // than x.
    const auto falloff = 1.06f - 0.14f * (x / (float)width * 0.4f + y / (float)height * 0.6f);
    return { colour * falloff, 1.0f };
}

Sample platePixel (float x, float y)
{
    const auto field = [] (float px, float py) { return roundedRectDistance (px, py, plate, 7.0f); };
    const auto d = field (x, y);
    if (d > 0.0f)
        return {};
    Vec3 normal { 0.0f, 0.0f, 1.0f };
    // Only the 2-unit rim of the plate is bevelled; its face stays flat.
    if (-d < 2.0f)
    {
        const auto slope = fieldSlope (field, x, y);
        normal = { slope.x * 0.9f, slope.y * 0.9f, 1.0f };
    }
    // Noise scaled by 0.03 along x and 4 along y makes streaks that run horizontally.
    const auto brushed = 0.8f + 0.4f * valueNoise (x * 0.03f, y * 4.0f, 29u);
    return { shade (normal, Palette::anodised * brushed, 0.22f, 14.0f, 0.55f), 1.0f };
}

Sample displayPixel (float x, float y)
{
    // Points up to 1 unit outside the window form a near-black frame at alpha 0.9.
    if (!display.expanded (1.0f).contains (x, y))
        return {};
    if (!display.contains (x, y))
        return { { 0.0f, 0.0f, 0.0f }, 0.9f };
    const auto fromTop = y - display.getY(), fromLeft = x - display.getX();
    const auto glow = Rgb { 0.96f, 0.86f, 0.58f }.mix ({ 0.84f, 0.70f, 0.40f }, (y - display.getY()) / display.getHeight());
    // Darkens near the top and left edges as if the glass sat below the plate, fading over about
    // 2.2 units; at the top-left corner the factor is 1 - 0.5 - 0.35 = 0.15.
    const auto inset = 1.0f - 0.5f * std::exp (-fromTop / 2.2f) - 0.35f * std::exp (-fromLeft / 2.2f);
    // A faint diagonal band of reflected light, brightest where fromTop equals 0.12 times the
    // distance from the left edge minus 6, fading to nothing 6 units either side.
    const auto glass = 0.05f * smoothstep (0.0f, 1.0f, 1.0f - std::abs ((x - display.getX()) * 0.12f - fromTop - 6.0f) / 6.0f);
    return { glow * inset + Rgb { glass, glass, glass }, 1.0f };
}

void knobScale (juce::Image& image, float cx, float cy)
{
    juce::Graphics g (image);
    drawInUnits (g);
    for (int i = 0; i <= 10; ++i)
    {
        // Eleven ticks at 27-degree steps span -135 to +135, the same sweep as the knob strip,
        // measured clockwise from straight up.
        const auto angle = (-135.0f + 27.0f * (float)i) * pi / 180.0f;
        // Ticks 0, 5 and 10 reach 4 units out instead of 2.5 and are drawn thicker.
        const auto major = i == 0 || i == 5 || i == 10;
        const auto inner = 27.5f, outer = major ? 31.5f : 30.0f;
        const juce::Line<float> tick (cx + inner * std::sin (angle), cy - inner * std::cos (angle), cx + outer * std::sin (angle),
                                      cy - outer * std::cos (angle));
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        // A dark copy offset by (0.6, 0.8) goes down first as the ink's shadow under the top-left
        // light.
        g.drawLine (tick.getStartX() + 0.6f, tick.getStartY() + 0.8f, tick.getEndX() + 0.6f, tick.getEndY() + 0.8f, major ? 1.8f : 1.2f);
        g.setColour (toColour (Palette::ink));
        g.drawLine (tick, major ? 1.8f : 1.2f);
    }
}

void caption (juce::Image& image, const juce::String& text, juce::Rectangle<float> area, float size = 10.5f,
              juce::Justification justification = juce::Justification::centred)
{
    printText (image, text, area, font ("DejaVu Sans", size, true, false, 0.16f), Palette::ink, justification);
}

// Draws text squeezed horizontally so that it fits the given width.
void fittedCaption (juce::Image& image, const juce::String& text, juce::Rectangle<float> area, float size)
{
    auto f = font ("DejaVu Sans", size, true, false, 0.04f);
    const auto natural = f.getStringWidthFloat (text);
    // Only text wider than the box is squeezed; shorter text keeps its natural width.
    if (natural > area.getWidth())
        f.setHorizontalScale (area.getWidth() / natural);
    printText (image, text, area.withWidth (area.getWidth() + 2.0f), f, Palette::ink, juce::Justification::centredLeft);
}
} // namespace

juce::Image pedalBackground()
{
    auto image = blankImage (width, height);
    const Rgb paint { 0.07f, 0.24f, 0.26f };
    // The paint is supersampled 3 x 3 per pixel.
    renderLayer (
        image, unitBounds (image), [=] (float x, float y) { return paintPixel (x, y, paint); }, 3);

    // The top plate stands a little proud of the paint.
    renderLayer (image, unitBounds (image).withHeight (70),
                 [] (float x, float y)
                 {
                     // Sampling the distance at (x - 1.2, y - 1.6) shifts the plate outline 1.2
                     // right and 1.6 down, so this alpha-only black layer is its shadow; it is
                     // limited to the top 70 units.
                     const auto d = roundedRectDistance (x - 1.2f, y - 1.6f, plate, 7.0f);
                     return Sample { {}, 0.5f * (1.0f - smoothstep (-1.0f, 2.5f, d)) };
                 });
    // Drawn after its shadow, so only the offset edge of the shadow stays visible.
    renderLayer (image, plate.getSmallestIntegerContainer(), platePixel, 3);
    // Expanded by 2 units so the 1-unit frame from displayPixel falls inside the rendered area.
    renderLayer (image, display.expanded (2.0f).getSmallestIntegerContainer(), displayPixel, 3);

    drawScrew (image, 13.0f, 46.0f, 4.2f, 0.4f);
    drawScrew (image, 312.0f, 46.0f, 4.2f, 1.1f);
    drawScrew (image, 13.0f, 441.0f, 4.6f, 0.9f);
    drawScrew (image, 312.0f, 441.0f, 4.6f, 0.2f);

    knobScale (image, 67.0f, 167.5f);
    knobScale (image, 163.0f, 187.5f);
    knobScale (image, 258.0f, 208.5f);
    // Each caption box is centred on its knob's x: 27 + 40 = 67, 113 + 50 = 163, 218 + 40 = 258.
    caption (image, "COMP", { 27.0f, 120.0f, 80.0f, 13.0f });
    caption (image, "RELEASE", { 113.0f, 140.0f, 100.0f, 13.0f });
    caption (image, "LEVEL", { 218.0f, 161.0f, 80.0f, 13.0f });
    caption (image, "LINK", { 212.0f, 67.0f, 46.0f, 13.0f }, 10.5f, juce::Justification::centredRight);

    // Type captions beside the switch, each level with its lever position.
    fittedCaption (image, "VCA", { 88.0f, 304.0f, 39.0f, 10.0f }, 11.0f);
    // The box width limits the squeeze for each word.
    fittedCaption (image, "FET", { 88.0f, 323.0f, 18.0f, 10.0f }, 11.0f);
    fittedCaption (image, "OPTO", { 88.0f, 342.0f, 49.0f, 10.0f }, 11.0f);
    {
        juce::Graphics g (image);
        drawInUnits (g);
        g.setColour (toColour (Palette::ink));
        // The marks at 309, 328 and 347 sit at the vertical centres of the three type captions
        // (304 + 5, 323 + 5, 342 + 5), 19 units apart.
        for (const auto y : { 309.0f, 328.0f, 347.0f })
            g.fillRect (juce::Rectangle<float> (80.5f, y - 0.6f, 4.5f, 1.2f));
    }
    caption (image, "TYPE", { 18.0f, 283.0f, 64.0f, 11.0f }, 9.0f);

    printText (image, "Vantrel", { 18.0f, 226.0f, 170.0f, 46.0f }, font ("DejaVu Serif", 40.0f, true, true), Palette::ink,
               juce::Justification::centredLeft, 0.5f);
    printText (image, "TR8140", { 176.0f, 246.0f, 100.0f, 24.0f }, font ("DejaVu Sans", 19.0f, true, false, 0.12f), Palette::ink,
               juce::Justification::centredLeft, 0.5f);
    caption (image, "COMPRESSOR", { 176.0f, 270.0f, 97.0f, 10.0f }, 7.5f, juce::Justification::centredLeft);

    // The maker's badge, where a click opens the about panel.
    {
        // The outline is drawn twice, a dark copy offset by (0.6, 0.8) first and then in ink.
        const juce::Rectangle<float> badge (20.0f, 389.0f, 99.0f, 38.0f);
        juce::Graphics g (image);
        drawInUnits (g);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawRoundedRectangle (badge.translated (0.6f, 0.8f), 9.0f, 1.4f);
        g.setColour (toColour (Palette::ink));
        g.drawRoundedRectangle (badge, 9.0f, 1.4f);
    }
    // The name is centred in a box 2 units shorter than the badge, which lifts it slightly.
    printText (image, "Movira", { 20.0f, 389.0f, 99.0f, 36.0f }, font ("DejaVu Serif", 22.0f, true, true), Palette::ink,
               juce::Justification::centred, 0.5f);
    return image;
}

juce::Image aboutPanel()
{
    // The enclosure paint is reused in a neutral near-black.
    auto image = blankImage (width, height);
    renderLayer (
        image, unitBounds (image),
        [] (float x, float y) {
            return paintPixel (x, y, { 0.06f, 0.065f, 0.07f });
        },
        3);

    const Rgb grey { 0.83f, 0.83f, 0.83f };
    printText (image, "Vantrel", { 0.0f, 28.0f, (float)width, 48.0f }, font ("DejaVu Serif", 40.0f, true, true), Palette::ink,
               juce::Justification::centred, 0.5f);
    printText (image, "TR8140  COMPRESSOR", { 0.0f, 76.0f, (float)width, 18.0f }, font ("DejaVu Sans", 12.0f, true, false, 0.2f),
               Palette::ink, juce::Justification::centred, 0.5f);
    // Right-aligned so the word ends at x 146, 4 units left of the version caption area at x 150
    // given in Panels.h; drawn with no shadow.
    printText (image, "Version", { 60.0f, 112.0f, 86.0f, 16.0f }, font ("DejaVu Sans", 12.0f, false), grey,
               juce::Justification::bottomRight, 0.0f);
    {
        juce::Graphics g (image);
        drawInUnits (g);
        g.setColour (toColour (Palette::ink).withAlpha (0.5f));
        // A one-unit ink rule at half alpha under the title block.
        g.fillRect (juce::Rectangle<float> (40.0f, 146.0f, 245.0f, 1.0f));
    }
    // The strings are UTF-8 bytes converted with fromUTF8 below; empty entries leave blank rows.
    const char* lines[] = { "Three compressor circuits",        "VCA  \xc2\xb7  FET  \xc2\xb7  Opto",  "",
                            "Twelve programs with A/B compare", "Presets in Documents/Movira/Presets", "",
                            "Designed and built by Movira" };
    auto y = 166.0f;
    for (const auto* line : lines)
    {
        printText (image, juce::String::fromUTF8 (line), { 0.0f, y, (float)width, 18.0f }, font ("DejaVu Sans", 12.5f, false), grey,
                   juce::Justification::centred, 0.0f);
        // Rows are 20 units apart, so the seventh starts at 166 + 6 * 20 = 286.
        y += 20.0f;
    }
    printText (image, "Movira", { 0.0f, 340.0f, (float)width, 40.0f }, font ("DejaVu Serif", 26.0f, true, true), Palette::ink,
               juce::Justification::centred, 0.5f);
    printText (image, "Click anywhere to close", { 0.0f, 410.0f, (float)width, 16.0f }, font ("DejaVu Sans", 10.0f, false), grey * 0.7f,
               juce::Justification::centred, 0.0f);
    return image;
}
} // namespace Art
