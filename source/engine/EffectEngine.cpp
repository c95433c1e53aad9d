#include "EffectEngine.h"
#include <cstdint>
#include <cstring>
#include "NonFiniteSamples.h"
#include "NoteDivision.h"
#include "../parameters/ParamIDs.h"

namespace
{
// True when no sample of the run is a NaN or an infinity; cheap enough to run after every module.
bool allFinite (const ModuleRun& run) noexcept
{
    std::uint32_t bad = 0;
    for (int c = 0; c < run.numChannels; ++c)
    {
        const float* data = run.channels[c];
        for (int i = 0; i < run.numSamples; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, data + i, sizeof (bits));
            bad |= (std::uint32_t) ((bits & 0x7f800000u) == 0x7f800000u);
        }
    }
    return bad == 0;
}
} // namespace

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
        {
            auto* param = parameters.getParameter (parameterTable[(size_t) index].id);
            w.normalisedDefaults[(size_t) w.count] = param != nullptr ? param->getDefaultValue() : 0.0f;
            w.params[(size_t) w.count++] = param;
        }

        int end = follow + 1;
        while (end < ParamIndex::count && parameterTable[(size_t) end].module == m)
            ++end;
        blockEnd[(size_t) m] = end;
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
    runChannels.assign ((size_t) std::max (numChannels, 1), nullptr);

    // Twelve seconds of slice. A longer synced slice keeps its length for the beat grid, but
    // only its first twelve seconds are stored, so the audio thread never grows the buffer.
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

    // Only the part the next slice records needs clearing.
    for (int ch = 0; ch < captureBuffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::clear (captureBuffer.getWritePointer (ch), std::min (length, captureBuffer.getNumSamples()));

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

    if (stutterLength < 1 || refreshLength < 1 || (int) runChannels.size() < channels)
        return;

    float lastStutterProgress = 0.0f, lastRefreshProgress = 0.0f;
    for (int i = 0; i < numSamples;)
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
        const int n = std::min ({ numSamples - i, refreshLength - refreshPosition, stutterLength - pos });

        fillRun (buffer, i, n, stutterLength < refreshLength);

        for (int ch = 0; ch < channels; ++ch)
            runChannels[(size_t) ch] = buffer.getWritePointer (ch) + i;
        ModuleRun run;
        run.channels = runChannels.data();
        run.numChannels = channels;
        run.numSamples = n;
        run.start = { pos, stutterLength, refreshPosition, refreshLength };
        run.blockOffset = i;
        run.isPlaying = isPlaying;
        processChain (run);

        // The progress of the run's last sample; published once, after the block.
        lastStutterProgress = juce::jlimit (0.0f, 1.0f, (float) (pos + n - 1) / (float) stutterLength);
        lastRefreshProgress = juce::jlimit (0.0f, 1.0f, (float) (refreshPosition + n - 1) / (float) refreshLength);

        if (recording)
            recordPosition += n;
        else
            playPosition += n;
        refreshPosition += n;
        i += n;
    }

    stutterProgress.store (lastStutterProgress, std::memory_order_relaxed);
    refreshProgress.store (lastRefreshProgress, std::memory_order_relaxed);

    if (isModuleActive ((int) EffectModuleId::limiter))
        processLimiterBlock (buffer, { recording ? recordPosition : playPosition, stutterLength, refreshPosition, refreshLength });
}

void EffectEngine::fillRun (juce::AudioBuffer<float>& buffer, int start, int n, bool withFades) noexcept
{
    const int capacity = captureBuffer.getNumSamples();
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        float* data = buffer.getWritePointer (ch) + start;
        float* stored = captureBuffer.getWritePointer (ch);
        if (recording)
        {
            // The live input passes on; what fits is stored unfaded for the repeats.
            const int toStore = juce::jlimit (0, n, capacity - recordPosition);
            std::copy (data, data + toStore, stored + recordPosition);
            if (withFades)
                edgeRamp.applyInOut (data, n, recordPosition, stutterLength);
        }
        else
        {
            // A repeat plays what was stored; a slice longer than the buffer falls silent after
            // the stored part, faded out at its end, and the grid keeps the slice's own length.
            const int storedLength = std::min (stutterLength, capacity);
            const int available = juce::jlimit (0, n, storedLength - playPosition);
            std::copy (stored + playPosition, stored + playPosition + available, data);
            std::fill (data + available, data + n, 0.0f);
            if (withFades)
            {
                edgeRamp.applyInOut (data, available, playPosition, storedLength);
                edgeRamp.applyOut (data, n, refreshPosition, refreshLength);
            }
        }
    }
}

