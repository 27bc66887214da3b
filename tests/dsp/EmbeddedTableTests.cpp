/*
 * Checks the three embedded lookup tables against their binary layout, against spot values from
 * the circuit, against the shape each curve must have, and through the table readers, including
 * that readers of one table share one decoded copy. valuesOf decodes a blob's header and copies
 * its float values; gridIndex maps an input voltage to its nearest grid point, which every spot
 * check uses.
 */
#include "dsp/EmbeddedTableReaders.h"
#include "dsp/TableBlob.h"
#include "dsp/TableBlobFormat.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Pointer and byte size of one embedded table.
struct Blob
{
    const char* data;
    int size;
};

const Blob transistorB { VantrelData::TransistorBOutput_dat, VantrelData::TransistorBOutput_datSize };
const Blob transistorC { VantrelData::TransistorCOutput_dat, VantrelData::TransistorCOutput_datSize };
const Blob lampDriver { VantrelData::TABBDOutput_dat, VantrelData::TABBDOutput_datSize };

// Sizes the vector from the header's value count before copying, so a table of 2049 values yields
// 2049 floats.
std::vector<float> valuesOf (const Blob& blob)
{
    const auto header = readTableBlobHeader (blob.data, (size_t)blob.size);
    std::vector<float> values ((size_t)header->numValues);
    copyTableBlobValues (blob.data, (size_t)blob.size, header->numValues, values.data());
    return values;
}

// Index of a grid input on -9..9 with d points.
int gridIndex (double input, int points) { return (int)std::lround ((input + 9.0) * (points - 1) / 18.0); }

// Circuit leakage figures: Is = 5.42e-14 A, reverse beta 11.9.
constexpr double saturationCurrentAmps = 5.42e-14;
// 5.42e-14 / 11.9 is about 4.5546e-15 A for each cut-off transistor.
constexpr double reverseLeakageAmps = saturationCurrentAmps / 11.9;
constexpr float lampMaximumAmps = 0.0016337849665433168f;

TEST (EmbeddedTables, HeadersMatchTheirLayout)
{
    const struct
    {
        Blob blob;
        const char* fileName;
        int points, values, sizeBytes;
    } cases[] = { { transistorB, "TransistorBOutput.dat", 2049, 2049, 8360 },
                  { transistorC, "TransistorCOutput.dat", 2049, 2049, 8360 },
                  { lampDriver, "TABBDOutput.dat", 513, 263169, 1052840 } };

    // Each size is 164 bytes more than 4 bytes per value: 2049 × 4 + 164 = 8360, and 513 × 513 =
    // 263169 values give 263169 × 4 + 164 = 1052840.
    for (const auto& c : cases)
    {
        ASSERT_EQ (c.blob.size, c.sizeBytes) << c.fileName;
        const auto header = readTableBlobHeader (c.blob.data, (size_t)c.blob.size);
        ASSERT_TRUE (header.has_value());
        EXPECT_EQ (header->fileName, c.fileName);
        EXPECT_EQ (header->kind, 1);
        EXPECT_EQ (header->zeroField, 0.0f);
        EXPECT_EQ (header->pointsPerAxis, c.points);
        EXPECT_EQ (header->numValues, c.values);
        EXPECT_EQ (header->inputMinimum, -9.0f);
        EXPECT_EQ (header->inputMaximum, 9.0f);

        // The name is NUL-padded to 128 bytes; the unread field is 1 and the reserved fields are 0.
        for (size_t i = std::strlen (c.fileName); i < TableBlobFormat::fileNameSize; ++i)
            ASSERT_EQ (c.blob.data[i], 0) << c.fileName << " byte " << i;
        // Three 32-bit fields: one read from the unused slot, two from the 8 reserved bytes.
        int32_t fields[3];
        std::memcpy (fields, c.blob.data + TableBlobFormat::unusedOneOffset, 4);
        std::memcpy (fields + 1, c.blob.data + TableBlobFormat::reservedOffset, 8);
        EXPECT_EQ (fields[0], 1);
        EXPECT_EQ (fields[1], 0);
        EXPECT_EQ (fields[2], 0);
    }
}

struct TellingValue
{
    double input, expected, lastDigit;
};

