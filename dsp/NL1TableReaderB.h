#pragma once

#include "dsp/ModuleBase.h"
#include "dsp/TableBuffers.h"

// Two-input transfer table with bilinear interpolation, stored row by row (the first input selects the row).
// Loading (setTable, update) reads the table's source and must run off the audio thread.
class NL1TableReaderB : public ModuleBase
{
public:
    void processStereo (double&, double&) override { }
    void processMono (double&) override { }

    void initCoefficients() override { table.ready = false; }
    void update() override;

    virtual bool setTable (const juce::String& tableName, bool probeOnly)
    {
        table.tableName = tableName;
        return table.setTable (probeOnly, readTableSize(), 2);
    }
    virtual void swapTable() { table.swap(); }
    virtual void setOversamplingExponent (int exponent) { table.oversamplingExponent = exponent; }
    virtual bool loadTable (juce::String tableName, float* destination) { return table.loadFromFile (tableName, destination, 2); }
    virtual int readTableSize() { return TableBuffers::readSizeFromFile (table.tableName); }

    virtual void lookupStereo (double& leftU, double& rightU, double& leftV, double& rightV)
    {
        leftU = lookup (leftU, leftV);
        rightU = lookup (rightU, rightV);
    }

    virtual void lookupMono (double& u, double& v) { u = lookup (u, v); }

    const float* getActiveTable() const { return table.activeTable; }
    bool isAvailable() const { return table.available; }

    double lookup (double u, double v) const noexcept
    {
        const float* values = table.activeTable;
        if (values == nullptr)
            return 0.0;

        const Axis a = axis (u);
        const Axis b = axis (v);
        const int d = table.pointsPerAxis;
        return values[a.lower * d + b.lower] * (1.0 - a.fraction) * (1.0 - b.fraction)
            + values[a.upper * d + b.lower] * a.fraction * (1.0 - b.fraction)
            + values[a.lower * d + b.upper] * (1.0 - a.fraction) * b.fraction + values[a.upper * d + b.upper] * a.fraction * b.fraction;
    }

    // The table at (w, -w), both inputs from one signal. The weights are multiplied before the values
    // arrive and the four products are summed in pairs, so less waits on the loads than in lookup.
    [[gnu::always_inline]] double lookupAgainstNegative (double w) const noexcept
    {
        const float* values = table.activeTable;
        if (values == nullptr)
            return 0.0;

        const Axis a = axis (w);
        const Axis b = axis (-w);
        const int d = table.pointsPerAxis;
        const double aLow = 1.0 - a.fraction, bLow = 1.0 - b.fraction;
        return (values[a.lower * d + b.lower] * (aLow * bLow) + values[a.upper * d + b.lower] * (a.fraction * bLow))
            + (values[a.lower * d + b.upper] * (aLow * b.fraction) + values[a.upper * d + b.upper] * (a.fraction * b.fraction));
    }

protected:
    bool loadFromBlob (const juce::String& tableName, const void* data, size_t sizeBytes, float* destination)
    {
        return table.loadFromMemory (tableName, data, sizeBytes, destination, 2, false);
    }

    TableBuffers table;

private:
    struct Axis
    {
        int lower, upper;
        double fraction;
    };

    [[gnu::always_inline]] Axis axis (double w) const noexcept
    {
        const double position = ((double)table.halfRange + w) * (double)table.scale;
        if (!(position < (double)table.lastIndex))
            return { table.lastIndex, table.lastIndex, 0.0 };
        if (position < 0.0)
            return { 0, 0, 0.0 };
        const int index = (int)position;
        return { index, index + 1, position - index };
    }
};
