/*
 * Draws the measurement results into one fixed-size picture and writes it out as a PNG. draw
 * clears the image, then fills in the header, the static-curve panel on the left and the two time
 * panels on the right. Each panel first scans its data for a y range, rounds it outwards with
 * rangeOf, picks a grid step with niceStep, then draws through an Axes that maps data to pixels.
 * colourFor ties each model index to one colour, so a type keeps its colour in the legend and in
 * every panel.
 */
#include "tools/render/SoundPlot.h"

#include "processor/ParameterTable.h"
#include "tools/common/SafeOutput.h"

#include <algorithm>
#include <cmath>

namespace SoundPlot
{
namespace
{
// Palette shared by all panels; the type colours come from colourFor instead.
const juce::Colour background (0xfffbfaf7);
const juce::Colour panel (0xffffffff);
const juce::Colour ink (0xff22252a);
const juce::Colour faintInk (0xff6b7079);
const juce::Colour grid (0xffe3e5e8);
const juce::Colour frame (0xffb9bdc4);
const juce::Colour inputColour (0xff8d939c);

juce::Font font (float size, bool bold = false) { return juce::Font ("DejaVu Sans", size, bold ? juce::Font::bold : juce::Font::plain); }

// Returns the first listed step at least as large as range / wantedTicks. For example, a range of
// 60 with 8 ticks gives 7.5, so the step is 10. A range of 0 gives 0.5. Any range above 20 ×
// wantedTicks gets 50, so more ticks than wanted can appear.
double niceStep (double range, int wantedTicks)
{
    const double rough = range / wantedTicks;
    for (const double step : { 0.5, 1.0, 2.0, 5.0, 10.0, 20.0 })
        if (step >= rough)
            return step;
    return 50.0;
}

// Uses one decimal for steps below 1. Strips the leading minus that a zero or a value rounding to
// zero can carry, so the grid never reads "-0".
juce::String tickText (double value, double step)
{
    const auto text = juce::String (value, step < 1.0 ? 1 : 0);
    return text == "-0" || text == "-0.0" ? text.substring (1) : text;
}

// A plotting area with data ranges, and the calls that draw into it.
struct Axes
{
    // area is in pixels. x0..x1 run from the area's left edge to its right edge, and y0..y1 from
    // its bottom edge to its top edge; each pair must differ, or map divides by zero.
    juce::Rectangle<float> area;
    double x0, x1, y0, y1;

    // x is pinned inside the area, so samples outside the time range sit on the side edges. y may
    // go 1 % past either edge, so off-scale values land just outside the frame, where drawCurve's
    // clip cuts them. Pixel y grows downward, which is why y is measured up from the bottom.
    juce::Point<float> map (double x, double y) const
    {
        const auto cx = std::clamp ((x - x0) / (x1 - x0), 0.0, 1.0);
        const auto cy = std::clamp ((y - y0) / (y1 - y0), -0.01, 1.01);
        return { area.getX() + (float)cx * area.getWidth(), area.getBottom() - (float)cy * area.getHeight() };
    }

    void drawFrame (juce::Graphics& g, const juce::String& title, const juce::String& xLabel, const juce::String& yLabel, double xStep,
                    double yStep) const
    {
        g.setColour (panel);
        g.fillRect (area);
        g.setFont (font (13.0f));
        // Starts at the first multiple of the step at or above x0. For example, x0 = −60 with step
        // 10 gives −60, −50, …, 0. The 1e-9 slack keeps the last line at x1 despite rounding in
        // the repeated additions.
        for (double x = std::ceil (x0 / xStep) * xStep; x <= x1 + 1e-9; x += xStep)
        {
            const auto p = map (x, y0);
            g.setColour (grid);
            g.drawLine (p.x, area.getY(), p.x, area.getBottom(), 1.0f);
            g.setColour (faintInk);
            g.drawText (tickText (x, xStep), juce::Rectangle<float> (p.x - 30.0f, area.getBottom() + 6.0f, 60.0f, 16.0f),
                        juce::Justification::centredTop);
        }
        for (double y = std::ceil (y0 / yStep) * yStep; y <= y1 + 1e-9; y += yStep)
        {
            const auto p = map (x0, y);
            g.setColour (grid);
            g.drawLine (area.getX(), p.y, area.getRight(), p.y, 1.0f);
            g.setColour (faintInk);
            g.drawText (tickText (y, yStep), juce::Rectangle<float> (area.getX() - 48.0f, p.y - 8.0f, 40.0f, 16.0f),
                        juce::Justification::centredRight);
        }
        g.setColour (frame);
        g.drawRect (area, 1.0f);

        g.setColour (ink);
        g.setFont (font (17.0f, true));
        g.drawText (title, area.withY (area.getY() - 32.0f).withHeight (24.0f), juce::Justification::centredLeft);
        g.setFont (font (14.0f));
        g.drawText (xLabel, area.withY (area.getBottom() + 26.0f).withHeight (20.0f), juce::Justification::centred);

        // The saved state undoes the rotation when the method returns. The y label is turned a
        // quarter turn anticlockwise about a point 62 px left of the area, and its box is as long
        // as the area is tall.
        juce::Graphics::ScopedSaveState state (g);
        const auto centre = juce::Point<float> (area.getX() - 62.0f, area.getCentreY());
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, centre.x, centre.y));
        g.drawText (yLabel, juce::Rectangle<float> (area.getHeight(), 20.0f).withCentre (centre), juce::Justification::centred);
    }

