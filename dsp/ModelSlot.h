#pragma once

// The five parameter slots of every compressor model. The two circuit slots hold the circuit's own
// controls, in the order its circuit names them: which one compresses and which releases differs by
// circuit, so whoever drives a model maps its controls onto these per model.
namespace ModelSlot
{
enum Index : int
{
    engage = 0,
    link = 1,
    circuitFirst = 2,
    circuitSecond = 3,
    level = 4
};

constexpr int count = 5;
} // namespace ModelSlot
