/*
 * Builds table blobs in memory in the layout TableBlobFormat defines and checks the table readers
 * against them, through small subclasses that serve a blob from memory and through real files
 * written into the table folder. Each reader is driven in the order setSampleRate, setTable,
 * setOversamplingExponent, update, swapTable. update loads into an idle buffer, and swapTable
 * makes that buffer the one that processMono and lookupMono read. The tests pin down several
 * behaviours: linear and bilinear interpolation that clamps at the grid ends, reloading only when
 * the table rate changes, silent fallbacks, rejection of foreign or damaged blobs, and table names
 * that try to leave the folder.
 */
#include "dsp/EmbeddedTableReaders.h"
#include "dsp/TableBlobFormat.h"
#include "dsp/TableFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// Lays out a zero-filled header of headerSize bytes, with the file name at offset 0 and each field
// at its TableBlobFormat offset, followed by the values as 4-byte floats; the ramp's 5 values make
// headerSize + 20 bytes. Points, values, kind and the zero field are written exactly as given, so
// callers can build inconsistent headers on purpose.
std::vector<char> makeBlob (const juce::String& fileName, int points, int values, float minimum, float maximum,
                            const std::function<float (int)>& valueAt, int kind = 1, float zeroField = 0.0f)
{
    using namespace TableBlobFormat;
    // Zero-filling leaves the name's terminator and every field not written below at zero.
    std::vector<char> blob (headerSize + 4 * (size_t)values, 0);
    std::memcpy (blob.data(), fileName.toRawUTF8(), (size_t)fileName.length());
    // Fields go in by memcpy in host byte order, so no aligned access into the char buffer is
    // needed.
    const auto putInt = [&] (size_t offset, int32_t v) { std::memcpy (blob.data() + offset, &v, 4); };
    const auto putFloat = [&] (size_t offset, float v) { std::memcpy (blob.data() + offset, &v, 4); };
    putInt (kindOffset, kind);
    putFloat (zeroFieldOffset, zeroField);
    putInt (pointsPerAxisOffset, points);
    putInt (unusedOneOffset, 1);
    putInt (numValuesOffset, values);
    putFloat (inputMinimumOffset, minimum);
    putFloat (inputMaximumOffset, maximum);
    for (int i = 0; i < values; ++i)
        putFloat (headerSize + 4 * (size_t)i, valueAt (i));
    return blob;
}

// A 5-point ramp on -2..2 whose value is 10 × index: interpolation results follow from the geometry alone.
std::vector<char> rampBlob()
{
    // Values 0, 10, 20, 30, 40 sit at inputs -2, -1, 0, 1, 2, one unit apart.
    return makeBlob ("RampOutput.dat", 5, 5, -2.0f, 2.0f, [] (int i) { return 10.0f * (float)i; });
}

// A 3 × 3 surface T(a, b) = 10a + b on -1..1; bilinear interpolation reproduces it exactly.
std::vector<char> planeBlob()
{
    // Index i is row i / 3 and column i % 3, so i = 5 holds 10 × 1 + 2 = 12.
    return makeBlob ("PlaneOutput.dat", 3, 9, -1.0f, 1.0f, [] (int i) { return (float)(10 * (i / 3) + i % 3); });
}

// Serves one in-memory blob under one name and counts loads.
struct MemoryReader : NL1TableReader
{
    // Tests replace this blob to feed the reader damaged or shortened data.
    std::vector<char> blob = rampBlob();
    juce::String ownName = "Ramp";
    // Counts every loadTable call, including calls for other names that fail.
    int loads = 0;

    bool loadTable (juce::String tableName, float* destination) override
    {
        ++loads;
        // A name other than ownName fails before the blob is parsed.
        return tableName == ownName && loadFromBlob (tableName, blob.data(), blob.size(), destination);
    }

    int readTableSize() override
    {
        // Reports the value count straight from the blob's header, 5 for the ramp, and 0 while
        // another name is selected.
        return table.tableName == ownName ? (int)*reinterpret_cast<const int32_t*> (blob.data() + TableBlobFormat::numValuesOffset) : 0;
    }
};

struct MemoryReaderB : NL1TableReaderB
{
    std::vector<char> blob = planeBlob();

    bool loadTable (juce::String tableName, float* destination) override
    {
        return tableName == "Plane" && loadFromBlob (tableName, blob.data(), blob.size(), destination);
    }

    int readTableSize() override { return table.tableName == "Plane" ? 9 : 0; }
};

// Runs the preparation order with oversampling exponent 0 and returns what setTable said. That
// result tells whether the name is known, not whether the load succeeded.
template <typename Reader> bool setUp (Reader& reader, const juce::String& name, float rate = 88200.0f)
{
    reader.setSampleRate (rate);
    // false asks for a real selection; true would only probe the name.
    const bool found = reader.setTable (name, false);
    reader.setOversamplingExponent (0);
    reader.update();
    // Without the swap the freshly loaded table would stay idle and lookups would still read the
    // previous one.
    reader.swapTable();
    return found;
}

