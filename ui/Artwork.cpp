/*
 * Decodes embedded PNG resources by name, or gives a null image when resources are not compiled in
 * or the name is unknown.
 */
#include "ui/Artwork.h"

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

juce::Image loadSharp (const char* resourceName)
{
    const juce::String name (resourceName);
    // For example, knob_comp_png looks up knob_comp_2x_png.
    return load ((name.upToLastOccurrenceOf ("_png", false, false) + "_2x_png").toRawUTF8());
}
} // namespace Artwork
