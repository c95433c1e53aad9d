#include "EffectEngine.h"
#include "NoteDivision.h"
#include "../parameters/ParamIDs.h"

template <typename Fn>
void EffectEngine::forEachModule (Fn&& fn)
{
    fn (gate); fn (sidechain); fn (fade); fn (lopass); fn (hipass); fn (telephone);
    fn (saturation); fn (distortion); fn (exciter); fn (bitcrusher); fn (lofi); fn (vinyl);
    fn (vibrato); fn (tremolo); fn (tapesim); fn (chorus); fn (flanger); fn (phaser);
    fn (deesser); fn (delay); fn (reverb); fn (spread); fn (compressor); fn (limiter);
}

EffectEngine::EffectEngine (juce::AudioProcessorValueTreeState& tree) : parameters (tree)
{
    forEachModule ([this] (auto& module) { frames[(size_t) module.frame.getId()] = &module.frame; });

    for (auto& flag : moduleActive)
        flag.store (false);

    // The watched parameters: the block's first own parameter, Mix, Input and Output; the
    // filters add Q and the gate Attack and Release.
    for (int m = 0; m < numEffectModules; ++m)
    {
        const int follow = followIndexOfModule (m);
        const auto& frame = *frames[(size_t) m];
        std::vector<int> indices { follow + 1, follow + 1 + frame.mixSlot() };
        if (m == (int) EffectModuleId::gate)
            indices.insert (indices.end(), { ParamIndex::gateAttack, ParamIndex::gateRelease });
        if (m == (int) EffectModuleId::lopass) indices.push_back (ParamIndex::lopassQ);
        if (m == (int) EffectModuleId::hipass) indices.push_back (ParamIndex::hipassQ);
        indices.push_back (follow + 1 + frame.inputSlot());
        indices.push_back (follow + 1 + frame.outputSlot());

        auto& w = watched[(size_t) m];
        for (int index : indices)
            w.params[(size_t) w.count++] = parameters.getParameter (parameterTable[(size_t) index].id);
    }

    auto raw = [this] (const juce::String& id) { return parameters.getRawParameterValue (id); };
    stutterTimeFree = raw (ParamIDs::stutterTimeFree);
    stutterTimeBpm = raw (ParamIDs::stutterTimeBpm);
    stutterSync = raw (ParamIDs::stutterSync);
    refreshTimeFree = raw (ParamIDs::refreshTimeFree);
    refreshTimeBpm = raw (ParamIDs::refreshTimeBpm);
    refreshSync = raw (ParamIDs::refreshSync);
}

//==============================================================================
void EffectEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    maxBlockSize = spec.maximumBlockSize;
    numChannels = (int) spec.numChannels;

    // Twelve seconds of slice; longer synced slices are clamped to it so the audio thread never
    // has to grow the buffer.
    const int capacity = sampleRate > 0.0f ? (int) ((double) sampleRate * 12.0) : 0;
    if (captureBuffer.getNumSamples() != capacity || captureBuffer.getNumChannels() != numChannels)
        captureBuffer.setSize (numChannels, capacity, false, false, false);
    captureBuffer.clear();

    updateStutterLength();
    updateRefreshLength();

    edgeRamp.setRampLength (spec.sampleRate, (int) (spec.sampleRate * 0.015));

    // Every module is prepared here, active or not, so that switching one on later never
    // allocates: it only asks the audio thread for a reset.
    if (sampleRate > 0.0f)
        forEachModule ([&spec] (auto& module) { module.prepare (spec); });
    updateModuleActivity();

    wasPlaying = false;
    restartPending = false;

    if (sampleRate > 0.0f)
    {
        updateStutterLength();
        updateRefreshLength();
        resetActiveModules();
    }
}

//==============================================================================
bool EffectEngine::equalsAtTwoDecimals (float a, float b) noexcept
{
    // Compared as truncated floats, so a huge tempo cannot overflow an integer conversion.
    return std::trunc (a * 100.0f) == std::trunc (b * 100.0f);
}

