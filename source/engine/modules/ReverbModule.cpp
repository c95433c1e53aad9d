#include "ReverbModule.h"

namespace
{
constexpr int tailSlot = slotOf (ParamIndex::reverbTail);
constexpr int preDelaySlot = slotOf (ParamIndex::reverbPreDelay);
constexpr int diffuseSlot = slotOf (ParamIndex::reverbDiffuse);
constexpr int mixSlot = slotOf (ParamIndex::reverbMix);

constexpr float maxPreDelayMs = 250.0f;
constexpr int preDelayRing = 22050;
} // namespace

void ReverbModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    roomSmoother.reset (spec.sampleRate, 0.1);
    dampingSmoother.reset (spec.sampleRate, 0.1);
    preDelaySmoother.reset (spec.sampleRate, 0.15);
    network.setSizes (frame.sampleRate);
    // A move of the pre-delay is heard through a 22,050-sample ring, which decides the older
    // samples its reads land on while it glides; larger only where the rate needs more for 250 ms.
    preDelay.setRingSize (std::max (preDelayRing, (int) (maxPreDelayMs * frame.sampleRate / 1000.0f) + 1));

    roomsize = damp = 0.5f;
    lastMix = -1.0f;
    // The same time is another sample count at the new rate.
    lastPreDelayMs = -1.0f;
    lastPreDelaySamples = -1;
    network.setAllpassFeedback (0.5f);
    followKnobs();
    updateDamping();
    reset();
}

void ReverbModule::reset()
{
    network.clear();
    chunkUsed = chunkLength = 0;
    preDelay.clear();
    roomSmoother.setCurrentAndTargetValue (roomsize);
    dampingSmoother.setCurrentAndTargetValue (damp);
    preDelaySmoother.setCurrentAndTargetValue (preDelayMs);
}

void ReverbModule::followKnobs() noexcept
{
    // Tail, PreDelay and Diffuse act at their values; their Range twins sweep nothing.
    const float tail = frame.load (tailSlot), pre = frame.load (preDelaySlot), diffuse = frame.load (diffuseSlot);
    if (tail != lastTail || pre != lastPreDelay || diffuse != lastDiffuse)
    {
        lastTail = tail;
        lastPreDelay = pre;
        lastDiffuse = diffuse;
        roomSize = juce::jlimit (0.0f, 1.0f, tail / 10.0f);
        damping = juce::jlimit (0.0f, 1.0f, (100.0f - diffuse) / 100.0f);
        preDelayMs = juce::jlimit (0.0f, maxPreDelayMs, pre * 2.5f);
    }

    // The network's wet and dry gains always follow the stored Mix.
    const float mix = frame.load (mixSlot);
    if (mix != lastMix)
    {
        lastMix = mix;
        wet = mix * 0.01f / 3.0f;
        dry = (100.0f - mix) * 0.01f * 0.5f;
    }
}

void ReverbModule::applyRoomAndDamping (float r, float d) noexcept
{
    if (std::abs (roomsize - r) > 0.001f || std::abs (damp - d) > 0.001f)
    {
        roomsize = r;
        damp = d;
        updateDamping();
    }
}

void ReverbModule::updateDamping() noexcept
{
    network.setCombs (roomsize * 0.28f + 0.7f, damp * 0.4f);
}

int ReverbModule::callsWithSteadyCombs (int limit) noexcept
{
    const bool glides = roomSmoother.isSmoothing() || dampingSmoother.isSmoothing() || roomSmoother.getTargetValue() != roomSize
                        || dampingSmoother.getTargetValue() != damping;
    chunkGlides = glides;
    if (! glides)
    {
        // Standing still, the smoothers give their targets on every call.
        applyRoomAndDamping (roomSize, damping);
        return limit;
    }
    // Gliding, the smoothers step on every call, but the combs change only when room size or
    // damping has moved 0.001 from the applied value: copies of the smoothers find that call.
    auto room = roomSmoother, dampingAhead = dampingSmoother;
    for (int k = 0; k < limit; ++k)
    {
        const float r = nextSmoothed (room, roomSize), d = nextSmoothed (dampingAhead, damping);
        if (std::abs (roomsize - r) > 0.001f || std::abs (damp - d) > 0.001f)
            return k;
    }
    return limit;
}

float ReverbModule::preDelayed (float xin) noexcept
{
    const float p = nextSmoothed (preDelaySmoother, preDelayMs);
    if (p != lastPreDelayMs)
    {
        lastPreDelayMs = p;
        const int n = (int) (p * frame.sampleRate / 1000.0f);
        if (n != lastPreDelaySamples)
        {
            lastPreDelaySamples = n;
            preDelay.setDelay (n);
        }
    }
    return preDelay.process (xin) * gain;
}

float ReverbModule::runNetwork (float xin, int side) noexcept
{
    const float r = nextSmoothed (roomSmoother, roomSize);
    const float d = nextSmoothed (dampingSmoother, damping);
    applyRoomAndDamping (r, d);
    return wet * network.process (preDelayed (xin), side) + xin * dry;
}

float ReverbModule::runChunked (float xin, int side, int callsLeft) noexcept
{
    if (chunkUsed == chunkLength)
    {
        commitChunk();
        const int calls = network.getChunkLimit() < 1 ? 0 : callsWithSteadyCombs (std::min (callsLeft, network.getChunkLimit()));
        // A call that changes the combs runs on its own.
        if (calls == 0)
            return runNetwork (xin, side);
        preDelayStill = ! preDelaySmoother.isSmoothing() && preDelaySmoother.getTargetValue() == preDelayMs
                        && lastPreDelayMs == preDelayMs;
        chunkLength = calls;
        network.computeChunk (chunkLength);
    }
    chunkInput[(size_t) chunkUsed] = preDelayStill ? preDelay.process (xin) * gain : preDelayed (xin);
    return wet * network.chunkOutput (side)[chunkUsed++] + xin * dry;
}

void ReverbModule::commitChunk() noexcept
{
    network.commitChunk (chunkInput.data(), chunkUsed);
    if (chunkGlides)
        for (int k = 0; k < chunkUsed; ++k)
        {
            nextSmoothed (roomSmoother, roomSize);
            nextSmoothed (dampingSmoother, damping);
        }
    chunkUsed = chunkLength = 0;
}

void ReverbModule::process (const ModuleRun& run) noexcept
{
    // Tail, PreDelay, Diffuse and the stored Mix are read once per run; the Mix knob's sweep acts
    // only in the frame's crossfade. The network runs a chunk of calls ahead; the calls the mix
    // law skips never take place, so only those that did are committed.
    followKnobs();
    frame.processRun<MixLaw::gainedCrossfade> (run, false, [this, &run] (float xin, int channel, int i, float) noexcept
                                               {
                                                   const int callsLeft = (run.numSamples - i) * run.numChannels - (channel - run.firstChannel);
                                                   return runChunked (xin, juce::jlimit (0, 1, channel), callsLeft);
                                               });
    commitChunk();
}
