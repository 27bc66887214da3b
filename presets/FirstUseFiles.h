#pragma once

#include <juce_core/juce_core.h>

// A packaged install keeps the factory presets and the manual in a read-only system folder; the
// preset menu and "User Manual" look in the user's documents. On first use, copies go there.
namespace FirstUseFiles
{
// $VANTREL_SYSTEM_DATA_DIR when set, else the folder the Debian package installs.
juce::File systemDataFolder();

struct Outcome
{
    bool presetsCopied = false;
    bool manualCopied = false;
};

// Copies systemData/presets to presetFolder when presetFolder does not exist yet, whole or not at
// all, and systemData/<manualFile's name> to manualFile when that file is missing. Never writes over
// an existing file; a missing source is skipped; a failed copy leaves nothing behind.
Outcome copyMissing (const juce::File& systemData, const juce::File& presetFolder, const juce::File& manualFile);

// The above for this user's folders. Touches files: message thread only, never the audio thread.
Outcome copyMissing();
} // namespace FirstUseFiles
