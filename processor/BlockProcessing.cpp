#include "dsp/ModuleModel.h"
#include "dsp/RampLength.h"
#include "processor/PluginProcessor.h"
#include "processor/SampleRateRange.h"

#include <algorithm>
#include <cmath>

namespace
{
// A gain below this is exactly 0.
constexpr float gainFloor = 1e-15f;
constexpr int minimumWorkLength = 16384;

// A type value beyond the control's range (a host or an old document may send one) selects the
// nearest model, so some model always plays.
int modelForType (float typeValue)
{
    return std::clamp (ParameterTable::modelIndexForType (typeValue), (int)ParameterTable::vca, (int)ParameterTable::opto);
}
} // namespace

ModuleModel* VantrelTR8140AudioProcessor::getModel (int modelIndex) const
{
    return modelIndex >= 0 && modelIndex < (int)models.size() ? models[(size_t)modelIndex] : nullptr;
}

void VantrelTR8140AudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // At a rate the circuits are not built for (0, negative, NaN, a few hertz, gigahertz) their filters
    // and solver bounds lose their meaning and the warm-up's length grows with the rate: the models are
    // left as they are and the audio passes unchanged.
    passThrough = !SampleRateRange::supports (sampleRate);
    if (passThrough)
    {
        prepared.store (true);
        return;
    }

    rampLength = (short)rampLengthForRate ((float)sampleRate);
    rampPosition = rampLength;

    workLength = std::max (samplesPerBlock, minimumWorkLength);
    for (auto* array : { &dryLeft, &dryRight, &fadeLeft, &fadeRight })
        array->reset (new float[(size_t)workLength]());

    for (auto* model : models)
    {
        model->setSampleRate ((float)sampleRate);
        model->setBlockSize (workLength);
    }

    typeSwitchDelaySamples = (int) std::lround (typeSwitchDelaySeconds * sampleRate);
    restartFromCurrentValues();
    prepared.store (true);
}

void VantrelTR8140AudioProcessor::reset()
{
    if (prepared.load())
        restartFromCurrentValues();
}

void VantrelTR8140AudioProcessor::restartFromCurrentValues()
{
    // The models start on the current type: nothing waits to switch, nothing glides.
    seenTypeChangeCount = typeChangeCount.load();
    samplesUntilTypeSwitch = -1;
    typeSwitchNow.store (false);
    initialiseModels();
}

void VantrelTR8140AudioProcessor::releaseResources()
{
    prepared.store (false);
    for (auto* array : { &dryLeft, &dryRight, &fadeLeft, &fadeRight })
        array->reset();
}

void VantrelTR8140AudioProcessor::initialiseModels()
{
    lastOn = currentValues[ParameterTable::onBypass].load() > 0.0f;
    rampStep = 0.0f;
    rampPosition = rampLength;
    wetGain = rampTarget = lastOn ? 1.0f : 0.0f;

    const int type = modelForType (currentValues[ParameterTable::compressorType].load());
    crossfading = false;
    fadeGain = 1.0f;
    fadeStep = 0.0f;
    activeType = targetType = type;
    incomingType = -1;

    lastLink = currentValues[ParameterTable::linkOn].load() > 0.0f;
    lastCompressor = currentValues[ParameterTable::compressor].load();
    lastRelease = currentValues[ParameterTable::release].load();
    lastLevel = currentValues[ParameterTable::level].load();

    for (int index = 0; index < (int)models.size(); ++index)
    {
        auto* model = models[(size_t)index];
        model->reset();
        // The models' own engage switch stays on; the processor does its own on/off ramp.
        model->setParameter (ModelSlot::engage, 1.0f);
        model->setParameter (ModelSlot::link, lastLink ? 1.0f : 0.0f);
        model->setParameter (ParameterTable::compressorSlot (index), lastCompressor);
        model->setParameter (ParameterTable::releaseSlot (index), lastRelease);
        model->setParameter (ModelSlot::level, lastLevel);
        model->updateAll();
    }
}

