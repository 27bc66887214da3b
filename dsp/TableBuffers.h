#pragma once

#include "dsp/TableBlob.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// Geometry, double buffer and loading state shared by the one- and two-input table readers.
struct TableBuffers
{
    int pointsPerAxis = 0;
    int numValues = 0;
    int lastIndex = 0;
    float inputMinimum = 0.0f;
    float inputMaximum = 0.0f;
    float range = 0.0f;
    float halfRange = 0.0f;
    float scale = 0.0f;
    juce::String tableName;
    bool buffersPending = true;
    std::unique_ptr<float[]> bufferA;
    std::unique_ptr<float[]> bufferB;
    int allocatedValues = 0;
    bool loadIntoA = false;
    bool available = false;
    int oversamplingExponent = 0;
    float preparedRate = -1.0f;
    bool ready = false;
    const float* activeTable = nullptr;
    // Values owned elsewhere (immutable, shared by every reader of the table); the next swap activates them.
    const float* sharedValues = nullptr;

    // After the table name is stored: size is the table's number of values as its source reports it; inputs is 1 or 2.
    // A reader whose values are shared (shareValues) passes ownBuffers false and allocates none.
    bool setTable (bool probeOnly, int size, int inputs, bool ownBuffers = true);

    float* loadDestination() const { return loadIntoA ? bufferA.get() : bufferB.get(); }

    // The rate a new table would be built for, or nothing when the table is already prepared for it.
    std::optional<float> rateToLoad (float sampleRate) const;

    void swap();

    // Validates a blob for this reader (name, zero field, a size that fits the buffers and the inputs), takes its
    // geometry and copies its values. The embedded source does not check the kind field; the file source does.
    bool loadFromMemory (const juce::String& name, const void* data, size_t sizeBytes, float* destination, int inputs, bool checkKind);

    bool loadFromFile (const juce::String& name, float* destination, int inputs);

    // Validates a decoded table as loadFromMemory validates a blob, takes its geometry and points the
    // reader at its values instead of copying them.
    bool shareValues (const juce::String& name, const TableBlobHeader& header, const float* values, int inputs);
    static int readSizeFromFile (const juce::String& name);

private:
    void setGeometry (int points, int values, float minimum, float maximum);
    void allocateOnce (int size);
};
