#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <functional>
#include <vector>

// Per-pixel shading with one light from the top left, deterministic noise and supersampled
// layers composited over a JUCE image. Every picture of the plug-in is built from these.
namespace Art
{
struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 1.0f;
    Vec3 normalised() const;
    float dot (Vec3 other) const { return x * other.x + y * other.y + z * other.z; }
};

struct Rgb
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
    Rgb operator* (float k) const { return { r * k, g * k, b * k }; }
    Rgb operator+ (Rgb o) const { return { r + o.r, g + o.g, b + o.b }; }
    Rgb mix (Rgb o, float t) const { return *this * (1.0f - t) + o * t; }
};

struct Sample
{
    Rgb colour;
    float alpha = 0.0f;
};

constexpr float pi = 3.14159265358979f;

float clamp01 (float v);
float smoothstep (float edge0, float edge1, float x);

// Light from the top left, about 45 degrees above the surface; the viewer looks straight down.
Vec3 lightDirection();
float lightAngle(); // screen angle (atan2, y down) pointing from a surface point towards the light

// Ambient + Lambert diffuse + Blinn specular (white highlight).
Rgb shade (Vec3 normal, Rgb albedo, float specularAmount, float shininess, float ambient = 0.3f);

// Hash-based noise, identical on every run: hash in [0, 1), value noise smooth in [0, 1).
float hash (int x, int y, juce::uint32 seed);
float valueNoise (float x, float y, juce::uint32 seed);
float fractalNoise (float x, float y, juce::uint32 seed, int octaves);

// Soft-edged coverage of a disc: 1 inside, 0 beyond radius + softness.
float softDisc (float x, float y, float cx, float cy, float radius, float softness);

// Signed distance to a rounded rectangle, negative inside.
float roundedRectDistance (float x, float y, juce::Rectangle<float> r, float cornerRadius);

using Shader = std::function<Sample (float x, float y)>;

// Averages samples x samples shader values per pixel (pixel centres at +0.5) and lays them over the
// image; area and the shader's coordinates are in units.
void renderLayer (juce::Image& image, juce::Rectangle<int> area, const Shader& shader, int samples = 4);

juce::Colour toColour (Rgb rgb, float alpha = 1.0f);

// Pixels per unit of the drawing coordinates: 1 for the pictures the layout is measured in, 2 for
// their sharp twins. Every drawing call takes the same coordinates at either scale.
void setPixelScale (int scale);
int pixelScale();

// A transparent ARGB image of width x height units, cleared.
juce::Image blankImage (int width, int height);

// The image's extent in drawing units.
juce::Rectangle<int> unitBounds (const juce::Image& image);

// Makes a Graphics on an image of blankImage draw in units.
void drawInUnits (juce::Graphics& g);

// Frames drawn one by one (so glows and shadows cannot spill into a neighbour), stacked top to bottom.
juce::Image stackFrames (const std::vector<juce::Image>& frames);
} // namespace Art
