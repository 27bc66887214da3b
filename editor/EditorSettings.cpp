/*
 * Keeps the editor's scale percent for the user as a one-attribute XML file in the config folder
 * and reads it back. Loading falls back to 100 whenever it cannot trust the file: a path that is
 * not a regular file, a file over 64 KiB, XML that fails to parse or has the wrong root tag, or a
 * value not listed in scalePercents. Saving writes a temporary file beside the target and then
 * swaps it in.
 */
#include "editor/EditorSettings.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace EditorSettings
{
namespace
{
constexpr const char* rootTag = "VantrelTR8140Editor";
constexpr const char* scaleAttribute = "scalePercent";
// Any file larger than this is ignored rather than parsed; the file saveScalePercent writes is far
// smaller.
constexpr juce::int64 maxFileBytes = 64 * 1024;

bool isOffered (int percent)
{
    // Only a listed size counts: a value of 125 from a hand-edited file is rejected, and loading
    // then returns 100.
    return std::find (std::begin (scalePercents), std::end (scalePercents), percent) != std::end (scalePercents);
}

juce::File configFolder()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // The XDG rules ignore a relative path.
    if (juce::File::isAbsolutePath (xdg))
        return juce::File (xdg);
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
}
} // namespace

juce::File file() { return configFolder().getChildFile ("Movira").getChildFile ("VantrelTR8140.settings"); }

int loadScalePercent()
{
    const auto settings = file();
    // Only a regular file is read: a FIFO put there would block the editor.
    std::error_code error;
    if (!std::filesystem::is_regular_file (settings.getFullPathName().toStdString(), error) || settings.getSize() > maxFileBytes)
        return 100;
    const auto document = juce::XmlDocument::parse (settings);
    if (document == nullptr || !document->hasTagName (rootTag))
        return 100;
    const auto percent = document->getIntAttribute (scaleAttribute, 100);
    return isOffered (percent) ? percent : 100;
}

bool saveScalePercent (int percent)
{
    if (!isOffered (percent))
        return false;
    const auto settings = file();
    // createDirectory also reports success when the folder already exists, so only a real failure
    // stops the save; a directory sitting at the file's own path stops it too.
    if (settings.isDirectory() || !settings.getParentDirectory().createDirectory())
        return false;

    juce::XmlElement document (rootTag);
    document.setAttribute (scaleAttribute, percent);
    juce::TemporaryFile temporary (settings);
    if (!document.writeTo (temporary.getFile()))
        return false;
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace EditorSettings
