#pragma once

#include "dsp/NL1TableReader.h"
#include "dsp/NL1TableReaderB.h"

// Readers bound to the tables embedded in the plug-in; each knows only its own table name.

class BossTransistorBTableReader final : public NL1TableReader
{
public:
    bool loadTable (juce::String name, float* destination) override;
    int readTableSize() override;
};

class BossTransistorCTableReader final : public NL1TableReader
{
public:
    bool loadTable (juce::String name, float* destination) override;
    int readTableSize() override;
};

class DODTABBDTableReader final : public NL1TableReaderB
{
public:
    bool loadTable (juce::String name, float* destination) override;
    int readTableSize() override;
};
