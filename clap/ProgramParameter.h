#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <clap/ext/params.h>

#include <atomic>
#include <optional>

// The processor's programs as one stepped parameter after the others, as JUCE's VST3 wrapper
// shows them to VST3 hosts: its value is the program's index, its text the program's name.
// A host's change arrives on the audio thread but a program change notifies listeners and
// writes every value, so it is carried out on the main thread.
class ProgramParameter
{
public:
    ProgramParameter (juce::AudioProcessor& processorToUse, clap_id idToUse);

    bool exists() const { return processor.getNumPrograms() > 1; }
    clap_id getId() const { return id; }
    void getInfo (clap_param_info_t& info) const;
    double getValue() const { return (double) processor.getCurrentProgram(); }
    bool getText (double value, juce::String& text) const;
    std::optional<double> valueForText (const juce::String& text) const;

    // Any thread: remembers the program a host asked for. True when it differs from the current one.
    bool request (double value);
    // Main thread: carries out the last request, if any.
    void applyRequest();
    // Whether the current program is not the one the host was last told of; if so, tells it now.
    bool takeChange (int& program);
    // The host knows the current program (it was just loaded or set by the host).
    void markReported() { reported = processor.getCurrentProgram(); }

private:
    int indexFor (double value) const;

    juce::AudioProcessor& processor;
    const clap_id id;
    std::atomic<int> requested { -1 };
    std::atomic<int> reported { 0 };
};
