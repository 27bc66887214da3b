/*
 * Renders the rotary knob as a film strip of 101 frames, each 64 x 65 units, stacked top to bottom
 * with the pointer swept from -135 to +135 degrees. knobPixel is a per-point shader for one knob:
 * a knurled skirt with a polished nickel ring at its inner edge, a gently domed cap and a cream
 * pointer bar, all lit through shade. knobStrip casts a disc shadow into each blank frame, renders
 * the shader over it and stacks the frames.
 */
#include "tools/artwork/Controls.h"
#include "tools/artwork/Elements.h"

namespace Art
{
namespace
{
constexpr int frameWidth = 64, frameHeight = 65, frames = 101;
constexpr float skirtRadius = 24.5f, capRadius = 16.0f, ridges = 36.0f;

// Rotation 0 puts the pointer straight up, since its direction is (sin, -cos) with y growing
// downwards.
Sample knobPixel (float x, float y, float cx, float cy, float rotation)
{
    const auto dx = x - cx, dy = y - cy;
    const auto r = std::hypot (dx, dy);
    if (r > skirtRadius)
        return {};

    // At the exact centre the radial direction is set to zero instead of dividing by zero.
    const Vec3 radial { r > 0.0f ? dx / r : 0.0f, r > 0.0f ? dy / r : 0.0f, 0.0f };
    const Vec3 tangent { -radial.y, radial.x, 0.0f };
    const Vec3 pointer { std::sin (rotation), -std::cos (rotation), 0.0f };
    const auto along = dx * pointer.x + dy * pointer.y;
    const auto across = std::abs (dx * pointer.y - dy * pointer.x);
    // along is the distance along the pointer and across the distance beside it, so the bar runs
    // from 2.5 units out to 1.2 short of the rim and is 2.5 units wide.
    const auto onPointer = along > 2.5f && along < skirtRadius - 1.2f && across < 1.25f;

    Vec3 normal;
    Rgb albedo = Palette::anodised;
    float specular = 0.45f, shininess = 22.0f;

    if (r > capRadius)
    {
        // t runs from 0 at the cap edge (r 16) to 1 at the rim (r 24.5); below 0.16, under about r
        // 17.4, is a steep nickel ring.
        const auto t = (r - capRadius) / (skirtRadius - capRadius);
        const auto outward = t < 0.16f ? 0.95f : 0.3f + 0.6f * std::pow (t, 1.6f);
        // Knurling turns with the knob; the light stays where it is.
        const auto phase = std::fmod ((std::atan2 (dy, dx) - rotation) * ridges / (2.0f * pi) + 1000.0f, 1.0f);
        // The phase adds 1000 before fmod so negative angles still land in [0, 1); the two halves
        // of each of the 36 ridges tilt the normal opposite ways along the tangent, faded in over
        // t 0.12 to 0.24 and out over 0.9 to 1.
        const auto facet = (phase < 0.5f ? 1.0f : -1.0f) * 0.55f * smoothstep (0.12f, 0.24f, t) * (1.0f - smoothstep (0.9f, 1.0f, t));
        // z is floored at sqrt(0.05) so the normal never lies flat, even where outward reaches
        // 0.95.
        normal = { radial.x * outward + tangent.x * facet, radial.y * outward + tangent.y * facet,
                   std::sqrt (std::max (0.05f, 1.0f - outward * outward)) };
        if (t < 0.16f)
        {
            albedo = Palette::nickel * 0.8f;
            specular = 0.7f;
            shininess = 30.0f;
        }
    }
    else
    {
        const auto q = r / capRadius;
        // The cap's sideways tilt grows from 0 at the centre to 0.32 at its edge.
        normal = { radial.x * q * 0.32f, radial.y * q * 0.32f, 1.0f };
        shininess = 40.0f;
        specular = 0.55f;
    }

    if (onPointer)
    {
        albedo = { 0.93f, 0.91f, 0.84f };
        specular *= 0.5f;
    }

    auto colour = shade (normal, albedo, specular, shininess, 0.4f);
    if (r > capRadius)
        colour = colour * (1.0f - 0.35f * smoothstep (skirtRadius - 1.5f, skirtRadius, r));
    return { colour, 1.0f };
}
} // namespace

juce::Image knobStrip()
{
    std::vector<juce::Image> images;
    for (int i = 0; i < frames; ++i)
    {
        auto frame = blankImage (frameWidth, frameHeight);
        const auto cx = frameWidth * 0.5f, cy = 31.5f;
        // Frame i maps linearly to -135 + 2.7 * i degrees, so frame 50 is upright and frame 100 is
        // +135.
        const auto rotation = (-135.0f + 270.0f * (float)i / (float)(frames - 1)) * pi / 180.0f;
        // The shadow goes in first so the knob layer composites over it.
        castDiscShadow (frame, cx, cy, skirtRadius, 4.0f, 0.6f);
        renderLayer (frame, unitBounds (frame), [=] (float x, float y) { return knobPixel (x, y, cx, cy, rotation); });
        images.push_back (frame);
    }
    return stackFrames (images);
}
} // namespace Art
