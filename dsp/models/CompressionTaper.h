#pragma once

#include <cmath>

// Audio taper of the compression controls (the VCA's sustain, the FET's and the Opto's comp), in
// single precision: 0 -> 0, 0.5 -> 0.70001, 1 -> 1.
inline float compressionTaper (float value) { return 1.0f - (std::pow (5.445f, 1.0f - value) - 1.0f) / 4.445f; }
