/*
 * Loads a preset file chosen anywhere into the processor and turns the result into a message.
 * Failures leave the preset path alone and say why. Successes store the file's preset path, flag
 * the program and parameters as changed and tell the host, adding a note when the file came from a
 * newer version.
 */
#include "presets/PresetFileLoad.h"

#include "presets/DialogParts.h"
#include "presets/PresetFile.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFolder.h"

namespace PresetFileLoad
{
Outcome load (VantrelTR8140AudioProcessor& processor, const juce::File& file)
{
    const auto shown = "\"" + DialogParts::shownPath (file) + "\"";
    const auto status = processor.loadPatch (PresetFile::read (file), true);
    switch (status)
    {
        case PatchLoadResult::NotAPatch:
        // A bank file gets the same answer as an unreadable one, and the preset path is not
        // changed.
        case PatchLoadResult::BankLoaded:
            return { false, shown + "\nis not a Vantrel TR8140 preset, or could not be read." };
        case PatchLoadResult::WrongDevice:
            return { false, shown + "\nis a preset for another Movira device." };
        case PatchLoadResult::PresetLoaded:
        case PatchLoadResult::NewerVersion:
            break;
    }

    processor.setCurrentPresetPath (PresetFolder::toPresetPath (file));
    processor.programChanged = true;
    processor.parametersChanged = true;
    processor.updateHostDisplay();
    if (status != PatchLoadResult::NewerVersion)
        return { true, {} };
    return {
        true,
        shown
            + "\nwas made using a newer version of Vantrel TR8140.\nTo use this preset correctly, please install the newest version from: "
            + VANTREL_DOWNLOAD_URL
    };
}
} // namespace PresetFileLoad
