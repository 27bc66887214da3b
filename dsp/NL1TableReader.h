#pragma once

#include "dsp/ModuleBase.h"
#include "dsp/TableBuffers.h"

#include <cmath>

// One-input transfer table with linear interpolation; double buffered so a new table can load while the old is read.
// Loading (setTable, update) reads the table's source and must run off the audio thread.
class NL1TableReader : public ModuleBase
{
public:
    void processStereo (double& left, double& right) override
    {
        left = lookup (left);
        right = lookup (right);
    }

    void processMono (double& sample) override { sample = lookup (sample); }

    void initCoefficients() override { table.ready = false; }
    void update() override;

    virtual bool setTable (const juce::String& tableName, bool probeOnly)
    {
        table.tableName = tableName;
        return table.setTable (probeOnly, readTableSize(), 1);
    }
    virtual void swapTable() { table.swap(); }
    virtual void setOversamplingExponent (int exponent) { table.oversamplingExponent = exponent; }
    // The base reads "<name>Output.dat" from the table folder; concrete readers use their embedded blob.
    virtual bool loadTable (juce::String tableName, float* destination) { return table.loadFromFile (tableName, destination, 1); }
    virtual int readTableSize() { return TableBuffers::readSizeFromFile (table.tableName); }

    const float* getActiveTable() const { return table.activeTable; }
    bool isAvailable() const { return table.available; }

    double lookup (double x) const noexcept
    {
        const float* values = table.activeTable;
        if (values == nullptr)
            return 0.0;

        const double position = ((double)table.halfRange + x) * (double)table.scale;
        // Compared as positions so that huge or NaN inputs never reach the integer conversion.
        if (!(position < (double)table.lastIndex))
            return values[table.lastIndex];
        if (position < 0.0)
            return values[0];

        const int index = (int)position;
        const double fraction = position - index;
        return values[index] * (1.0 - fraction) + values[index + 1] * fraction;
    }

protected:
    bool loadFromBlob (const juce::String& tableName, const void* data, size_t sizeBytes, float* destination)
    {
        return table.loadFromMemory (tableName, data, sizeBytes, destination, 1, false);
    }

    TableBuffers table;
};
