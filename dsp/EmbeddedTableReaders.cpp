#include "dsp/EmbeddedTableReaders.h"

#if VANTREL_HAS_RESOURCES
#include "BinaryData.h"
#endif

namespace
{
struct EmbeddedBlob
{
    const char* tableName;
    const void* data;
    size_t sizeBytes;

    bool isNamed (const juce::String& name) const { return data != nullptr && name == tableName; }

    int numValues() const
    {
        const auto header = readTableBlobHeader (data, sizeBytes);
        return header ? header->numValues : 0;
    }
};

#if VANTREL_HAS_RESOURCES
const EmbeddedBlob transistorB { "TransistorB", VantrelData::TransistorBOutput_dat, (size_t)VantrelData::TransistorBOutput_datSize };
const EmbeddedBlob transistorC { "TransistorC", VantrelData::TransistorCOutput_dat, (size_t)VantrelData::TransistorCOutput_datSize };
const EmbeddedBlob lampDriver { "TABBD", VantrelData::TABBDOutput_dat, (size_t)VantrelData::TABBDOutput_datSize };
#else
const EmbeddedBlob transistorB { "TransistorB", nullptr, 0 };
const EmbeddedBlob transistorC { "TransistorC", nullptr, 0 };
const EmbeddedBlob lampDriver { "TABBD", nullptr, 0 };
#endif
} // namespace

bool BossTransistorBTableReader::loadTable (juce::String name, float* destination)
{
    return transistorB.isNamed (name) && loadFromBlob (name, transistorB.data, transistorB.sizeBytes, destination);
}

int BossTransistorBTableReader::readTableSize() { return transistorB.isNamed (table.tableName) ? transistorB.numValues() : 0; }

bool BossTransistorCTableReader::loadTable (juce::String name, float* destination)
{
    return transistorC.isNamed (name) && loadFromBlob (name, transistorC.data, transistorC.sizeBytes, destination);
}

int BossTransistorCTableReader::readTableSize() { return transistorC.isNamed (table.tableName) ? transistorC.numValues() : 0; }

bool DODTABBDTableReader::loadTable (juce::String name, float* destination)
{
    return lampDriver.isNamed (name) && loadFromBlob (name, lampDriver.data, lampDriver.sizeBytes, destination);
}

int DODTABBDTableReader::readTableSize() { return lampDriver.isNamed (table.tableName) ? lampDriver.numValues() : 0; }
