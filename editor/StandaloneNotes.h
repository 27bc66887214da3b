#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class MoviraAlertComponent;

// What only the Standalone app needs to say, in the pedal's own message box: once per user, why
// the input starts muted and where to choose JACK or ALSA; and, when no audio device opened, what to
// start or install. Plug-ins in a host say nothing here: the host owns the audio devices.
class StandaloneNotes
{
public:
    // Timer ticks (50 ms) the audio device has to open before its absence is reported.
    static constexpr int deviceGraceTicks = 40;

    StandaloneNotes (juce::AudioProcessor& processor, MoviraAlertComponent& alert);

    // Called from the editor's timer.
    void tick();

    static juce::String firstStartText();
    static juce::String noDeviceText();
    // Present once the first-start text has been shown to this user.
    static juce::File shownMarker();

private:
    juce::AudioProcessor& processor;
    MoviraAlertComponent& alert;
    const bool standalone;
    bool firstStartPending;
    bool deviceChecked = false;
    int ticks = 0;
};