void EffectEngine::processLimiterBlock (juce::AudioBuffer<float>& buffer, const SlicePosition& after) noexcept
{
    auto& limiter = get<LimiterModule>();
    if (limiter.frame.takeResetRequest())
    {
        limiter.reset();
        limiter.frame.finishReset();
    }
    limiter.processBlock (buffer, after);

    bool bad = false;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        ModuleRun all;
        float* data = buffer.getWritePointer (ch);
        all.channels = &data;
        all.numChannels = 1;
        all.numSamples = buffer.getNumSamples();
        if (! allFinite (all))
        {
            zeroNonFinite (data, buffer.getNumSamples());
            bad = true;
        }
    }
    if (bad)
        limiter.frame.requestReset();
}

//==============================================================================
template <typename Module>
void EffectEngine::runModule (Module& module, const ModuleRun& run) noexcept
{
    if (! moduleActive[(size_t) Module::id].load (std::memory_order_acquire))
        return;

    if (module.frame.takeResetRequest())
    {
        module.reset();
        module.frame.finishReset();
    }
    module.process (run);

    // A module that produced a non-finite value is silenced there and reset before its next
    // run, so one bad value cannot poison its state or the modules after it.
    if (! allFinite (run))
    {
        for (int c = 0; c < run.numChannels; ++c)
            zeroNonFinite (run.channels[c], run.numSamples);
        module.frame.requestReset();
    }
}

void EffectEngine::processChain (const ModuleRun& run) noexcept
{
    forEachModule ([this, &run] (auto& module)
    {
        if constexpr (! RunsPerBlock<std::decay_t<decltype (module)>>::value)
            runModule (module, run);
    });
}

float EffectEngine::processModuleChain (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen,
                                        bool isPlaying, int frameIndex) noexcept
{
    float y = x;
    float* channels[1] = { &y };
    ModuleRun run;
    run.channels = channels;
    run.numChannels = 1;
    run.numSamples = 1;
    run.firstChannel = channel;
    run.start = { stutterPos, stutterLen, refreshPos, refreshLen };
    run.blockOffset = frameIndex;
    run.isPlaying = isPlaying;
    processChain (run);
    return y;
}

//==============================================================================
bool EffectEngine::isModuleAtDefaults (int module) const noexcept
{
    const auto& w = watched[(size_t) module];
    for (int i = 0; i < w.count; ++i)
    {
        const auto* p = w.params[(size_t) i];
        if (p == nullptr || ! (std::abs (p->getValue() - w.normalisedDefaults[(size_t) i]) < 0.001f))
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
    // without having reset it first; its smoothers start from the values before this edit.
    frames[(size_t) module]->requestSwitchOnReset();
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
            module.frame.discardResetRequest();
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
        get<SidechainModule>().setFollowMode (mode);
    else
        frames[(size_t) module]->setFollowMode (mode);
}

void EffectEngine::handOver (const RawValues& raw) noexcept
{
    for (int m = 0; m < numEffectModules; ++m)
    {
        const int follow = followIndexOfModule (m);
        setFollow (m, raw[(size_t) follow]->load (std::memory_order_relaxed));

        // One defaults test per module, before its values land, as the first setter's would be.
        if (! isModuleActive (m) && ! isModuleAtDefaults (m))
            activateModule (m);

        auto& frame = *frames[(size_t) m];
        for (int i = follow + 1; i < blockEnd[(size_t) m]; ++i)
        {
            const float value = raw[(size_t) i]->load (std::memory_order_relaxed);
            const auto& spec = parameterTable[(size_t) i];
            if (std::isfinite (value))
                frame.store (spec.slot, spec.applyEngineClamp (value));
        }
    }
}
