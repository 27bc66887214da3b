#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>

namespace NaturalOrder
{
// Natural order, ignoring case ("take 2" before "Take 10"); names that differ only in case fall
// back to a plain comparison, so the order never depends on how the file system lists them.
inline void sortByName (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
               {
                   const auto nameA = a.getFileName(), nameB = b.getFileName();
                   const auto natural = nameA.compareNatural (nameB, false);
                   return natural != 0 ? natural < 0 : nameA.compare (nameB) < 0;
               });
}
} // namespace NaturalOrder
