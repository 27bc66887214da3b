/*
 * Holds a table reader's geometry and two value buffers. setTable sizes the buffers once, from the
 * first size it is given. A load, from a blob or a file, validates a table, takes its geometry and
 * writes its values into a buffer. shareValues instead points sharedValues at values owned
 * elsewhere. swap then activates the loaded values and flips loadIntoA, so the next load fills the
 * other buffer. rateToLoad decides whether a new table is needed for a sample rate.
 */
#include "dsp/TableBuffers.h"

#include "dsp/TableBlobFormat.h"
#include "dsp/TableFolder.h"

#include <algorithm>
#include <cmath>

// Every caller here passes maximum above minimum (the loads check it, the fallback uses -1..1), so
// range is never zero; e.g. 2 points on -1..1 give lastIndex 1, range 2, halfRange 1 and scale
// 0.5.
void TableBuffers::setGeometry (int points, int values, float minimum, float maximum)
{
    pointsPerAxis = points;
    numValues = values;
    lastIndex = points - 1;
    inputMinimum = minimum;
    inputMaximum = maximum;
    range = maximum - minimum;
    halfRange = range * 0.5f;
    scale = (float)(points - 1) / range;
}

void TableBuffers::allocateOnce (int size)
{
    // Only the first call allocates and later sizes are ignored, so allocatedValues stays the
    // capacity that later blobs are checked against.
    if (!buffersPending)
        return;
    buffersPending = false;
    allocatedValues = size;
    bufferA = std::make_unique<float[]> ((size_t)size);
    bufferB = std::make_unique<float[]> ((size_t)size);
}

bool TableBuffers::setTable (bool probeOnly, int size, int inputs, bool ownBuffers)
{
    numValues = size;

    if (size >= 1)
    {
        available = true;
        if (!probeOnly && ownBuffers)
            allocateOnce (size);
        return true;
    }

    available = false;
    if (probeOnly)
        return false;

    // Silent fallback: a 2-point table of zeros on -1..1.
    const int fallbackValues = inputs == 1 ? 2 : 4;
    setGeometry (2, fallbackValues, -1.0f, 1.0f);
    allocateOnce (fallbackValues);
    std::fill (bufferA.get(), bufferA.get() + allocatedValues, 0.0f);
    std::fill (bufferB.get(), bufferB.get() + allocatedValues, 0.0f);
    activeTable = bufferA.get();
    return false;
}

std::optional<float> TableBuffers::rateToLoad (float sampleRate) const
{
    // Example: exponent 3 gives 8, so 48 kHz builds at 384 kHz; at 96 kHz the cap of 4, and at 192
    // kHz the cap of 2, also give 384 kHz.
    int factor = (int)std::pow (2.0f, (float)oversamplingExponent);
    if (sampleRate > 68100.0f)
        factor = std::min (factor, 4);
    if (sampleRate > 136200.0f)
        factor = std::min (factor, 2);

    const float tableRate = (float)factor * sampleRate;
    // preparedRate starts at -1, so the first positive rate always yields a value.
    if (tableRate == preparedRate)
        return std::nullopt;
    return tableRate;
}

void TableBuffers::swap()
{
    if (!ready)
        return;
    // loadDestination is read before loadIntoA flips, so the buffer just filled becomes active and
    // the next load writes into the other one; shared values win when they are set.
    activeTable = sharedValues != nullptr ? sharedValues : loadDestination();
    ready = false;
    loadIntoA = !loadIntoA;
}

bool TableBuffers::loadFromMemory (const juce::String& name, const void* data, size_t sizeBytes, float* destination, int inputs,
                                   bool checkKind)
{
    const auto header = readTableBlobHeader (data, sizeBytes);
    if (!header || header->fileName != name + TableBlobFormat::fileNameSuffix || header->zeroField != 0.0f)
        return false;
    if (checkKind && header->kind != TableBlobFormat::kindFloatTable)
        return false;

    // The buffers were sized once; a table that does not fit them or its own axes would be read out of bounds.
    const auto points = (juce::int64)header->pointsPerAxis;
    // The 64-bit count keeps points * points from overflowing; e.g. two inputs and 65 points need
    // exactly 4225 values.
    const auto expectedValues = inputs == 1 ? points : points * points;
    // The negated comparison also rejects a NaN minimum or maximum.
    if (destination == nullptr || points < 2 || header->numValues != expectedValues || header->numValues > allocatedValues
        || !(header->inputMaximum > header->inputMinimum))
        return false;

    setGeometry (header->pointsPerAxis, header->numValues, header->inputMinimum, header->inputMaximum);
    copyTableBlobValues (data, sizeBytes, numValues, destination);
    return true;
}

bool TableBuffers::shareValues (const juce::String& name, const TableBlobHeader& header, const float* values, int inputs)
{
    const auto points = (juce::int64)header.pointsPerAxis;
    const auto expectedValues = inputs == 1 ? points : points * points;
    // The same checks as loadFromMemory, but with no kind check and no capacity check, since
    // nothing is copied into the buffers.
    if (values == nullptr || header.fileName != name + TableBlobFormat::fileNameSuffix || header.zeroField != 0.0f || points < 2
        || header.numValues != expectedValues || !(header.inputMaximum > header.inputMinimum))
        return false;

    setGeometry (header.pointsPerAxis, header.numValues, header.inputMinimum, header.inputMaximum);
    sharedValues = values;
    return true;
}

bool TableBuffers::loadFromFile (const juce::String& name, float* destination, int inputs)
{
    // The whole capacity is zeroed first, so any failure below leaves a silent table rather than
    // older values.
    if (destination != nullptr)
        std::fill (destination, destination + allocatedValues, 0.0f);

    const auto file = tableFileFor (name);
    // tableFileFor gives an invalid File for any name that could lead out of the folder.
    if (file == juce::File() || !tableFolder().isDirectory() || !file.existsAsFile())
        return false;

    juce::MemoryBlock data;
    if (!file.loadFileAsData (data))
        return false;
    // File tables, unlike embedded blobs, must carry the float-table kind.
    return loadFromMemory (name, data.getData(), data.getSize(), destination, inputs, true);
}

int TableBuffers::readSizeFromFile (const juce::String& name)
{
    const auto file = tableFileFor (name);
    if (file == juce::File() || !file.existsAsFile())
        return 0;

    juce::MemoryBlock header;
    juce::FileInputStream stream (file);
    // Only the header is read; a file too short for it gives 0, which setTable treats as no table.
    if (!stream.openedOk() || stream.readIntoMemoryBlock (header, (ssize_t)TableBlobFormat::headerSize) != TableBlobFormat::headerSize)
        return 0;
    const auto fields = readTableBlobHeader (header.getData(), header.getSize());
    // A negative count in the header is reported as 0.
    return fields ? std::max (fields->numValues, 0) : 0;
}
