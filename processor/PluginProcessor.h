#pragma once

#include "processor/ParameterTable.h"
#include "processor/PatchLoadResult.h"
#include "processor/ProgramSlot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

class ModuleModel;
class ProcessorParameter;
struct ModelBank;

class VantrelTR8140AudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numPrograms = 12;

    VantrelTR8140AudioProcessor();
    ~VantrelTR8140AudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    // Starts again from the current values at once, with clear circuits: no glide, no waiting or
    // fading type switch. For a host that sets its values only after preparing. Call it where a
    // block would run.
    void reset() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    bool silenceInProducesSilenceOut() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    // Index-based parameter operations; the parameter objects forward to these.
    int getNumParameters() override { return ParameterTable::numParameters; }
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    float getParameterDefaultValue (int index) override;
    void setParameter (int index, float value) override;

    // Store, notify the host through the parameter object and any other listeners.
    void setParameterNotifyingHost (int index, float value);

    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override { return currentProgram.load(); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    const juce::String getInputChannelName (int channelIndex) const override { return juce::String (channelIndex + 1); }
    const juce::String getOutputChannelName (int channelIndex) const override { return juce::String (channelIndex + 1); }
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }

    // A type change normally takes effect 50 ms of audio after the last change of the type; a loaded
    // state applies its type without that delay, at the next block, or for a model with a warm-up
    // (the VCA) once that has run, a slice a block (26 blocks of 64 samples at 48 kHz).
    void switchTypeWithoutWaiting() { typeSwitchNow.store (true); }

    // For the editor and the preset code; all act on the current program.
    juce::String getCurrentPresetPath() const;
    juce::String getPresetPath (int channel) const;
    void setCurrentPresetPath (const juce::String& path);
    void copyChannel (int from, int to);

    // Patch documents: the bank form (all programs), the program form (current program, both
    // channels) and the preset form (the six live values). Loads take ownership of the document.
    void writePatch (juce::XmlElement& root, bool presetOnly);
    void writeProgramPatch (juce::XmlElement& root);
    PatchLoadResult loadPatch (std::unique_ptr<juce::XmlElement> document, bool asPreset);
    bool loadProgramPatch (std::unique_ptr<juce::XmlElement> document);
    // True when a preset-form document holds a value 1e-5 or more away from the live one.
    bool patchDiffers (const juce::XmlElement* document);

    ProgramSlot& getCurrentProgramSlot() { return programSlots[(size_t) currentProgram.load()]; }
    ProgramSlot& getProgramSlot (int index) { return programSlots[(size_t) index]; }
    float getCurrentValue (int index) const { return currentValues[(size_t) index].load(); }

    // Block-processing state, read by tests and tools between blocks.
    ModuleModel* getModel (int modelIndex) const;
    float getWetGain() const { return wetGain; }
    bool isCrossfading() const { return crossfading; }
    float getFadeGain() const { return fadeGain; }
    int getActiveType() const { return activeType; }
    int getTargetType() const { return targetType; }
    int getRampLength() const { return rampLength; }
    int getWorkLength() const { return workLength; }

    // Set by the processor, read and cleared by the editor's timer.
    std::atomic<bool> programChanged { false };
    std::atomic<bool> parametersChanged { false };
    std::atomic<bool> channelChanged { false };

private:
    // Counted in samples on the audio thread, so an offline render switches at the same audio
    // position as a real-time one.
    static constexpr double typeSwitchDelaySeconds = 0.05;

    std::atomic<int> currentProgram { 0 };
    std::array<ProgramSlot, numPrograms> programSlots;
    std::array<std::atomic<float>, ParameterTable::numParameters> currentValues;
    std::array<ProcessorParameter*, ParameterTable::numParameters> parameterObjects {};

    // Type changes from any thread, counted; the audio thread starts its delay when the count moves.
    std::atomic<juce::uint32> typeChangeCount { 0 };
    std::atomic<bool> typeSwitchNow { false };

    // Block processing (BlockProcessing.cpp). Everything here is touched only by the audio thread,
    // and by prepareToPlay/releaseResources while no block runs.
    void initialiseModels();
    void restartFromCurrentValues();
    void pollTypeSwitch (int numSamples);
    ModuleModel* incomingModel();
    void switchType();
    void forwardParameterChanges (const float* values, int selectedModel, int fadingModel);
    void processChunk (float* left, float* right, int numSamples, bool stereoIn, bool fading, int active, int target);
    void runModel (int modelIndex, float* left, float* right, int numSamples);
    bool silenceIfNotFinite (juce::AudioBuffer<float>& buffer);
    void clearModelStates();

    // The models live in the bank (processor/ModelBank.h); models lists them by model index
    // (ParameterTable::Model).
    std::unique_ptr<ModelBank> modelBank;
    std::array<ModuleModel*, ParameterTable::numModels> models {};

    bool lastOn = false;
    std::unique_ptr<float[]> dryLeft;
    std::unique_ptr<float[]> dryRight;
    short rampPosition = 0;
    short rampLength = 2048;
    float rampStep = 0.0f;
    float wetGain = 0.0f;
    float rampTarget = 0.0f;
    std::unique_ptr<float[]> fadeLeft;
    std::unique_ptr<float[]> fadeRight;
    int activeType = 0;
    int targetType = 0;
    bool crossfading = false;
    float fadeGain = 1.0f;
    float fadeStep = 0.0f;
    float lastCompressor = 0.0f;
    float lastRelease = 0.0f;
    float lastLevel = 0.0f;
    bool lastLink = false;
    std::atomic<bool> prepared { false };
    bool passThrough = false; // prepared at a rate outside SampleRateRange
    int workLength = 0;
    juce::uint32 seenTypeChangeCount = 0;
    int samplesUntilTypeSwitch = -1; // -1: no change waiting
    int incomingType = -1; // the model made ready during the delay, -1: none
    bool incomingWarmsUp = false; // and whether it has a warm-up to spread
    int typeSwitchDelaySamples = 2400;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelTR8140AudioProcessor)
};