void VantrelTR8140AudioProcessor::pollTypeSwitch (int numSamples)
{
    // Each change of the type restarts the delay; it runs down by the blocks' lengths, and the
    // switch comes at the start of the first block after it has run out.
    const auto changes = typeChangeCount.load();
    if (changes != seenTypeChangeCount)
    {
        seenTypeChangeCount = changes;
        samplesUntilTypeSwitch = typeSwitchDelaySamples;
    }
    if (typeSwitchNow.exchange (false))
        samplesUntilTypeSwitch = 0;

    // The model the change asks for warms up in slices (the VCA's warm-up is thousands of detector
    // solves), so no block runs it whole: while the delay runs, each block takes its share of what is
    // left; once it has run out, or when a loaded state asks not to wait, each block runs twice its
    // own oversampled steps of it, and the switch comes with the block that finishes it.
    if (samplesUntilTypeSwitch > 0)
    {
        if (auto* model = incomingModel())
            if (const auto stepsLeft = (long long)model->settle (0); stepsLeft > 0)
                model->settle ((int)((stepsLeft * numSamples + samplesUntilTypeSwitch - 1) / samplesUntilTypeSwitch));
        samplesUntilTypeSwitch = std::max (0, samplesUntilTypeSwitch - numSamples);
    }
    else if (samplesUntilTypeSwitch == 0)
    {
        if (auto* model = incomingModel(); model != nullptr && model->settle (2 * numSamples) > 0)
            return;
        samplesUntilTypeSwitch = -1;
        switchType();
    }
}

ModuleModel* VantrelTR8140AudioProcessor::incomingModel()
{
    // A model being heard is never reset; the one the type asks for is reset once, when it is first
    // asked for, and left to warm up.
    const int type = modelForType (currentValues[ParameterTable::compressorType].load());
    if (type == activeType || type == targetType)
        return nullptr;
    auto* model = models[(size_t)type];
    if (type != incomingType)
    {
        incomingType = type;
        model->reset();
        model->updateAllButSettling();
        incomingWarmsUp = model->settle (0) > 0;
    }
    return model;
}

void VantrelTR8140AudioProcessor::switchType()
{
    const int type = modelForType (currentValues[ParameterTable::compressorType].load());
    if (type == targetType)
        return;

    if (crossfading && type == activeType)
    {
        // Back to the model still playing: the fade runs back from where it stands, at the same pace,
        // and neither model, both being heard, is reset.
        std::swap (activeType, targetType);
        fadeGain = 1.0f - fadeGain;
        return;
    }

    // The incoming model has had every setParameter all along: it starts from current settings.
    targetType = type;
    fadeGain = 1.0f;
    fadeStep = (0.0f - 1.0f) * (1.0f / (float)rampLength);
    auto* model = models[(size_t)type];
    if (type == incomingType && incomingWarmsUp)
    {
        // Reset when the delay began and warmed up since: this takes settings changed in the
        // meantime and finishes any warm-up left.
        model->updateAll();
    }
    else
    {
        model->reset();
        model->updateAll();
    }
    incomingType = -1;
    crossfading = true;
}

void VantrelTR8140AudioProcessor::forwardParameterChanges (const float* values, int selectedModel, int fadingModel)
{
    // Every model stores every value; the ones being heard also recompute and ramp.
    auto* selected = models[(size_t)selectedModel];
    auto* fading = fadingModel != selectedModel ? models[(size_t)fadingModel] : nullptr;

    const bool link = values[ParameterTable::linkOn] > 0.0f;
    if (link != lastLink)
    {
        for (auto* model : models)
            model->setParameter (ModelSlot::link, link ? 1.0f : 0.0f);
        selected->parameterChanged (ModelSlot::link);
        if (fading != nullptr)
            fading->parameterChanged (ModelSlot::link);
        lastLink = link;
    }

    auto forward = [&] (float value, float& last, ModelSlot::Index (*slotFor) (int))
    {
        if (value == last)
            return;
        for (int index = 0; index < (int)models.size(); ++index)
            models[(size_t)index]->setParameter (slotFor (index), value);
        selected->parameterChanged (slotFor (selectedModel));
        if (fading != nullptr)
            fading->parameterChanged (slotFor (fadingModel));
        last = value;
    };
    forward (values[ParameterTable::compressor], lastCompressor, ParameterTable::compressorSlot);
    forward (values[ParameterTable::release], lastRelease, ParameterTable::releaseSlot);
    forward (values[ParameterTable::level], lastLevel, [] (int) { return ModelSlot::level; });
}