    void drawCurve (juce::Graphics& g, const std::vector<juce::Point<double>>& points, juce::Colour colour, float thickness,
                    bool dashed = false) const
    {
        // Joins the points in order with straight segments; an empty list gives an empty path and
        // draws nothing.
        juce::Path path;
        for (size_t i = 0; i < points.size(); ++i)
        {
            const auto p = map (points[i].x, points[i].y);
            if (i == 0)
                path.startNewSubPath (p);
            else
                path.lineTo (p);
        }
        juce::Graphics::ScopedSaveState state (g);
        // The clip reaches 1 px beyond the frame, so a line lying on an edge stays visible while
        // values pinned past the edges are cut.
        g.reduceClipRegion (area.expanded (1.0f).toNearestInt());
        g.setColour (colour);
        const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        if (dashed)
        {
            // Dash pattern of 7 px drawn, 5 px gap, the same pattern as the input sample in the
            // header legend.
            const float dashes[] = { 7.0f, 5.0f };
            juce::Path dashedPath;
            stroke.createDashedStroke (dashedPath, path, dashes, 2);
            g.fillPath (dashedPath);
        }
        else
        {
            g.strokePath (path, stroke);
        }
    }

    // A labelled vertical marker at x.
    void drawMarker (juce::Graphics& g, double x, const juce::String& label) const
    {
        // Only the x of the mapped point is used; a marker outside the time range is pinned to a
        // side edge.
        const auto p = map (x, y1);
        g.setColour (frame);
        g.drawLine (p.x, area.getY(), p.x, area.getBottom(), 1.0f);
        g.setColour (faintInk);
        g.setFont (font (12.0f));
        g.drawText (label, juce::Rectangle<float> (p.x + 4.0f, area.getY() + 4.0f, 90.0f, 14.0f), juce::Justification::centredLeft);
    }
};

// Rounds a data range outwards to whole steps.
std::pair<double, double> rangeOf (double low, double high, double step)
{
    // For example, low −47.3, high 2.1 and step 10 give −50 and 10.
    return { std::floor (low / step) * step, std::ceil (high / step) * step };
}

// Places each frame at its centre: frame i sits at (i + 0.5) × 2 ms, so frame 0 is at 1 ms.
std::vector<juce::Point<double>> overTime (const std::vector<float>& values)
{
    std::vector<juce::Point<double>> points;
    for (size_t i = 0; i < values.size(); ++i)
        points.push_back ({ ((double)i + 0.5) * SoundMeasure::StepResponse::frameSeconds, (double)values[i] });
    return points;
}

juce::String secondsText (double seconds)
{
    // Below one second the time is shown in whole milliseconds (0.0042 gives "4 ms"); from one
    // second up it is shown with two decimals ("1.25 s").
    return seconds < 1.0 ? juce::String (juce::roundToInt (seconds * 1000.0)) + " ms" : juce::String (seconds, 2) + " s";
}

// As the knob shows it: 0.6 reads "6.00".
juce::String valueText (float value) { return ParameterTable::decimalText (value); }

