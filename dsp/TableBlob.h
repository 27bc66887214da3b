#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Header fields of a transfer-table blob (layout in dsp/TableBlobFormat.h).
struct TableBlobHeader
{
    juce::String fileName;
    int kind = 0;
    float zeroField = 0.0f;
    int pointsPerAxis = 0;
    int numValues = 0;
    float inputMinimum = 0.0f;
    float inputMaximum = 0.0f;
};

// Empty when the data is shorter than a header.
std::optional<TableBlobHeader> readTableBlobHeader (const void* data, size_t sizeBytes);

// Copies numValues values; values past the end of the data become 0.
void copyTableBlobValues (const void* data, size_t sizeBytes, int numValues, float* destination);
