#pragma once

#include <cmath>

// Audio taper of the compression controls, in single precision: 0 at value 0, 1 at value 1.
inline float compressionTaper (float value) { return 1.0f - (std::pow (5.445f, 1.0f - value) - 1.0f) / 4.445f; }