// Writes the title and the settings line, then a legend entry per response, then a dashed "Input"
// sample after the last entry. The footswitch note appears only when bypass is set.
void drawHeader (juce::Graphics& g, const std::vector<SoundMeasure::TypeResponse>& responses, const SoundMeasure::Settings& settings)
{
    g.setColour (ink);
    g.setFont (font (28.0f, true));
    g.drawText ("Vantrel TR8140: how each type treats level", 60, 22, 1200, 36, juce::Justification::centredLeft);
    g.setColour (faintInk);
    g.setFont (font (16.0f));
    auto settingsText = "Compressor " + valueText (settings.compressor) + "   Release " + valueText (settings.release) + "   Level "
        + valueText (settings.level) + "   Link " + (settings.link ? "on" : "off");
    if (settings.bypass)
        settingsText << "   Footswitch off";
    g.drawText (settingsText + "   |   1 kHz sine on both channels, measured through the plug-in at 48 kHz", 60, 60, 1480, 22,
                juce::Justification::centredLeft);

    // Each entry takes 400 px from x = 60, so three types put the input sample at 1260. The timing
    // text starts 10 px after the measured width of the bold name.
    float x = 60.0f;
    const float y = 104.0f;
    for (const auto& response : responses)
    {
        g.setColour (colourFor (response.modelIndex));
        g.fillRoundedRectangle (x, y - 2.5f, 34.0f, 5.0f, 2.5f);
        g.setColour (ink);
        g.setFont (font (17.0f, true));
        const juce::String name = SoundMeasure::typeName (response.modelIndex);
        g.drawText (name, (int)x + 44, (int)y - 11, 60, 22, juce::Justification::centredLeft);
        g.setFont (font (15.0f));
        g.setColour (faintInk);
        g.drawText (timingText (response.step), (int)x + 44 + (int)font (17.0f, true).getStringWidthFloat (name) + 10, (int)y - 11, 300, 22,
                    juce::Justification::centredLeft);
        x += 400.0f;
    }
    juce::Path sample;
    sample.startNewSubPath (x, y);
    sample.lineTo (x + 34.0f, y);
    juce::Path dashed;
    const float dashes[] = { 7.0f, 5.0f };
    juce::PathStrokeType (2.0f).createDashedStroke (dashed, sample, dashes, 2);
    g.setColour (inputColour);
    g.fillPath (dashed);
    g.setColour (ink);
    g.setFont (font (17.0f, true));
    g.drawText ("Input", (int)x + 44, (int)y - 11, 120, 22, juce::Justification::centredLeft);
}

void drawStaticCurves (juce::Graphics& g, const std::vector<SoundMeasure::TypeResponse>& responses)
{
    // Starting at −60..0 keeps that span on the y axis, widened only by outputs outside it. The x
    // axis is always −60..0 dB.
    double low = -60.0, high = 0.0;
    for (const auto& response : responses)
        for (const auto& point : response.curve)
        {
            low = std::min (low, (double)point.outputDb);
            high = std::max (high, (double)point.outputDb);
        }
    const auto [y0, y1] = rangeOf (low, high, 10.0);
    const Axes axes { { 130.0f, 190.0f, 600.0f, 680.0f }, -60.0, 0.0, y0, y1 };
    axes.drawFrame (g, "Static curve: output level against input level", "Input level (dBFS, sine peak)", "Output level (dBFS, sine peak)",
                    10.0, niceStep (y1 - y0, 8));
    // The dashed diagonal is the 1:1 line, where output equals input, as a reference for the
    // measured curves.
    axes.drawCurve (g, { { -60.0, -60.0 }, { 0.0, 0.0 } }, inputColour, 1.6f, true);
    for (const auto& response : responses)
    {
        std::vector<juce::Point<double>> points;
        for (const auto& point : response.curve)
            points.push_back ({ (double)point.inputDb, (double)point.outputDb });
        axes.drawCurve (g, points, colourFor (response.modelIndex), 3.0f);
    }
    g.setColour (faintInk);
    g.setFont (font (13.0f));
    // Places the "1:1" label beside the diagonal at −40 dB.
    const auto unity = axes.map (-40.0, -40.0);
    g.drawText ("1:1", juce::Rectangle<float> (unity.x + 8.0f, unity.y + 2.0f, 40.0f, 16.0f), juce::Justification::centredLeft);
}