TEST (TableReader, OneInputLookupInterpolatesAndNeverExtrapolates)
{
    MemoryReader reader;
    ASSERT_TRUE (setUp (reader, "Ramp"));

    // Grid: -2, -1, 0, 1, 2 hold 0, 10, 20, 30, 40.
    const std::pair<double, double> cases[] = { { -2.0, 0.0 },
                                                { -1.5, 5.0 },
                                                { 0.0, 20.0 },
                                                { 0.25, 22.5 },
                                                { 1.999, 39.99 },
                                                { 2.0, 40.0 },
                                                { 2.0001, 40.0 },
                                                { 100.0, 40.0 },
                                                { -2.0001, 0.0 },
                                                { -1e9, 0.0 },
                                                { std::numeric_limits<double>::infinity(), 40.0 } };
    // 0.25 lies a quarter of the way from 0 (20) to 1 (30), giving 22.5. Inputs past either end,
    // infinity included, give the end value instead of extending the slope.
    for (auto [input, expected] : cases)
    {
        double x = input;
        reader.processMono (x);
        EXPECT_NEAR (x, expected, 1e-9) << input;
    }

    // Each channel goes through the same table on its own: -1 and 1 hit the grid points holding 10
    // and 30.
    double left = -1.0, right = 1.0;
    reader.processStereo (left, right);
    EXPECT_DOUBLE_EQ (left, 10.0);
    EXPECT_DOUBLE_EQ (right, 30.0);
}

TEST (TableReader, TwoInputLookupIsBilinearAndClampsEachInput)
{
    MemoryReaderB reader;
    ASSERT_TRUE (setUp (reader, "Plane"));

    // Position along an axis = input + 1 on this grid, so the value is 10(u + 1) + (v + 1) inside the range.
    const struct
    {
        double u, v, expected;
    } cases[] = { { -1.0, -1.0, 0.0 }, { 0.5, -0.25, 15.75 }, { 0.0, 0.0, 11.0 }, { 5.0, 5.0, 22.0 },
                  { -5.0, 5.0, 2.0 },  { 5.0, -5.0, 20.0 },   { 0.25, 9.0, 14.5 } };
    // (0.5, -0.25) sits at positions 1.5 and 0.75, giving 15 + 0.75 = 15.75; (5, 5) clamps both
    // inputs to 1 and gives 22; (0.25, 9) clamps only v, giving 12.5 + 2 = 14.5.
    for (const auto& c : cases)
    {
        double u = c.u, v = c.v;
        reader.lookupMono (u, v);
        EXPECT_NEAR (u, c.expected, 1e-9) << c.u << ", " << c.v;
    }

    double leftU = 0.0, rightU = 1.0, leftV = 1.0, rightV = 0.0;
    // Arguments go left u, right u, left v, right v: left (0, 1) gives 10 + 2 = 12 and right (1,
    // 0) gives 20 + 1 = 21.
    reader.lookupStereo (leftU, rightU, leftV, rightV);
    EXPECT_DOUBLE_EQ (leftU, 12.0);
    EXPECT_DOUBLE_EQ (rightU, 21.0);

    double untouched = 0.3;
    // The one-input call on a two-input reader leaves the sample unchanged.
    reader.processMono (untouched);
    EXPECT_EQ (untouched, 0.3);
}

TEST (TableReader, UpdateLoadsOncePerTableRateAndSwapAlternatesBuffers)
{
    MemoryReader reader;
    reader.setSampleRate (88200.0f);
    reader.setTable ("Ramp", false);
    reader.setOversamplingExponent (0);
    reader.update();
    // A second update with the same table and rate does not load again.
    reader.update();
    EXPECT_EQ (reader.loads, 1);
    reader.swapTable();
    const float* first = reader.getActiveTable();
    ASSERT_NE (first, nullptr);

    // With no fresh load pending, swapTable keeps the same buffer active.
    reader.swapTable();
    EXPECT_EQ (reader.getActiveTable(), first) << "no fresh load, no swap";

    // A new rate loads into the idle buffer; the active one stays until the swap.
    reader.setSampleRate (96000.0f);
    reader.update();
    EXPECT_EQ (reader.loads, 2);
    EXPECT_EQ (reader.getActiveTable(), first);
    reader.swapTable();
    EXPECT_NE (reader.getActiveTable(), first);

    // Above 136200 Hz the factor is capped at 2: exponents 1 and 3 give the same table rate.
    reader.setSampleRate (150000.0f);
    // Exponent 3 would ask for a factor of 8 and exponent 1 for 2; capped, both give a factor of 2
    // at this rate, so switching to exponent 1 below loads nothing.
    reader.setOversamplingExponent (3);
    reader.update();
    EXPECT_EQ (reader.loads, 3);
    reader.setOversamplingExponent (1);
    reader.update();
    EXPECT_EQ (reader.loads, 3);

    // The table loaded for exponent 3 is still pending; after initCoefficients the swap leaves the
    // earlier table active.
    reader.initCoefficients();
    const float* before = reader.getActiveTable();
    reader.swapTable();
    EXPECT_EQ (reader.getActiveTable(), before) << "initCoefficients drops a pending table";
}

