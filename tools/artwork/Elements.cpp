/*
 * Shared drawing helpers: text with an offset shadow, disc shadows, screws, lamps and rubber keys.
 * Most shapes come from renderLayer callbacks that return a Sample (colour and alpha) per point,
 * with colour from shade and a surface normal. fieldSlope turns a distance field into a direction
 * that bevels tilt along. Each shadow is drawn before its object so that it lies underneath.
 */
#include "tools/artwork/Elements.h"

namespace Art
{
juce::Font font (const juce::String& family, float height, bool bold, bool italic, float kerning)
{
    // Bold and italic flags are combined with bitwise OR; plain adds nothing.
    const auto style = (bold ? juce::Font::bold : juce::Font::plain) | (italic ? juce::Font::italic : juce::Font::plain);
    return juce::Font (family, height, style).withExtraKerningFactor (kerning);
}

void printText (juce::Image& image, const juce::String& text, juce::Rectangle<float> area, const juce::Font& textFont, Rgb ink,
                juce::Justification justification, float shadowAlpha)
{
    juce::Graphics g (image);
    drawInUnits (g);
    g.setFont (textFont);
    // The shadow copy goes down first, offset (0.6, 0.8), and the ink is drawn over it.
    if (shadowAlpha > 0.0f)
    {
        g.setColour (juce::Colours::black.withAlpha (shadowAlpha));
        g.drawText (text, area.translated (0.6f, 0.8f), justification, false);
    }
    g.setColour (toColour (ink));
    g.drawText (text, area, justification, false);
}

void castDiscShadow (juce::Image& image, float cx, float cy, float radius, float height, float strength)
{
    const auto l = lightDirection();
    // The shadow centre moves against the light's x and y in proportion to height / z, so taller
    // objects throw it further.
    const auto sx = cx - l.x / l.z * height;
    const auto sy = cy - l.y / l.z * height;
    // Softness also grows with height. For example, a height of 2.5 gives 2.125.
    const auto softness = 1.0f + height * 0.45f;
    // reach covers the radius, the blur and a 2-pixel margin, so the render area holds the whole
    // soft edge.
    const auto reach = (int)std::ceil (radius + softness + 2.0f);
    const juce::Rectangle<int> area ((int)sx - reach, (int)sy - reach, reach * 2 + 1, reach * 2 + 1);
    renderLayer (
        image, area,
        [=] (float x, float y) {
            return Sample { {}, strength * softDisc (x, y, sx, sy, radius, softness) };
        },
        2);
}

void drawScrew (juce::Image& image, float cx, float cy, float radius, float slotAngle)
{
    castDiscShadow (image, cx, cy, radius, 1.6f, 0.5f);
    const auto ca = std::cos (slotAngle), sa = std::sin (slotAngle);
    const juce::Rectangle<int> area ((int)(cx - radius) - 1, (int)(cy - radius) - 1, (int)(radius * 2) + 3, (int)(radius * 2) + 3);

    renderLayer (image, area,
                 [=] (float x, float y)
                 {
                     const auto dx = x - cx, dy = y - cy;
                     const auto r = std::hypot (dx, dy);
                     if (r > radius)
                         return Sample {};
                     // u and v rotate the pixel into the slot's frame, and the two tests together
                     // form a cross of two slots at right angles.
                     const auto u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
                     const auto slotHalfWidth = radius * 0.13f, slotHalfLength = radius * 0.68f;
                     const auto inSlot = (std::abs (v) < slotHalfWidth && std::abs (u) < slotHalfLength)
                         || (std::abs (u) < slotHalfWidth && std::abs (v) < slotHalfLength);
                     Vec3 normal { dx / radius * 0.55f, dy / radius * 0.55f, 1.0f };
                     if (inSlot)
                         normal = { -dx / radius * 0.8f, -dy / radius * 0.8f, 1.0f };
                     auto colour = shade (normal, Palette::nickel, 0.55f, 28.0f);
                     if (inSlot)
                         colour = colour * 0.35f;
                     // Hashing the ring index int(r·3) varies brightness by ring, giving
                     // concentric texture.
                     colour = colour * (0.92f + 0.08f * hash ((int)(r * 3.0f), 7, 11u));
                     // The outermost 0.9 px darkens by up to 45%.
                     const auto edge = smoothstep (radius - 0.9f, radius, r);
                     return Sample { colour * (1.0f - 0.45f * edge), 1.0f };
                 });
}

void drawLamp (juce::Image& image, float cx, float cy, float lensRadius, bool lit)
{
    const auto bezelRadius = lensRadius + 2.6f;
    castDiscShadow (image, cx, cy, bezelRadius, 1.8f, 0.5f);
    const auto reach = (int)std::ceil (bezelRadius) + 2;
    const juce::Rectangle<int> area ((int)cx - reach, (int)cy - reach, reach * 2 + 1, reach * 2 + 1);

    renderLayer (image, area,
                 [=] (float x, float y)
                 {
                     const auto dx = x - cx, dy = y - cy;
                     const auto r = std::hypot (dx, dy);
                     if (r > bezelRadius)
                         return Sample {};
                     if (r > lensRadius)
                     {
                         // t runs from 0 at the lens edge to 1 at the bezel edge. The slope goes
                         // from −0.72 to +0.88 and crosses zero at t = 0.45, which makes a rounded
                         // chrome ring.
                         const auto t = (r - lensRadius) / (bezelRadius - lensRadius);
                         const auto slope = (t - 0.45f) * 1.6f;
                         return Sample { shade ({ dx / r * slope, dy / r * slope, 1.0f }, Palette::chrome, 0.8f, 40.0f, 0.25f), 1.0f };
                     }
                     const auto q = r / lensRadius;
                     const Vec3 normal { dx / lensRadius * 0.7f, dy / lensRadius * 0.7f, 1.0f };
                     if (!lit)
                     {
                         // The unlit lens is dark red, darker toward its edge.
                         const auto body = Rgb { 0.30f, 0.03f, 0.03f }.mix ({ 0.12f, 0.01f, 0.01f }, q);
                         return Sample { shade (normal, body, 0.9f, 60.0f, 0.6f), 1.0f };
                     }
                     const auto hot = Rgb { 1.0f, 0.86f, 0.78f }.mix ({ 1.0f, 0.16f, 0.08f }, smoothstep (0.0f, 0.65f, q));
                     const auto rim = hot.mix ({ 0.75f, 0.05f, 0.03f }, smoothstep (0.6f, 1.0f, q));
                     // The lit lens is white-hot at the centre and turns red, then deep red,
                     // toward the rim. shade gets a black body here, so it only adds a highlight.
                     return Sample { rim + shade (normal, {}, 0.6f, 60.0f, 0.0f), 1.0f };
                 });

    if (!lit)
        return;

    // The glow reaches three lens radii and falls off as (1 − r/R)^2.2. It is drawn as its own
    // layer only when the lamp is lit.
    const auto glowRadius = lensRadius * 3.0f;
    const auto glowReach = (int)std::ceil (glowRadius) + 1;
    renderLayer (
        image, { (int)cx - glowReach, (int)cy - glowReach, glowReach * 2 + 1, glowReach * 2 + 1 },
        [=] (float x, float y)
        {
            const auto r = std::hypot (x - cx, y - cy);
            const auto glow = std::pow (clamp01 (1.0f - r / glowRadius), 2.2f);
            return Sample { { 1.0f, 0.22f, 0.12f }, 0.75f * glow };
        },
        2);
}

Vec3 fieldSlope (const std::function<float (float, float)>& field, float x, float y)
{
    // Uses central differences with a step of 0.35 px. It returns the unit direction of increasing
    // distance, or zero where the field is flat.
    const auto e = 0.35f;
    const auto gx = field (x + e, y) - field (x - e, y);
    const auto gy = field (x, y + e) - field (x, y - e);
    const auto length = std::hypot (gx, gy);
    return length > 0.0f ? Vec3 { gx / length, gy / length, 0.0f } : Vec3 { 0.0f, 0.0f, 0.0f };
}

void drawRubberButton (juce::Image& image, juce::Rectangle<float> bounds, float cornerRadius, bool pressed)
{
    const auto field = [=] (float x, float y) { return roundedRectDistance (x, y, bounds, cornerRadius); };
    const auto bevel = 2.6f;

    renderLayer (image, bounds.expanded (3.0f).getSmallestIntegerContainer(),
                 [=] (float x, float y)
                 {
                     const auto d = field (x, y);
                     // Nothing is drawn more than 2.5 px outside the key, and the gap's alpha
                     // falls from 0.7 at the edge to 0 there.
                     if (d > 2.5f)
                         return Sample {};
                     if (d > 0.0f)
                     {
                         // Dark gap around the key, deeper on the side away from the light.
                         return Sample { { 0.0f, 0.0f, 0.0f }, 0.7f * (1.0f - d / 2.5f) };
                     }
                     const auto depth = -d;
                     Vec3 normal { 0.0f, 0.0f, 1.0f };
                     if (depth < bevel)
                     {
                         const auto slope = fieldSlope (field, x, y);
                         // Pressing flips the tilt's sign to −0.5, so the bevel reads as sunken.
                         // For example, at a depth of 1.3 the unpressed tilt is 0.45.
                         const auto tilt = (pressed ? -0.5f : 0.9f) * (1.0f - depth / bevel);
                         normal = { slope.x * tilt, slope.y * tilt, 1.0f };
                     }
                     const auto grain = 0.9f + 0.2f * hash ((int)(x * 2.0f), (int)(y * 2.0f), 5u);
                     const auto body = Rgb { 0.11f, 0.11f, 0.115f } * grain * (pressed ? 0.7f : 1.0f);
                     // The key's colour is up to 1.35 times brighter at the top edge, fading to 1
                     // at the bottom. A pressed key keeps only 30% of that extra brightness.
                     const auto top = 1.0f + 0.35f * (1.0f - smoothstep (bounds.getY(), bounds.getBottom(), y)) * (pressed ? 0.3f : 1.0f);
                     return Sample { shade (normal, body * top, pressed ? 0.08f : 0.25f, 16.0f, 0.55f), 1.0f };
                 });
}
} // namespace Art
