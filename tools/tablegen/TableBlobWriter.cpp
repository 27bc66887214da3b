/*
 * Serialises one float table into a zero-filled byte blob, a header followed by four bytes per
 * value, and hands it to SafeOutput::writeFile.
 */
#include "tools/tablegen/TableBlobWriter.h"

#include "dsp/TableBlobFormat.h"
#include "tools/common/SafeOutput.h"

#include <cstring>
#include <iostream>

namespace
{
void putInt (std::vector<unsigned char>& blob, size_t offset, int32_t value)
{
    // Little-endian whatever the host: 513 = 0x201 becomes the bytes 01 02 00 00.
    const auto bits = (uint32_t)value;
    for (int i = 0; i < 4; ++i)
        blob[offset + (size_t)i] = (unsigned char)(bits >> (8 * i));
}

void putFloat (std::vector<unsigned char>& blob, size_t offset, float value)
{
    uint32_t bits;
    // The float's bit pattern is copied, not converted to an integer.
    std::memcpy (&bits, &value, sizeof (bits));
    putInt (blob, offset, (int32_t)bits);
}
} // namespace

bool writeTableBlob (const std::string& path, const std::string& tableName, int pointsPerAxis, float inputMinimum, float inputMaximum,
                     const std::vector<float>& values)
{
    using namespace TableBlobFormat;
    const std::string fileName = tableName + fileNameSuffix;
    // The name must leave at least one byte of its field zero, which terminates it; a longer name
    // writes nothing.
    if (fileName.size() >= fileNameSize)
        return false;

    std::vector<unsigned char> blob (headerSize + 4 * values.size(), 0);
    std::memcpy (blob.data() + fileNameOffset, fileName.data(), fileName.size());
    putInt (blob, kindOffset, kindFloatTable);
    putFloat (blob, zeroFieldOffset, 0.0f);
    putInt (blob, pointsPerAxisOffset, pointsPerAxis);
    putInt (blob, unusedOneOffset, 1);
    putInt (blob, numValuesOffset, (int32_t)values.size());
    putFloat (blob, inputMinimumOffset, inputMinimum);
    putFloat (blob, inputMaximumOffset, inputMaximum);
    for (size_t i = 0; i < values.size(); ++i)
        putFloat (blob, headerSize + 4 * i, values[i]);

    const auto error = SafeOutput::writeFile (path, blob.data(), blob.size(), {}, "table");
    // An empty error string means the file was written.
    if (!error.empty())
        std::cerr << "vantrel-tablegen: " << error << "\n";
    return error.empty();
}
