/*
 * Shows the Standalone app's two notes through the shared alert box, at most one per timer tick.
 * The first-start note appears once per user, recorded by a marker file beside the editor
 * settings. The no-device note appears once, after the grace time, if the processor still has no
 * sample rate. Neither is shown while the alert is already visible, so neither replaces a message
 * on screen.
 */
#include "editor/StandaloneNotes.h"

#include "editor/EditorSettings.h"
#include "presets/MoviraAlertComponent.h"

// firstStartPending is settled here: only in the Standalone wrapper, and only when the marker file
// is absent.
StandaloneNotes::StandaloneNotes (juce::AudioProcessor& p, MoviraAlertComponent& box) :
    processor (p), alert (box), standalone (p.wrapperType == juce::AudioProcessor::wrapperType_Standalone),
    firstStartPending (standalone && !shownMarker().exists())
{
}

juce::File StandaloneNotes::shownMarker() { return EditorSettings::file().getSiblingFile ("VantrelTR8140.first-start-shown"); }

juce::String StandaloneNotes::firstStartText()
{
    return "Your input starts muted, so that speakers cannot feed back into a microphone.\n\n"
           "To play through the pedal: Options (top left of this window) > Audio/MIDI Settings. "
           "Choose JACK or ALSA and your interface there, then untick \"Mute audio input\".";
}

juce::String StandaloneNotes::noDeviceText()
{
    return "No audio device is open.\n\n"
           "Start JACK (qjackctl, or jackd from package jackd2) or connect an interface that ALSA lists "
           "(aplay -l, package alsa-utils), then choose it in Options > Audio/MIDI Settings.";
}

void StandaloneNotes::tick()
{
    if (!standalone || alert.isVisible())
        return;

    if (firstStartPending)
    {
        firstStartPending = false;
        // Said once: a marker that cannot be written only means the note comes again next time.
        shownMarker().getParentDirectory().createDirectory();
        shownMarker().create();
        alert.setMessage (firstStartText());
        alert.showDialog (1, 1);
        return;
    }

    // The app prepares the processor as soon as a device opens; unprepared after the grace time, none did.
    if (!deviceChecked && ++ticks >= deviceGraceTicks)
    {
        deviceChecked = true;
        if (processor.getSampleRate() <= 0.0)
        {
            alert.setMessage (noDeviceText());
            alert.showDialog (1, 4);
        }
    }
}
