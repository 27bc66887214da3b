/*
 * Parses an embedded table blob: a fixed-size header at offsets given by TableBlobFormat, then the
 * values as little-endian 32-bit floats. The header is read first, and the caller passes the value
 * count when copying.
 */
#include "dsp/TableBlob.h"

#include "dsp/TableBlobFormat.h"

#include <cstring>

namespace
{
int32_t readInt (const unsigned char* bytes)
{
    // Little-endian on any host: byte 0 is the lowest.
    return (int32_t)((uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) | ((uint32_t)bytes[3] << 24));
}

float readFloat (const unsigned char* bytes)
{
    const auto bits = (uint32_t)readInt (bytes);
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace

std::optional<TableBlobHeader> readTableBlobHeader (const void* data, size_t sizeBytes)
{
    using namespace TableBlobFormat;
    // A null blob or one shorter than the header gives no header rather than a partial one.
    if (data == nullptr || sizeBytes < headerSize)
        return std::nullopt;

    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto* nameChars = reinterpret_cast<const char*> (bytes + fileNameOffset);

    TableBlobHeader header;
    // The name field need not end in a null; strnlen stops at the field's size.
    header.fileName = juce::String (nameChars, strnlen (nameChars, fileNameSize));
    header.kind = readInt (bytes + kindOffset);
    header.zeroField = readFloat (bytes + zeroFieldOffset);
    header.pointsPerAxis = readInt (bytes + pointsPerAxisOffset);
    header.numValues = readInt (bytes + numValuesOffset);
    header.inputMinimum = readFloat (bytes + inputMinimumOffset);
    header.inputMaximum = readFloat (bytes + inputMaximumOffset);
    return header;
}

void copyTableBlobValues (const void* data, size_t sizeBytes, int numValues, float* destination)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    for (int i = 0; i < numValues; ++i)
    {
        // Values past the end of the blob, or from a null blob, are written as zero, so
        // destination always gets numValues entries.
        const size_t offset = TableBlobFormat::headerSize + 4 * (size_t)i;
        destination[i] = (bytes != nullptr && offset + 4 <= sizeBytes) ? readFloat (bytes + offset) : 0.0f;
    }
}
