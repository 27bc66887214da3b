#pragma once

// The host sample rates the circuits are built for: every filter, ramp and solver bound is derived
// from the rate, and outside this range those derivations no longer describe the circuit. The
// processor passes audio through unchanged at any other rate, and the renderer refuses such input.
namespace SampleRateRange
{
constexpr double minHz = 8000.0;
constexpr double maxHz = 384000.0;

constexpr bool supports (double rateHz) { return rateHz >= minHz && rateHz <= maxHz; }
} // namespace SampleRateRange
