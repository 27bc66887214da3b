#pragma once

#include <string>
#include <vector>

// Writes one transfer table in the blob layout of dsp/TableBlobFormat.h.
bool writeTableBlob (const std::string& path, const std::string& tableName, int pointsPerAxis, float inputMinimum, float inputMaximum,
                     const std::vector<float>& values);
