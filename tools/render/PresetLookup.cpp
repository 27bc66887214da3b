#include "tools/render/PresetLookup.h"

#include "processor/FactoryPrograms.h"
#include "tools/render/EditDistance.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace PresetLookup
{
namespace
{
// A preset as the menu names it: its path below the folder with '/' and without ".vtrp".
juce::String menuName (const juce::String& relativePath)
{
    return relativePath.replaceCharacter ('\\', '/').upToLastOccurrenceOf (".vtrp", false, true);
}

juce::String lastPart (const juce::String& name) { return name.fromLastOccurrenceOf ("/", false, false); }
} // namespace

Found find (const juce::String& named, const juce::File& presetFolder)
{
    Found found;
    // Something there, or written as a path from a folder, is taken as the file it names, so that
    // reading it says what is wrong with it.
    // (Existence as the kernel resolves the path from the working folder, links and ".." alike.)
    std::error_code error;
    if (std::filesystem::exists (named.toStdString(), error) || juce::File::isAbsolutePath (named) || named.startsWith ("./")
        || named.startsWith ("../"))
    {
        found.path = named;
        return found;
    }

    // Every name the menu would show; a factory sound the folder does not hold by that name too.
    struct Candidate
    {
        juce::String name;
        juce::File file;
        int factoryIndex = -1;
    };
    std::vector<Candidate> candidates;
    if (presetFolder.isDirectory())
        for (const auto& file : presetFolder.findChildFiles (juce::File::findFiles, true, "*.vtrp"))
            candidates.push_back ({ menuName (file.getRelativePathFrom (presetFolder)), file });
    const auto& factory = FactoryPrograms::entries();
    for (size_t i = 0; i < factory.size(); ++i)
    {
        const auto name = menuName (factory[i].path);
        if (std::none_of (candidates.begin(), candidates.end(), [&] (const Candidate& c) { return c.name.equalsIgnoreCase (name); }))
            candidates.push_back ({ name, {}, (int) i });
    }

    const auto wanted = menuName (named.trim());
    std::vector<const Candidate*> matches;
    for (const auto& c : candidates)
        if (c.name.equalsIgnoreCase (wanted) || (! wanted.contains ("/") && lastPart (c.name).equalsIgnoreCase (wanted)))
            matches.push_back (&c);

    if (matches.size() == 1)
    {
        if (matches[0]->factoryIndex >= 0)
            found.factoryIndex = matches[0]->factoryIndex;
        else
            found.path = matches[0]->file.getFullPathName();
        return found;
    }
    if (matches.size() > 1)
    {
        juce::StringArray alternatives;
        for (const auto* c : matches)
            alternatives.add ("'" + c->name + "'");
        found.error = "preset '" + named + "' names several: " + alternatives.joinIntoString (", ");
        return found;
    }

    juce::String nearest;
    int best = 4;
    for (const auto& c : candidates)
        for (const auto& candidate : { c.name, lastPart (c.name) })
        {
            const auto distance = EditDistance::between (wanted.toLowerCase(), candidate.toLowerCase());
            if (distance < best)
            {
                best = distance;
                nearest = c.name;
            }
        }
    found.error = "no preset file or preset named '" + named + "'"
                  + (nearest.isEmpty() ? juce::String() : "; did you mean '" + nearest + "'?");
    return found;
}
} // namespace PresetLookup
