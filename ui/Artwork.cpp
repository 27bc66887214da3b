#include "editor/Artwork.h"

#if VANTREL_HAS_RESOURCES
#include "BinaryData.h"
#endif

namespace Artwork
{
juce::Image load (const char* resourceName)
{
#if VANTREL_HAS_RESOURCES
    int size = 0;
    if (const auto* data = VantrelData::getNamedResource (resourceName, size))
        return juce::ImageFileFormat::loadFrom (data, (size_t)size);
#else
    juce::ignoreUnused (resourceName);
#endif
    return {};
}
} // namespace Artwork