TEST (TableReader, ProbeOnlyChangesNothing)
{
    MemoryReader fresh;
    EXPECT_TRUE (fresh.setTable ("Ramp", true));
    EXPECT_FALSE (fresh.setTable ("Other", true));
    EXPECT_EQ (fresh.getActiveTable(), nullptr);
    double x = 1.0;
    fresh.processMono (x);
    EXPECT_EQ (x, 0.0) << "no table yet reads as silence";

    MemoryReader reader;
    ASSERT_TRUE (setUp (reader, "Ramp"));
    const float* active = reader.getActiveTable();
    // A failed probe for another name leaves the active table and its output untouched: input 0
    // still reads 20.
    EXPECT_FALSE (reader.setTable ("Other", true));
    EXPECT_EQ (reader.getActiveTable(), active);
    double y = 0.0;
    reader.processMono (y);
    EXPECT_DOUBLE_EQ (y, 20.0);
}

// An embedded reader given a table name that isn't its own reports false, marks itself unavailable
// and outputs 0 across and beyond its input range.
TEST (TableReader, ForeignNameInstallsSilentFallback)
{
    BossTransistorBTableReader reader;
    EXPECT_FALSE (setUp (reader, "TransistorC"));
    EXPECT_FALSE (reader.isAvailable());
    for (double input : { -20.0, -9.0, 0.0, 0.5, 9.0, 20.0 })
    {
        double x = input;
        reader.processMono (x);
        EXPECT_EQ (x, 0.0) << input;
    }

    // The two-input embedded reader falls back the same way.
    DODTABBDTableReader surface;
    EXPECT_FALSE (setUp (surface, "TransistorB"));
    double u = 9.0, v = 9.0;
    surface.lookupMono (u, v);
    EXPECT_EQ (u, 0.0);
}

TEST (TableReader, ForeignOrDamagedBlobLeavesPreviousTable)
{
    MemoryReader reader;
    ASSERT_TRUE (setUp (reader, "Ramp"));
    const float* active = reader.getActiveTable();

    // In order: a foreign file name, a non-zero zero field, more values than the buffers hold, and
    // an axis of 7 points over only 5 values.
    const std::vector<char> damaged[] = {
        makeBlob ("WrongOutput.dat", 5, 5, -2.0f, 2.0f, [] (int) { return 1.0f; }),
        makeBlob (
            "RampOutput.dat", 5, 5, -2.0f, 2.0f, [] (int) { return 1.0f; }, 1, 0.5f),
        makeBlob ("RampOutput.dat", 9, 9, -2.0f, 2.0f, [] (int) { return 1.0f; }), // larger than the buffers
        makeBlob ("RampOutput.dat", 7, 5, -2.0f, 2.0f, [] (int) { return 1.0f; }), // axis longer than the values
    };
    // Stepping the rate by 1000 Hz each pass forces update to attempt a fresh load, since an
    // unchanged table rate loads nothing.
    float rate = 100000.0f;
    for (const auto& blob : damaged)
    {
        reader.blob = blob;
        reader.setSampleRate (rate += 1000.0f);
        reader.update();
        reader.swapTable();
        // Each rejected blob leaves the ramp active, so input 0 still maps to 20.
        EXPECT_EQ (reader.getActiveTable(), active);
        double x = 0.0;
        reader.processMono (x);
        EXPECT_DOUBLE_EQ (x, 20.0);
    }
}

TEST (TableReader, ShortBlobReadsMissingValuesAsZero)
{
    MemoryReader reader;
    // Cutting 8 bytes drops the last two floats while the header still claims 5 values.
    reader.blob.resize (reader.blob.size() - 8);
    ASSERT_TRUE (setUp (reader, "Ramp"));
    const float* values = reader.getActiveTable();
    // Values present in the blob load as written and the missing tail reads 0.
    EXPECT_EQ (values[2], 20.0f);
    EXPECT_EQ (values[3], 0.0f);
    EXPECT_EQ (values[4], 0.0f);
}

