/*
 * Serves three lookup tables linked into the binary to their readers. Each reader's setTable
 * records the name and asks TableBuffers to size itself from the blob's header; loadTable then
 * hands it values decoded once per process and shared by every reader. Without
 * VANTREL_HAS_RESOURCES each blob has null data, so no name matches, sizes are 0 and loading
 * fails.
 */
#include "dsp/EmbeddedTableReaders.h"

#include <vector>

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

    // Null data never matches, so without resources every lookup fails.
    bool isNamed (const juce::String& name) const { return data != nullptr && name == tableName; }

    int numValues() const
    {
        // Reads only the header, without decoding; a bad header counts as 0 values.
        const auto header = readTableBlobHeader (data, sizeBytes);
        return header ? header->numValues : 0;
    }
};

// A blob's values decoded once, then only read.
struct DecodedTable
{
    TableBlobHeader header;
    std::vector<float> values;

    explicit DecodedTable (const EmbeddedBlob& blob)
    {
        // A blob with a bad header or no values leaves the table empty with a default header.
        if (const auto h = readTableBlobHeader (blob.data, blob.sizeBytes); h && h->numValues > 0)
        {
            header = *h;
            values.resize ((size_t)h->numValues);
            copyTableBlobValues (blob.data, blob.sizeBytes, h->numValues, values.data());
        }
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

// Function-local statics: built on first use (thread-safe), so constructing a processor costs nothing.
const DecodedTable& decodedTransistorB()
{
    static const DecodedTable table (transistorB);
    return table;
}

const DecodedTable& decodedTransistorC()
{
    static const DecodedTable table (transistorC);
    return table;
}

const DecodedTable& decodedLampDriver()
{
    static const DecodedTable table (lampDriver);
    return table;
}

bool share (TableBuffers& table, const EmbeddedBlob& blob, const DecodedTable& decoded, const juce::String& name, int inputs)
{
    // Shares only when the name asked for is this blob's. inputs is passed through: 1 for the two
    // transistor tables, 2 for the lamp driver.
    return blob.isNamed (name) && table.shareValues (name, decoded.header, decoded.values.data(), inputs);
}
} // namespace

bool BossTransistorBTableReader::setTable (const juce::String& tableName, bool probeOnly)
{
    table.tableName = tableName;
    // readTableSize reads table.tableName, so the name must be stored first.
    return table.setTable (probeOnly, readTableSize(), 1, false);
}

// The float pointer is ignored; values come from the shared decoded table.
bool BossTransistorBTableReader::loadTable (juce::String tableName, float*) { return share (table, transistorB, decodedTransistorB(), tableName, 1); }

int BossTransistorBTableReader::readTableSize() { return transistorB.isNamed (table.tableName) ? transistorB.numValues() : 0; }

bool BossTransistorCTableReader::setTable (const juce::String& tableName, bool probeOnly)
{
    table.tableName = tableName;
    return table.setTable (probeOnly, readTableSize(), 1, false);
}

bool BossTransistorCTableReader::loadTable (juce::String tableName, float*) { return share (table, transistorC, decodedTransistorC(), tableName, 1); }

int BossTransistorCTableReader::readTableSize() { return transistorC.isNamed (table.tableName) ? transistorC.numValues() : 0; }

bool DODTABBDTableReader::setTable (const juce::String& tableName, bool probeOnly)
{
    table.tableName = tableName;
    // Two inputs here, as loadTable passes for this table.
    return table.setTable (probeOnly, readTableSize(), 2, false);
}

bool DODTABBDTableReader::loadTable (juce::String tableName, float*) { return share (table, lampDriver, decodedLampDriver(), tableName, 2); }

int DODTABBDTableReader::readTableSize() { return lampDriver.isNamed (table.tableName) ? lampDriver.numValues() : 0; }