// Example: gridIndex (0.668, 2049) = round (9.668 × 2048 / 18) = round (1100.004) = 1100; each
// tolerance is one unit in the last digit given.
TEST (EmbeddedTables, TransistorCurvesMatchTheirTellingValues)
{
    const auto b = valuesOf (transistorB);
    const auto c = valuesOf (transistorC);

    const TellingValue collector[] = { { 0.668, 8.8228, 1e-4 },  { 1.5469, 7.9901, 1e-4 }, { 3.3047, 6.2630, 1e-4 }, { 4.5, 5.0806, 1e-4 },
                                       { 5.0537, 4.5551, 1e-4 }, { 6.8203, 6.1953, 1e-4 }, { 9.0, 8.3539, 1e-4 } };
    for (const auto& t : collector)
        EXPECT_NEAR (b[(size_t)gridIndex (t.input, 2049)], t.expected, t.lastDigit) << "TransistorB at " << t.input;

    // With the base reversed only the emitter junction's reverse current flows: -Is / beta_F through 10 kOhm.
    const TellingValue emitter[] = { { -9.0, -1.8067e-12, 1e-16 }, { -0.5, -1.8067e-12, 1e-16 }, { 0.0, 5.42e-10, 1e-12 },
                                     { 0.5625, 0.089521, 1e-6 },   { 1.125, 0.60428, 1e-5 },     { 2.25, 1.70337, 1e-5 },
                                     { 4.5, 3.93246, 1e-5 },       { 6.75, 6.12229, 1e-5 },      { 9.0, 8.35175, 1e-5 } };
    for (const auto& t : emitter)
        EXPECT_NEAR (c[(size_t)gridIndex (t.input, 2049)], t.expected, t.lastDigit) << "TransistorC at " << t.input;
}

TEST (EmbeddedTables, TransistorCurvesHaveTheirShape)
{
    const auto b = valuesOf (transistorB);
    const auto c = valuesOf (transistorC);

    // Collector leakage below 4.77e-7 V rounds to exactly 9.0 in float32, up to 0.1670 V (index 1043).
    for (size_t i = 0; i <= 1043; ++i)
        ASSERT_EQ (b[i], 9.0f) << i;
    // Index 1043 is input 1043 × 18 / 2048 − 9 ≈ 0.1670 V, the last point still at 9.0; 1044 must
    // already be below it.
    EXPECT_LT (b[1044], 9.0f);

    const auto minimum = std::min_element (b.begin(), b.end());
    // The single minimum at index 1599 is input ≈ 5.0537 V, the telling value where the collector
    // reads 4.5551; the curve falls up to it and rises after it.
    EXPECT_EQ (minimum - b.begin(), 1599);
    EXPECT_EQ (std::count (b.begin(), b.end(), *minimum), 1);
    for (size_t i = 1043; i < 1599; ++i)
        ASSERT_GE (b[i], b[i + 1]) << i;
    for (size_t i = 1599; i < 2048; ++i)
        ASSERT_LE (b[i], b[i + 1]) << i;

    // The emitter curve never falls, and never lies above the collector curve at the same input.
    for (size_t i = 0; i + 1 < c.size(); ++i)
        ASSERT_LE (c[i], c[i + 1]) << i;
    for (size_t i = 0; i < c.size(); ++i)
        ASSERT_GE (b[i], c[i]) << i;
}

TEST (EmbeddedTables, LampSurfaceLeaksSaturatesAndRises)
{
    const auto t = valuesOf (lampDriver);
    const auto at = [&] (int row, int column) { return t[(size_t)row * 513 + (size_t)column]; };
    // Row is the first input and column the second in the 513 × 513 grid; 0 V is index round (9 ×
    // 512 / 18) = 256.
    const int low = 0, zero = gridIndex (0.0, 513);

    // Leakage: each cut-off transistor passes Is / beta_R; one with its base at 0 V adds Is.
    EXPECT_NEAR (at (low, low), 2 * reverseLeakageAmps, 1e-20);
    EXPECT_NEAR (at (zero, low), saturationCurrentAmps + 2 * reverseLeakageAmps, 1e-19);
    EXPECT_NEAR (at (zero, zero), 2 * saturationCurrentAmps + 2 * reverseLeakageAmps, 1e-18);
    // The same figures as numbers: 2 × 4.5546e-15 ≈ 9.109e-15 A, adding Is once gives 6.331e-14 A,
    // adding it twice 1.1751e-13 A.
    EXPECT_NEAR (at (low, low), 9.10924e-15, 1e-20);
    EXPECT_NEAR (at (zero, low), 6.33092e-14, 1e-19);
    EXPECT_NEAR (at (zero, zero), 1.17509e-13, 1e-18);
    EXPECT_NEAR (at (low, gridIndex (0.84375, 513)), 0.00163378, 1e-8);

    // The surface peaks at exactly this float, and reaches it at the far corner.
    EXPECT_EQ (*std::max_element (t.begin(), t.end()), lampMaximumAmps);
    EXPECT_EQ (at (512, 512), lampMaximumAmps);

    // Every point is strictly positive and no smaller than its neighbour before it along either
    // axis, so the surface never dips in either input.
    for (int row = 0; row < 513; ++row)
        for (int column = 0; column < 513; ++column)
        {
            const float value = at (row, column);
            ASSERT_GT (value, 0.0f) << row << ", " << column;
            if (row < 512)
            {
                ASSERT_LE (value, at (row + 1, column)) << row << ", " << column;
            }
            if (column < 512)
            {
                ASSERT_LE (value, at (row, column + 1)) << row << ", " << column;
            }
        }

    // Saturated: first input from 1.5469 V on, or second from 0.84375 V with the first at -9 V.
    for (int row = gridIndex (1.5469, 513); row < 513; ++row)
        for (int column = 0; column < 513; ++column)
            ASSERT_NEAR (at (row, column), lampMaximumAmps, 1e-8) << row << ", " << column;
    // gridIndex (1.5469, 513) is row 300 and gridIndex (0.84375, 513) is exactly column 280; from
    // those on, every value stays within 1e-8 of the maximum.
    for (int column = gridIndex (0.84375, 513); column < 513; ++column)
        ASSERT_NEAR (at (low, column), lampMaximumAmps, 1e-8) << column;
}