void EffectEngine::updateStutterLength() noexcept
{
    if (! (sampleRate > 0.0f) || numChannels < 1 || captureBuffer.getNumSamples() < 1)
        return;

    const bool synced = stutterSync->load (std::memory_order_relaxed) > 0.5f;
    int length = 1;
    if (synced)
        length = NoteDivision::lengthInSamples (NoteDivision::indexFromValue (stutterTimeBpm->load (std::memory_order_relaxed)), bpm, sampleRate);
    else
    {
        const float samples = stutterTimeFree->load (std::memory_order_relaxed) / 1000.0f * sampleRate;
        length = samples >= 1.0f ? (samples < 2.0e9f ? (int) samples : 2000000000) : 1;
    }

    length = std::min (length, captureBuffer.getNumSamples());

    // Only the part the next slice records needs clearing.
    for (int ch = 0; ch < captureBuffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clear (captureBuffer.getWritePointer (ch), length);

    stutterLength = length;
    recordPosition = 0;
    playPosition = 0;
}

void EffectEngine::updateRefreshLength() noexcept
{
    if (! (sampleRate > 0.0f))
        return;

    int length = 1;
    if (refreshSync->load (std::memory_order_relaxed) > 0.5f)
        length = NoteDivision::lengthInSamples (NoteDivision::indexFromValue (refreshTimeBpm->load (std::memory_order_relaxed)), bpm, sampleRate);
    else
    {
        const float samples = refreshTimeFree->load (std::memory_order_relaxed) / 1000.0f * sampleRate;
        length = samples >= 1.0f ? (samples < 2.0e9f ? (int) samples : 2000000000) : 1;
    }

    refreshPosition = 0;
    refreshLength = length;
}

float EffectEngine::computeStutterProgress() const noexcept
{
    if (stutterLength == 0)
        return 0.0f;
    const int p = recordPosition < stutterLength ? recordPosition : playPosition;
    return juce::jlimit (0.0f, 1.0f, (float) p / (float) stutterLength);
}

float EffectEngine::computeRefreshProgress() const noexcept
{
    if (refreshLength == 0)
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (float) refreshPosition / (float) refreshLength);
}

void EffectEngine::startReset() noexcept
{
    updateStutterLength();
    updateRefreshLength();
    resetActiveModules();
}

//==============================================================================
void EffectEngine::process (juce::AudioBuffer<float>& buffer, float hostBpm, bool isPlaying) noexcept
{
    const int channels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    // Unprepared, or handed more channels than prepared for: leave the audio as it is.
    if (numChannels < 1 || channels > numChannels || captureBuffer.getNumSamples() < 1)
        return;

    if (! isPlaying)
    {
        if (wasPlaying)
        {
            startReset();
            stutterProgress.store (0.0f, std::memory_order_relaxed);
            refreshProgress.store (0.0f, std::memory_order_relaxed);
            restartPending = false;
        }
        wasPlaying = false;
        return;
    }

    if (! wasPlaying || restartPending)
    {
        startReset();
        restartPending = false;
    }
    wasPlaying = true;

    // A new tempo lets this block pass and restarts the cycle at the next one. A tempo that is
    // not a positive finite number is ignored.
    if (std::isfinite (hostBpm) && hostBpm > 0.0f && ! equalsAtTwoDecimals (bpm, hostBpm))
    {
        bpm = hostBpm;
        restartPending = true;
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        if (refreshPosition >= refreshLength)
        {
            updateStutterLength();
            updateRefreshLength();
        }

        if (playPosition >= stutterLength)
            playPosition = 0;

        recording = recordPosition < stutterLength;
        const int pos = recording ? recordPosition : playPosition;
        const bool withFades = stutterLength < refreshLength;

        for (int ch = 0; ch < channels; ++ch)
        {
            float* data = buffer.getWritePointer (ch);
            float y;
            if (recording)
            {
                y = data[i];
                captureBuffer.setSample (ch, recordPosition, y);
                if (withFades)
                    y = edgeRamp.applyInOut (y, recordPosition, stutterLength);
            }
            else
            {
                y = captureBuffer.getSample (ch, playPosition);
                if (withFades)
                    y = edgeRamp.applyOut (edgeRamp.applyInOut (y, playPosition, stutterLength), refreshPosition, refreshLength);
            }

            data[i] = processModuleChain (y, ch, pos, stutterLength, refreshPosition, refreshLength, isPlaying, i);
        }

        stutterProgress.store (computeStutterProgress(), std::memory_order_relaxed);
        refreshProgress.store (computeRefreshProgress(), std::memory_order_relaxed);

        if (recording)
            ++recordPosition;
        else
            ++playPosition;
        ++refreshPosition;
    }

    if (isModuleActive ((int) EffectModuleId::limiter))
        processLimiterBlock (buffer, recording ? recordPosition : playPosition, stutterLength, refreshPosition, refreshLength);
}

void EffectEngine::processLimiterBlock (juce::AudioBuffer<float>& buffer, int stutterPos, int stutterLen, int refreshPos, int refreshLen) noexcept
{
    if (limiter.frame.takeResetRequest())
        limiter.reset();
    limiter.process (buffer, stutterPos, stutterLen, refreshPos, refreshLen);

    bool bad = false;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* data = buffer.getWritePointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (data[i]))
            {
                data[i] = 0.0f;
                bad = true;
            }
    }
    if (bad)
        limiter.frame.requestReset();
}