// Both panels share the time axis 0..lengthSeconds with 0.5 s grid lines, and both mark the step
// up and the step down.
void drawStep (juce::Graphics& g, const std::vector<SoundMeasure::TypeResponse>& responses)
{
    using Step = SoundMeasure::StepResponse;
    const double seconds = Step::lengthSeconds;
    const auto stepDown = Step::stepSeconds + Step::loudSeconds;

    // Starting at the quiet and loud input levels keeps the input envelope inside the range.
    // reduction and overshoot start at 0, so the gain axis always includes 0 dB.
    double low = Step::quietDb, high = Step::loudDb, reduction = 0.0, overshoot = 0.0;
    for (const auto& response : responses)
    {
        for (auto v : response.step.outputDb)
        {
            low = std::min (low, (double)v);
            high = std::max (high, (double)v);
        }
        for (auto v : response.step.gainReductionDb)
        {
            reduction = std::min (reduction, (double)v);
            overshoot = std::max (overshoot, (double)v);
        }
    }
    // The bottom is held at −90 dB, so a silent output (very low or minus infinity in dB) cannot
    // stretch the axis; lower values are pinned by map.
    const auto [e0, e1] = rangeOf (std::max (low, -90.0), high, 10.0);
    const Axes envelopes { { 860.0f, 190.0f, 690.0f, 300.0f }, 0.0, seconds, e0, e1 };
    envelopes.drawFrame (g, "Level step: input and output envelopes", "Time (s)", "Level (dBFS, sine peak)", 0.5, niceStep (e1 - e0, 6));
    envelopes.drawMarker (g, Step::stepSeconds, "step up");
    envelopes.drawMarker (g, stepDown, "step down");
    // Only the first response's input envelope is drawn. front() is reached only when responses is
    // non-empty, because draw returns early otherwise.
    const auto& first = responses.front().step;
    envelopes.drawCurve (g, overTime (first.inputDb), inputColour, 1.8f, true);
    for (const auto& response : responses)
        envelopes.drawCurve (g, overTime (response.step.outputDb), colourFor (response.modelIndex), 2.4f);

    // The top is at least 1 dB so a flat zero line is not on the frame. The step is 5 dB when the
    // deepest reduction passes −12 dB, else 2 dB. For example, reduction −17.3 with no overshoot
    // gives −20..5.
    const auto [r0, r1] = rangeOf (reduction, std::max (overshoot, 1.0), reduction < -12.0 ? 5.0 : 2.0);
    const Axes gain { { 860.0f, 570.0f, 690.0f, 300.0f }, 0.0, seconds, r0, r1 };
    gain.drawFrame (g, "Gain reduction around the step (0 dB = settled quiet gain)", "Time (s)", "Gain change (dB)", 0.5,
                    niceStep (r1 - r0, 6));
    gain.drawMarker (g, Step::stepSeconds, "step up");
    gain.drawMarker (g, stepDown, "step down");
    for (const auto& response : responses)
        gain.drawCurve (g, overTime (response.step.gainReductionDb), colourFor (response.modelIndex), 2.4f);
}
} // namespace

// Indexes 0 and 1 have their own colours; every other index, including out-of-range ones, gets the
// third colour.
juce::Colour colourFor (int modelIndex)
{
    switch (modelIndex)
    {
        case 0:
            return juce::Colour (0xffe07b1f); // VCA: amber
        case 1:
            return juce::Colour (0xff2767c2); // FET: blue
        default:
            return juce::Colour (0xff1f9e6a); // Opto: green
    }
}

// Checked in order: silent output, then no attack, then timing. A release that never completes is
// shown as "over" the time left after the step down, 4 − 0.25 − 1 = 2.75 s, giving "over 2.75 s".
juce::String timingText (const SoundMeasure::StepResponse& step)
{
    if (step.silent)
        return "no output";
    if (step.attackSeconds < 0.0)
        return "no reduction at this step";
    using Step = SoundMeasure::StepResponse;
    const auto release = step.releaseSeconds < 0.0 ? "over " + secondsText (Step::lengthSeconds - Step::stepSeconds - Step::loudSeconds)
                                                   : secondsText (step.releaseSeconds);
    return "attack " + secondsText (step.attackSeconds) + ", release " + release;
}

// The background is filled before the empty check, so no responses yields a plain background image
// of the full size.
juce::Image draw (const std::vector<SoundMeasure::TypeResponse>& responses, const SoundMeasure::Settings& settings)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);
    if (responses.empty())
        return image;
    drawHeader (g, responses, settings);
    drawStaticCurves (g, responses);
    drawStep (g, responses);
    return image;
}

// The image is encoded in memory first, so a failed encoding leaves the file system untouched. The
// written result is whatever SafeOutput::writeFile returns for the path and inputs.
juce::String writePng (const juce::Image& image, const juce::String& path, const std::vector<std::string>& inputs)
{
    juce::MemoryOutputStream png;
    if (!juce::PNGImageFormat().writeImageToStream (image, png))
        return "cannot write picture '" + path + "': the image could not be encoded";
    return SafeOutput::writeFile (path.toStdString(), png.getData(), png.getDataSize(), inputs, "picture");
}
} // namespace SoundPlot