struct TableFolderTest : ::testing::Test
{
    // Creates the table folder before each test; teardown removes the folder's grandparent and
    // everything under it.
    void SetUp() override { ASSERT_TRUE (tableFolder().createDirectory()); }
    void TearDown() override { tableFolder().getParentDirectory().getParentDirectory().deleteRecursively(); }

    // Creates the file's directory, then writes the blob, failing the test on either error.
    static void write (const juce::File& file, const std::vector<char>& blob)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (blob.data(), blob.size()));
    }
};

TEST_F (TableFolderTest, BaseReaderLoadsFromTheDocumentsTableFolder)
{
    EXPECT_TRUE (tableFolder().isAChildOf (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)));
    EXPECT_TRUE (tableFolder().getFullPathName().endsWith ("Movira/Library/Tables"));

    // The base reader, with no loadTable override, finds the table named Ramp in RampOutput.dat
    // inside the folder.
    write (tableFolder().getChildFile ("RampOutput.dat"), rampBlob());
    NL1TableReader reader;
    ASSERT_TRUE (setUp (reader, "Ramp"));
    double x = 1.5;
    reader.processMono (x);
    // 1.5 is halfway between 1 (30) and 2 (40).
    EXPECT_DOUBLE_EQ (x, 35.0);

    NL1TableReaderB surface;
    write (tableFolder().getChildFile ("PlaneOutput.dat"), planeBlob());
    ASSERT_TRUE (setUp (surface, "Plane"));
    double u = 0.0, v = 1.0;
    // (0, 1) sits at positions 1 and 2: 10 + 2 = 12.
    surface.lookupMono (u, v);
    EXPECT_DOUBLE_EQ (u, 12.0);
}

TEST_F (TableFolderTest, FileSourceRejectsOtherKindsAndMissingFiles)
{
    write (tableFolder().getChildFile ("RampOutput.dat"),
           makeBlob (
               "RampOutput.dat", 5, 5, -2.0f, 2.0f, [] (int) { return 1.0f; }, 2));
    NL1TableReader reader;
    // The file exists, so the name counts as known, yet a kind of 2 makes the load fail and no
    // table becomes active.
    EXPECT_TRUE (reader.setTable ("Ramp", false));
    reader.update();
    reader.swapTable();
    EXPECT_EQ (reader.getActiveTable(), nullptr);

    NL1TableReader missing;
    EXPECT_FALSE (setUp (missing, "Absent"));
    double x = 1.0;
    missing.processMono (x);
    EXPECT_EQ (x, 0.0);

    // A directory named like a table file is not read as one.
    tableFolder().getChildFile ("FolderOutput.dat").createDirectory();
    NL1TableReader folder;
    EXPECT_FALSE (setUp (folder, "Folder"));
}

TEST_F (TableFolderTest, NamesNeverReachOutsideTheFolder)
{
    // Valid tables placed just outside the folder, reachable only through path tricks in the name.
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // The header names match what each path trick would ask for, so only the name check can reject
    // these.
    write (tableFolder().getParentDirectory().getChildFile ("EscapeOutput.dat"),
           makeBlob ("../EscapeOutput.dat", 5, 5, -2.0f, 2.0f, [] (int) { return 7.0f; }));
    write (documents.getChildFile ("RootOutput.dat"),
           makeBlob ((documents.getFullPathName() + "/Root") + "Output.dat", 5, 5, -2.0f, 2.0f, [] (int) { return 7.0f; }));

    // Backslash and forward-slash parents, an absolute path, a dotted relative path and the empty
    // name must all resolve to no file.
    const juce::String names[] = { "../Escape", "..\\Escape", documents.getFullPathName() + "/Root", "./../Escape", "" };
    for (const auto& name : names)
    {
        // tableFileFor answers a default File for every rejected name.
        EXPECT_EQ (tableFileFor (name), juce::File()) << name;
        NL1TableReader reader;
        EXPECT_FALSE (setUp (reader, name)) << name;
        double x = 0.0;
        reader.processMono (x);
        EXPECT_EQ (x, 0.0) << name;
    }

    // A link inside the folder that points outside it is not followed.
    write (documents.getChildFile ("Elsewhere.dat"), makeBlob ("LinkOutput.dat", 5, 5, -2.0f, 2.0f, [] (int) { return 7.0f; }));
    // Creates LinkOutput.dat in the folder as a link to the file outside it.
    ASSERT_TRUE (documents.getChildFile ("Elsewhere.dat").createSymbolicLink (tableFolder().getChildFile ("LinkOutput.dat"), true));
    NL1TableReader linked;
    EXPECT_FALSE (setUp (linked, "Link"));
    // The linked-to file lies outside the tree the fixture removes, so it is deleted here.
    documents.getChildFile ("Elsewhere.dat").deleteFile();
}
} // namespace