TEST (EmbeddedTables, ReadersServeTheEmbeddedTables)
{
    BossTransistorBTableReader collector;
    BossTransistorCTableReader emitter;
    DODTABBDTableReader lamp;
    // Both transistor readers get the same setup; the test takes each reader through sample rate,
    // table, oversampling exponent, update and swapTable, in that order, before any lookup.
    for (auto* reader : std::initializer_list<NL1TableReader*> { &collector, &emitter })
    {
        reader->setSampleRate (88200.0f);
        reader->setTable (reader == &collector ? "TransistorB" : "TransistorC", false);
        reader->setOversamplingExponent (0);
        reader->update();
        reader->swapTable();
    }
    lamp.setSampleRate (88200.0f);
    ASSERT_TRUE (lamp.setTable ("TABBD", false));
    lamp.setOversamplingExponent (0);
    lamp.update();
    lamp.swapTable();

    const auto c = valuesOf (transistorC);
    // The scale is 2048 / 18 rounded to float, so 0 V lands a hair past index 1024.
    const double position = 9.0 * (double)(2048.0f / 18.0f);
    EXPECT_NEAR (position, 1024.0000076, 1e-7);
    // fraction is about 7.6e-6, so the linear blend takes almost all of c[1024] and a trace of
    // c[1025]; the reader's result must equal that blend to double precision.
    const double fraction = position - 1024.0;
    double x = 0.0;
    emitter.processMono (x);
    EXPECT_DOUBLE_EQ (x, c[1024] * (1.0 - fraction) + c[1025] * fraction);
    EXPECT_NEAR (x, 5.42002e-10, 1e-15);

    // Inputs at the grid ends: +9 V gives the last table point, −9 V the first, which the shape
    // test puts at exactly 9.0.
    double top = 9.0, bottom = -9.0;
    collector.processStereo (top, bottom);
    EXPECT_EQ (top, (double)valuesOf (transistorB).back());
    EXPECT_EQ (bottom, 9.0);

    // 20 V lies past the +9 V end on both axes and still yields the table's maximum, the value at
    // the far corner.
    double u = 20.0, v = 20.0;
    lamp.lookupMono (u, v);
    EXPECT_EQ (u, (double)lampMaximumAmps);
}
// The tables never change once decoded: every reader of one table reads the same values, so eight
// instances of a model hold no eight copies.
TEST (EmbeddedTables, EveryReaderOfATableSharesOneCopy)
{
    // The two readers are set to different sample rates, yet both must point at one decoded table
    // whose first value is the blob's first value.
    DODTABBDTableReader first, second;
    for (auto* reader : { &first, &second })
    {
        reader->setSampleRate (reader == &first ? 88200.0f : 192000.0f);
        ASSERT_TRUE (reader->setTable ("TABBD", false));
        reader->setOversamplingExponent (0);
        reader->update();
        reader->swapTable();
    }
    ASSERT_NE (first.getActiveTable(), nullptr);
    EXPECT_EQ (first.getActiveTable(), second.getActiveTable());
    EXPECT_EQ (first.getActiveTable()[0], valuesOf (lampDriver)[0]);

    // The same sharing holds for the transistor readers, here without setting an oversampling
    // exponent.
    BossTransistorBTableReader collectors[2];
    for (auto& reader : collectors)
    {
        reader.setSampleRate (96000.0f);
        reader.setTable ("TransistorB", false);
        reader.update();
        reader.swapTable();
    }
    EXPECT_EQ (collectors[0].getActiveTable(), collectors[1].getActiveTable());
}
} // namespace