void VantrelTR8140AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (!prepared.load() || buffer.getNumChannels() < 1)
        return;
    // Flush-to-zero for the whole block: the models set it too, the mixes and ramps here need it as well.
    const juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    const bool stereoIn = getTotalNumInputChannels() > 1;
    const bool stereoOut = getTotalNumOutputChannels() > 1 && buffer.getNumChannels() > 1;
    float* left = buffer.getWritePointer (0);
    float* right = stereoOut ? buffer.getWritePointer (1) : nullptr;

    if (!stereoIn && stereoOut && n > 0)
        std::copy (left, left + n, right);

    if (silenceIfNotFinite (buffer) || passThrough)
        return;

    pollTypeSwitch (n);

    // Values written by other threads are read once, so every part of the block sees the same ones.
    float values[ParameterTable::numParameters];
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        values[i] = currentValues[(size_t)i].load();

    const bool on = values[ParameterTable::onBypass] > 0.0f;
    if (on != lastOn)
    {
        lastOn = on;
        // No model resumes with signal state from before the bypass.
        if (on)
            clearModelStates();
    }

    // Off and ramped down: the input (already spread to both outputs and checked) passes as it is.
    if (values[ParameterTable::onBypass] == 0.0f && wetGain < gainFloor)
        return;

    const bool fading = crossfading;
    const int target = targetType;
    const int active = activeType;
    forwardParameterChanges (values, target, fading ? active : target);

    const float rampGoal = lastOn ? 1.0f : 0.0f;
    if (rampGoal != rampTarget)
    {
        rampTarget = rampGoal;
        rampPosition = 0;
        rampStep = (rampGoal - wetGain) * (1.0f / (float)rampLength);
    }

    // A block longer than the work arrays runs in pieces that fit them, with the per-block
    // decisions above taken once for the whole block.
    for (int start = 0; start < n; start += workLength)
        processChunk (left + start, right != nullptr ? right + start : nullptr, std::min (workLength, n - start), stereoIn, fading, active,
                      target);

    silenceIfNotFinite (buffer);
}

bool VantrelTR8140AudioProcessor::silenceIfNotFinite (juce::AudioBuffer<float>& buffer)
{
    // x * 0 is 0 for every finite x and NaN for NaN and the infinities, so one sum tells.
    float probe = 0.0f;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const float* samples = buffer.getReadPointer (channel);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            probe += samples[i] * 0.0f;
    }
    if (probe == 0.0f)
        return false;

    // A NaN or infinity would otherwise stay in the filter and solver states for good; some
    // stages (tables, clamps) turn it into finite nonsense, so input is checked as well as output.
    buffer.clear();
    clearModelStates();
    return true;
}

void VantrelTR8140AudioProcessor::clearModelStates()
{
    for (auto* model : models)
        model->clearState();
    // A warm-up under way was thrown back to its starting snapshot: it starts over, whole.
    incomingType = -1;
}

void VantrelTR8140AudioProcessor::runModel (int modelIndex, float* left, float* right, int numSamples)
{
    auto* model = models[(size_t)modelIndex];
    if (right != nullptr)
        model->processStereo (left, right, numSamples);
    else
        model->processMono (left, numSamples);
}

void VantrelTR8140AudioProcessor::processChunk (float* left, float* right, int n, bool stereoIn, bool fading, int active, int target)
{
    // Fully on and steady, the mix below gives the processed signal unchanged: skip the dry copy.
    const bool steadyOn = rampPosition >= rampLength && wetGain == 1.0f;
    if (!steadyOn)
    {
        std::copy (left, left + n, dryLeft.get());
        if (right != nullptr)
            std::copy (stereoIn ? right : left, (stereoIn ? right : left) + n, dryRight.get());
    }

    if (fading)
    {
        std::copy (left, left + n, fadeLeft.get());
        if (right != nullptr)
            std::copy (right, right + n, fadeRight.get());
    }

    runModel (active, left, right, n);

    if (fading)
    {
        runModel (target, fadeLeft.get(), right != nullptr ? fadeRight.get() : nullptr, n);
        for (int i = 0; i < n; ++i)
        {
            if (fadeGain > gainFloor)
                fadeGain += fadeStep;
            if (fadeGain <= gainFloor)
            {
                fadeGain = 0.0f;
                crossfading = false;
                activeType = targetType;
            }
            left[i] = (1.0f - fadeGain) * fadeLeft[(size_t)i] + fadeGain * left[i];
            if (right != nullptr)
                right[i] = (1.0f - fadeGain) * fadeRight[(size_t)i] + fadeGain * right[i];
        }
    }

    if (steadyOn)
        return;

    for (int i = 0; i < n; ++i)
    {
        if (rampPosition < rampLength)
        {
            ++rampPosition;
            wetGain += rampStep;
            if (wetGain > 1.0f)
                wetGain = 1.0f;
            else if (wetGain < gainFloor)
                wetGain = 0.0f;
        }
        left[i] = (1.0f - wetGain) * dryLeft[(size_t)i] + wetGain * left[i];
        if (right != nullptr)
            right[i] = (1.0f - wetGain) * dryRight[(size_t)i] + wetGain * right[i];
    }
}
