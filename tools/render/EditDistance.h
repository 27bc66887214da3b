/*
 * Computes Levenshtein distance with two rolling rows of b.length() + 1 cells, each the cheapest
 * of deletion, insertion or substitution. For example, "kitten" to "sitting" gives 3, and an empty
 * string gives the other string's length.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

// Levenshtein distance, for suggesting what a mistyped option or preset name meant.
namespace EditDistance
{
inline int between (const juce::String& a, const juce::String& b)
{
    std::vector<int> previous ((size_t)b.length() + 1), current (previous.size());
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = (int)j;
    for (int i = 1; i <= a.length(); ++i)
    {
        current[0] = i;
        for (int j = 1; j <= b.length(); ++j)
        {
            const int substitution = previous[(size_t)j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[(size_t)j] = std::min ({ previous[(size_t)j] + 1, current[(size_t)j - 1] + 1, substitution });
        }
        std::swap (previous, current);
    }
    return previous.back();
}
} // namespace EditDistance
