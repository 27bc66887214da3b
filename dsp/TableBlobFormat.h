#pragma once

#include <cstddef>
#include <cstdint>

// Byte layout of a transfer-table blob (little-endian): a fixed header followed by n float32 values.
namespace TableBlobFormat
{
constexpr size_t fileNameOffset = 0;
constexpr size_t fileNameSize = 128;
constexpr size_t kindOffset = 128;
constexpr size_t zeroFieldOffset = 132;
constexpr size_t pointsPerAxisOffset = 136;
constexpr size_t unusedOneOffset = 140;
constexpr size_t numValuesOffset = 144;
constexpr size_t inputMinimumOffset = 148;
constexpr size_t inputMaximumOffset = 152;
constexpr size_t reservedOffset = 156;
constexpr size_t headerSize = 164;

constexpr int32_t kindFloatTable = 1;
constexpr const char* fileNameSuffix = "Output.dat";
} // namespace TableBlobFormat
