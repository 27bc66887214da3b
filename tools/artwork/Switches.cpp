/*
 * Draws two switch film strips: a four-frame footswitch and a three-position toggle. Both stack a
 * hex nut from a hexagon distance field, a threaded bushing of concentric ridges and a chrome part
 * on top, each a renderLayer pass over a shadow from castDiscShadow; since layers composite in
 * order, nut, bushing and top part must be drawn in that sequence. Every frame is drawn into its
 * own image and the frames are joined by stackFrames.
 */
#include "tools/artwork/Controls.h"
#include "tools/artwork/Elements.h"

namespace Art
{
namespace
{
// Flat-sided hexagon: distance to its edge (negative inside) and the normal of the nearest side.
float hexDistance (float dx, float dy, float apothem, Vec3* sideNormal)
{
    // Starts far below any real distance so the first side always replaces it.
    float best = -1.0e9f;
    for (int k = 0; k < 3; ++k)
    {
        // The axes at 30, 90 and 150 degrees each cover a pair of opposite sides, and the largest
        // |d| - apothem is the distance to the hexagon; a point 25 units below the centre with an
        // apothem of 20.5 gets 4.5 from the 90-degree axis, outside.
        const auto a = pi / 6.0f + (float)k * pi / 3.0f;
        const auto nx = std::cos (a), ny = std::sin (a);
        const auto d = dx * nx + dy * ny;
        const auto distance = std::abs (d) - apothem;
        if (distance > best)
        {
            best = distance;
            if (sideNormal != nullptr)
                *sideNormal = { d < 0.0f ? -nx : nx, d < 0.0f ? -ny : ny, 0.0f };
        }
    }
    return best;
}

Sample nutPixel (float dx, float dy, float apothem)
{
    Vec3 side;
    const auto d = hexDistance (dx, dy, apothem, &side);
    if (d > 0.0f)
        return {};
    const auto bevel = 2.4f;
    // The normal leans towards the nearest side by up to 0.85 at the edge, flattening out 2.4
    // units in.
    const auto tilt = -d < bevel ? 0.85f * (1.0f - (-d) / bevel) : 0.0f;
    // Noise stretched along y gives fine brushed lines.
    const auto brushed = 0.93f + 0.07f * valueNoise (dx * 0.15f, dy * 2.5f, 21u);
    return { shade ({ side.x * tilt, side.y * tilt, 1.0f }, Palette::nickel * brushed, 0.5f, 20.0f, 0.35f), 1.0f };
}

Sample threadedBushing (float r, float dx, float dy, float radius)
{
    if (r > radius)
        return {};
    // sin(r * 3.4) makes rings repeating about every 1.85 units of radius, and 0.3 * r / radius
    // tilts the whole bushing into a low cone.
    const auto thread = std::sin (r * 3.4f);
    const auto slope = 0.35f * thread + 0.3f * r / radius;
    // r is floored at 0.01 so the centre point does not divide by zero.
    return { shade ({ dx / std::max (r, 0.01f) * slope, dy / std::max (r, 0.01f) * slope, 1.0f }, Palette::nickel * 0.85f, 0.5f, 24.0f),
             1.0f };
}

juce::Image footswitchFrame (bool on, bool pressed)
{
    // Each frame is 90 x 99 units; the lamp sits above y 24 and every other layer is confined to
    // the area below it.
    auto strip = blankImage (90, 99);
    const auto top = 0.0f;
    drawLamp (strip, 45.0f, top + 13.0f, 5.0f, on);

    const auto cx = 45.0f, cy = top + 62.0f;
    // The nut's shadow goes in before the nut so the nut covers its middle.
    castDiscShadow (strip, cx, cy, 22.0f, 3.0f, 0.55f);
    const juce::Rectangle<int> area (0, 24, 90, 75);
    renderLayer (strip, area, [=] (float x, float y) { return nutPixel (x - cx, y - cy, 20.5f); });
    renderLayer (strip, area,
                 [=] (float x, float y)
                 {
                     const auto dx = x - cx, dy = y - cy;
                     return threadedBushing (std::hypot (dx, dy), dx, dy, 14.5f);
                 });

    // The plunger: a polished dome that sinks and darkens while it is held down.
    const auto plungerRadius = pressed ? 10.6f : 11.5f;
    // Pressing shrinks the plunger from 11.5 to 10.6 units, flattens its dome from 0.8 to 0.45,
    // lowers its shadow height from 2.5 to 0.8 and dims its chrome to 0.8, so it reads as sunk.
    const auto dome = pressed ? 0.45f : 0.8f;
    castDiscShadow (strip, cx, cy, plungerRadius, pressed ? 0.8f : 2.5f, 0.6f);
    renderLayer (strip, area,
                 [=] (float x, float y)
                 {
                     const auto dx = x - cx, dy = y - cy;
                     const auto r = std::hypot (dx, dy);
                     if (r > plungerRadius)
                         return Sample {};
                     const auto q = r / plungerRadius;
                     // The sideways tilt grows with distance from the centre and with q, reaching
                     // 1.4 times dome at the rim.
                     const Vec3 normal { dx / plungerRadius * dome * (0.4f + q), dy / plungerRadius * dome * (0.4f + q), 1.0f };
                     auto colour = shade (normal, Palette::chrome * (pressed ? 0.8f : 1.0f), 1.0f, 48.0f, 0.28f);
                     // A soft reflection of the dark room at the bottom right of the dome.
                     colour = colour * (1.0f - 0.3f * smoothstep (0.2f, 1.0f, (dx + dy) / plungerRadius * 0.7f));
                     // Darkens the last 1.2 units of the rim by up to 40 percent.
                     colour = colour * (1.0f - 0.4f * smoothstep (plungerRadius - 1.2f, plungerRadius, r));
                     return Sample { colour, 1.0f };
                 });
    return strip;
}

// A bat lever leaning towards (tipX, tipY), seen from above; a lever in the centre points at the viewer.
void drawLever (juce::Image& strip, juce::Rectangle<int> area, float cx, float cy, float tipY)
{
    // How far the tip sits above or below the pivot; under half a unit the lever counts as
    // centred.
    const auto length = std::abs (tipY - cy);
    if (length < 0.5f)
    {
        // A centred lever is a chrome ball of radius 5.2 seen end-on with a tall shadow (height
        // 9), and the function returns before the leaning-lever code.
        castDiscShadow (strip, cx, cy, 5.2f, 9.0f, 0.5f);
        renderLayer (strip, area,
                     [=] (float x, float y)
                     {
                         const auto dx = x - cx, dy = y - cy;
                         const auto r = std::hypot (dx, dy);
                         if (r > 5.2f)
                             return Sample {};
                         return Sample { shade ({ dx / 5.2f * 0.9f, dy / 5.2f * 0.9f, 1.0f }, Palette::chrome, 1.0f, 50.0f, 0.3f), 1.0f };
                     });
        return;
    }

    // -1 when the tip lies above the pivot.
    const auto direction = tipY < cy ? -1.0f : 1.0f;
    // The lever's shadow falls to the lower right of its body.
    renderLayer (
        strip, area,
        [=] (float x, float y)
        {
            // Sampling at (x - 4, y - 5) places the shadow 4 units right and 5 down of the lever.
            const auto sx = x - 4.0f, sy = y - 5.0f;
            // t is 0 at the pivot and 1 at the tip, widening the shadow's body from 3 to 4.2
            // units.
            const auto t = clamp01 ((sy - cy) * direction / length);
            const auto halfWidth = 3.0f + 1.2f * t;
            const auto across = std::abs (sx - cx);
            const auto inBody = across < halfWidth && (sy - cy) * direction > -2.0f && (sy - cy) * direction < length;
            const auto ball = softDisc (sx, sy, cx, tipY, 4.6f, 1.5f);
            // The shadow is the larger of the body and the tip ball's soft disc, at 45 percent
            // opacity; it is rendered with 2 x 2 samples per pixel.
            return Sample { {}, 0.45f * std::max (inBody ? 1.0f - smoothstep (halfWidth - 1.5f, halfWidth + 1.0f, across) : 0.0f, ball) };
        },
        2);

    renderLayer (strip, area,
                 [=] (float x, float y)
                 {
                     const auto along = (y - cy) * direction;
                     const auto ball = std::hypot (x - cx, y - tipY);
                     // The tip ball is tested first so it covers the shaft; the +0.2 on z keeps
                     // its rim from facing fully sideways.
                     if (ball < 4.6f)
                     {
                         const auto q = ball / 4.6f;
                         return Sample { shade ({ (x - cx) / 4.6f, (y - tipY) / 4.6f, std::sqrt (std::max (0.0f, 1.0f - q * q)) + 0.2f },
                                                Palette::chrome, 1.0f, 50.0f, 0.3f),
                                         1.0f };
                     }
                     // Beyond the span from pivot to tip only the ball can be hit.
                     if (along < 0.0f || along > length)
                         return Sample {};
                     const auto t = along / length;
                     // The shaft widens from 2.6 to 3.8 units towards the tip.
                     const auto halfWidth = 2.6f + 1.2f * t;
                     const auto u = (x - cx) / halfWidth;
                     if (std::abs (u) > 1.0f)
                         return Sample {};
                     // A cylinder across its width, tilted up towards the tip.
                     const Vec3 normal { u, direction * 0.35f, std::sqrt (std::max (0.0f, 1.0f - u * u)) };
                     return Sample { shade (normal, Palette::chrome, 1.0f, 44.0f, 0.3f), 1.0f };
                 });
}
} // namespace

juce::Image footswitchStrip()
{
    // Frame order: off, off pressed, on, on pressed.
    return stackFrames (
        { footswitchFrame (false, false), footswitchFrame (false, true), footswitchFrame (true, false), footswitchFrame (true, true) });
}

juce::Image typeSwitchStrip()
{
    std::vector<juce::Image> frames;
    // The tip offsets put the lever up, centred, then down, in the same 19-unit steps as the type
    // marks on the pedal background.
    for (const auto tipOffset : { -19.0f, 0.0f, 19.0f })
    {
        auto strip = blankImage (64, 90);
        const auto cx = 32.0f, cy = 31.0f;
        // The whole frame is the render area for every layer of this switch.
        const auto area = unitBounds (strip);
        castDiscShadow (strip, cx, cy, 13.5f, 2.5f, 0.55f);
        renderLayer (strip, area, [=] (float x, float y) { return nutPixel (x - cx, y - cy, 11.5f); });
        renderLayer (strip, area,
                     [=] (float x, float y)
                     {
                         const auto dx = x - cx, dy = y - cy;
                         return threadedBushing (std::hypot (dx, dy), dx, dy, 7.0f);
                     });
        drawLever (strip, area, cx, cy, cy + tipOffset);
        frames.push_back (strip);
    }
    return stackFrames (frames);
}
} // namespace Art