//==============================================================================
float EffectEngine::processModuleChain (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen,
                                        bool isPlaying, int frameIndex) noexcept
{
    float y = x;

    // A module that produced a non-finite value is silenced for that sample and reset before its
    // next one, so one bad value cannot poison its state or the modules after it.
    auto guard = [] (float value, ModuleFrame& frame) noexcept
    {
        if (std::isfinite (value))
            return value;
        frame.requestReset();
        return 0.0f;
    };

#define TRELLION_CHAIN_STEP(name, ...) \
    if (moduleActive[(size_t) EffectModuleId::name].load (std::memory_order_acquire)) \
    { \
        if (name.frame.takeResetRequest()) \
            name.reset(); \
        y = guard (name.processSample (y, channel, stutterPos, stutterLen, refreshPos, refreshLen __VA_ARGS__), name.frame); \
    }

    TRELLION_CHAIN_STEP (gate)
    TRELLION_CHAIN_STEP (sidechain, , isPlaying, stutterLength, refreshLength)
    TRELLION_CHAIN_STEP (fade)
    TRELLION_CHAIN_STEP (lopass)
    TRELLION_CHAIN_STEP (hipass)
    TRELLION_CHAIN_STEP (telephone)
    TRELLION_CHAIN_STEP (saturation)
    TRELLION_CHAIN_STEP (distortion)
    TRELLION_CHAIN_STEP (exciter)
    TRELLION_CHAIN_STEP (bitcrusher)
    TRELLION_CHAIN_STEP (lofi)
    TRELLION_CHAIN_STEP (vinyl, , frameIndex)
    TRELLION_CHAIN_STEP (vibrato)
    TRELLION_CHAIN_STEP (tremolo)
    TRELLION_CHAIN_STEP (tapesim)
    TRELLION_CHAIN_STEP (chorus)
    TRELLION_CHAIN_STEP (flanger)
    TRELLION_CHAIN_STEP (phaser)
    TRELLION_CHAIN_STEP (deesser)
    TRELLION_CHAIN_STEP (delay)
    TRELLION_CHAIN_STEP (reverb)
    TRELLION_CHAIN_STEP (spread)
    TRELLION_CHAIN_STEP (compressor)
#undef TRELLION_CHAIN_STEP

    return y;
}

//==============================================================================
bool EffectEngine::isModuleAtDefaults (int module) const noexcept
{
    const auto& w = watched[(size_t) module];
    for (int i = 0; i < w.count; ++i)
    {
        const auto* p = w.params[(size_t) i];
        if (p == nullptr || ! (std::abs (p->getValue() - p->getDefaultValue()) < 0.001f))
            return false;
    }
    return true;
}

void EffectEngine::onParameterEdited (int paramIndex) noexcept
{
    if (paramIndex < 0 || paramIndex >= ParamIndex::count)
        return;
    const auto& spec = parameterTable[(size_t) paramIndex];
    if (spec.module < 0 || spec.role == ParamRole::Follow)
        return;
    // An active module stays active whatever the test says, so skip the test for it.
    if (isModuleActive (spec.module) || isModuleAtDefaults (spec.module))
        return;
    activateModule (spec.module);
}

void EffectEngine::activateModule (int module) noexcept
{
    auto& flag = moduleActive[(size_t) module];
    if (flag.load (std::memory_order_acquire))
        return;
    // Request the reset before publishing the flag, so the audio thread never runs the module
    // without having reset it first. Before the first prepare the flag alone is set.
    frames[(size_t) module]->requestReset();
    flag.exchange (true, std::memory_order_acq_rel);
}

void EffectEngine::updateModuleActivity()
{
    for (int m = 0; m < numEffectModules; ++m)
        moduleActive[(size_t) m].store (! isModuleAtDefaults (m), std::memory_order_release);
}

void EffectEngine::resetActiveModules() noexcept
{
    int m = 0;
    forEachModule ([this, &m] (auto& module)
    {
        if (moduleActive[(size_t) m++].load (std::memory_order_acquire))
        {
            module.frame.takeResetRequest();
            module.reset();
        }
    });
}

//==============================================================================
void EffectEngine::setParameter (int paramIndex, float value) noexcept
{
    if (paramIndex < 0 || paramIndex >= ParamIndex::count)
        return;
    const auto& spec = parameterTable[(size_t) paramIndex];
    if (spec.module < 0 || spec.role == ParamRole::Follow)
        return;

    onParameterEdited (paramIndex);

    // A value that is not a finite number never reaches a module.
    if (! std::isfinite (value))
        return;
    frames[(size_t) spec.module]->store (spec.slot, spec.applyEngineClamp (value));
}

void EffectEngine::setFollow (int module, float value) noexcept
{
    if (module < 0 || module >= numEffectModules || ! std::isfinite (value))
        return;
    const int mode = juce::jlimit (0, 2, (int) value);
    if (module == (int) EffectModuleId::sidechain)
        sidechain.setFollowMode (mode);
    else
        frames[(size_t) module]->setFollowMode (mode);
}
