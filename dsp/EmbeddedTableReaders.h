#pragma once

#include "dsp/NL1TableReader.h"
#include "dsp/NL1TableReaderB.h"

// Readers bound to the tables embedded in the plug-in; each knows only its own table name. The values
// are decoded once per process, on the first set-up that needs them, and read by every instance: they
// never change, so sharing needs no lock, and no instance holds a copy.

class BossTransistorBTableReader final : public NL1TableReader
{
public:
    bool setTable (const juce::String& tableName, bool probeOnly) override;
    bool loadTable (juce::String tableName, float* destination) override;
    int readTableSize() override;
};

class BossTransistorCTableReader final : public NL1TableReader
{
public:
    bool setTable (const juce::String& tableName, bool probeOnly) override;
    bool loadTable (juce::String tableName, float* destination) override;
    int readTableSize() override;
};

class DODTABBDTableReader final : public NL1TableReaderB
{
public:
    bool setTable (const juce::String& tableName, bool probeOnly) override;
    bool loadTable (juce::String tableName, float* destination) override;
    int readTableSize() override;
};
