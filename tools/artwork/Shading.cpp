/*
 * Implements the shared shading toolkit: vector and colour helpers, one fixed light, a shade
 * function, deterministic hash noise, signed-distance helpers and the supersampling layer
 * renderer. A process-wide pixel scale ties them together: setPixelScale changes it, blankImage
 * and unitBounds size images by it, drawInUnits scales a Graphics by it, and renderLayer maps
 * pixels back to unit coordinates, so code written in units renders at either scale. The scale has
 * to stay the same from creating an image until it is finished.
 */
#include "tools/artwork/Shading.h"

namespace Art
{
Vec3 Vec3::normalised() const
{
    const auto length = std::sqrt (x * x + y * y + z * z);
    // A zero vector normalises to the default Vec3, (0, 0, 1), a surface facing the viewer.
    return length > 0.0f ? Vec3 { x / length, y / length, z / length } : Vec3 {};
}

float clamp01 (float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

float smoothstep (float edge0, float edge1, float x)
{
    // The clamp makes the result 0 before edge0 and 1 after edge1, with zero slope at both ends.
    const auto t = clamp01 ((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Vec3 lightDirection() { return Vec3 { -0.5f, -0.62f, 0.62f }.normalised(); }

// Uses the light's unnormalised x and y, which give the same angle as the normalised direction.
float lightAngle() { return std::atan2 (-0.62f, -0.5f); }

Rgb shade (Vec3 normal, Rgb albedo, float specularAmount, float shininess, float ambient)
{
    const auto n = normal.normalised();
    const auto l = lightDirection();
    // Half vector between the light and the viewer, who looks along +z.
    const auto h = Vec3 { l.x, l.y, l.z + 1.0f }.normalised();
    const auto diffuse = std::max (0.0f, n.dot (l));
    const auto highlight = specularAmount * std::pow (std::max (0.0f, n.dot (h)), shininess);
    const auto lit = albedo * (ambient + 0.85f * diffuse);
    // The highlight is added equally to every channel, so it is white and can push a channel past
    // 1; renderLayer and toColour clamp it.
    return { lit.r + highlight, lit.g + highlight, lit.b + highlight };
}

float hash (int x, int y, juce::uint32 seed)
{
    // Unsigned arithmetic wraps on overflow, so negative coordinates and large seeds mix without
    // undefined behaviour.
    auto h = (juce::uint32)x * 374761393u + (juce::uint32)y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps the low 24 bits and divides by 2^24, giving a value in [0, 1).
    return (float)(h & 0xffffffu) / 16777216.0f;
}

float valueNoise (float x, float y, juce::uint32 seed)
{
    // floor rather than a cast keeps lattice cells correct for negative coordinates.
    const auto x0 = (int)std::floor (x);
    const auto y0 = (int)std::floor (y);
    // Easing the fractions with smoothstep softens the creases that plain bilinear blending of the
    // four corner hashes would show.
    const auto fx = smoothstep (0.0f, 1.0f, x - (float)x0);
    const auto fy = smoothstep (0.0f, 1.0f, y - (float)y0);
    const auto top = hash (x0, y0, seed) * (1.0f - fx) + hash (x0 + 1, y0, seed) * fx;
    const auto bottom = hash (x0, y0 + 1, seed) * (1.0f - fx) + hash (x0 + 1, y0 + 1, seed) * fx;
    return top * (1.0f - fy) + bottom * fy;
}

float fractalNoise (float x, float y, juce::uint32 seed, int octaves)
{
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        // Each octave doubles the frequency, halves the weight and moves the seed by 101; dividing
        // by the total weight keeps the result in [0, 1). With 4 octaves the weights are 0.5,
        // 0.25, 0.125 and 0.0625.
        sum += weight * valueNoise (x, y, seed + (juce::uint32)i * 101u);
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        weight *= 0.5f;
    }
    return sum / total;
}

float softDisc (float x, float y, float cx, float cy, float radius, float softness)
{
    const auto d = std::hypot (x - cx, y - cy);
    return 1.0f - smoothstep (radius - softness, radius + softness, d);
}

float roundedRectDistance (float x, float y, juce::Rectangle<float> r, float cornerRadius)
{
    // qx and qy measure how far the point lies beyond the rectangle shrunk by the corner radius;
    // the hypot gives the outside distance and the min term the inside one.
    const auto qx = std::abs (x - r.getCentreX()) - (r.getWidth() * 0.5f - cornerRadius);
    const auto qy = std::abs (y - r.getCentreY()) - (r.getHeight() * 0.5f - cornerRadius);
    const auto outside = std::hypot (std::max (qx, 0.0f), std::max (qy, 0.0f));
    return outside + std::min (std::max (qx, qy), 0.0f) - cornerRadius;
}

namespace
{
int unitPixels = 1;
} // namespace

void setPixelScale (int scale) { unitPixels = scale; }

int pixelScale() { return unitPixels; }

// Integer division; an image from blankImage at the same scale divides evenly.
juce::Rectangle<int> unitBounds (const juce::Image& image) { return { image.getWidth() / unitPixels, image.getHeight() / unitPixels }; }

void drawInUnits (juce::Graphics& g)
{
    if (unitPixels != 1)
        g.addTransform (juce::AffineTransform::scale ((float)unitPixels));
}

void renderLayer (juce::Image& image, juce::Rectangle<int> area, const Shader& shader, int samples)
{
    // The area arrives in units, is scaled to pixels, then clipped to the image so the shader is
    // asked only for points inside it.
    area = (area * unitPixels).getIntersection (image.getBounds());
    const auto unitsPerPixel = 1.0f / (float)unitPixels;
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    const auto weight = 1.0f / (float)(samples * samples);

    for (int py = area.getY(); py < area.getBottom(); ++py)
    {
        for (int px = area.getX(); px < area.getRight(); ++px)
        {
            float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
            for (int sy = 0; sy < samples; ++sy)
            {
                for (int sx = 0; sx < samples; ++sx)
                {
                    // Subsamples sit at the centres of a samples x samples grid inside the pixel,
                    // converted to units; at scale 2 with 4 samples, pixel 10 yields x from 5.0625
                    // to 5.4375.
                    const auto s = shader (((float)px + ((float)sx + 0.5f) / (float)samples) * unitsPerPixel,
                                           ((float)py + ((float)sy + 0.5f) / (float)samples) * unitsPerPixel);
                    const auto alpha = clamp01 (s.alpha);
                    // Colours are summed weighted by alpha so transparent subsamples do not darken
                    // the average.
                    r += clamp01 (s.colour.r) * alpha;
                    g += clamp01 (s.colour.g) * alpha;
                    b += clamp01 (s.colour.b) * alpha;
                    a += alpha;
                }
            }
            // Pixels that no subsample covers are left as they are.
            if (a <= 0.0f)
                continue;
            // Dividing by a recovers the covered colour and a * weight is the coverage, so 8
            // opaque subsamples out of 16 give alpha 0.5.
            const auto colour = toColour ({ r / a, g / a, b / a }, a * weight);
            // Laid over whatever earlier layers left, so call order is stacking order.
            pixels.setPixelColour (px, py, pixels.getPixelColour (px, py).overlaidWith (colour));
        }
    }
}

juce::Colour toColour (Rgb rgb, float alpha)
{
    return juce::Colour::fromFloatRGBA (clamp01 (rgb.r), clamp01 (rgb.g), clamp01 (rgb.b), clamp01 (alpha));
}

juce::Image blankImage (int width, int height) { return juce::Image (juce::Image::ARGB, width * unitPixels, height * unitPixels, true); }

juce::Image stackFrames (const std::vector<juce::Image>& frames)
{
    // The first frame sets the size, so the list must be non-empty and its frames equally sized.
    const auto width = frames.front().getWidth(), height = frames.front().getHeight();
    juce::Image strip (juce::Image::ARGB, width, height * (int)frames.size(), true);
    juce::Graphics g (strip);
    for (size_t i = 0; i < frames.size(); ++i)
        g.drawImageAt (frames[i], 0, (int)i * height);
    return strip;
}
} // namespace Art
