#pragma once

#include <cmath>
#include <memory>

// tanh on -32..32 in steps of 1/1024, read with linear interpolation; the VCA's gain law.
class TanhTable
{
public:
    static constexpr int lastIndex = 65536;

    TanhTable() : entries (new double[lastIndex + 1])
    {
        // The argument advances by exact binary steps, so entry i is tanh of exactly -32 + i / 1024.
        double argument = -32.0;
        for (int i = 0; i <= lastIndex; ++i)
        {
            entries[(size_t)i] = std::tanh (argument);
            argument += 1.0 / 1024.0;
        }
    }

    // One table serves every instance: it never changes once built.
    static const TanhTable& shared()
    {
        static const TanhTable table;
        return table;
    }

    double operator() (double z) const
    {
        const double position = (z + 32.0) * 1024.0;
        if (!(position < (double)lastIndex))
            return entries[lastIndex];
        if (position < 0.0)
            return entries[0];
        const int index = (int)position;
        const double fraction = position - index;
        return (1.0 - fraction) * entries[(size_t)index] + fraction * entries[(size_t)index + 1];
    }

    double entry (int index) const { return entries[(size_t)index]; }

private:
    std::unique_ptr<double[]> entries;
};
