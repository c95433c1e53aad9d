#include "ReverbModule.h"

namespace
{
constexpr int tailSlot = slotOf (ParamIndex::reverbTail);
constexpr int preDelaySlot = slotOf (ParamIndex::reverbPreDelay);
constexpr int diffuseSlot = slotOf (ParamIndex::reverbDiffuse);
constexpr int mixSlot = slotOf (ParamIndex::reverbMix);

// Lengths at 44.1 kHz; the right side's are the left's plus 23.
constexpr std::array<int, ReverbModule::numCombs> combTuning { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr std::array<int, ReverbModule::numAllpasses> allpassTuning { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;
constexpr float maxPreDelayMs = 250.0f;
} // namespace

void ReverbModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    roomSmoother.reset (spec.sampleRate, 0.1);
    dampingSmoother.reset (spec.sampleRate, 0.1);
    preDelaySmoother.reset (spec.sampleRate, 0.15);
    updateBufferSizes (frame.sampleRate);

    roomsize = damp = 0.5f;
    lastMix = -1.0f;
    lastPreDelayMs = -1.0f; // the same time is another sample count at the new rate
    for (auto& side : allpasses)
        for (auto& a : side)
            a.setFeedback (0.5f);
    followKnobs();
    updateDamping();
    reset();
}

void ReverbModule::updateBufferSizes (float rate)
{
    // Sized for the rate rather than held to fixed buffers, so every rate keeps the tuning and
    // the full pre-delay. All 24 delay memories share one block, a cache line apart, so their
    // read positions, which advance together, do not crowd the same cache sets.
    constexpr int gap = 16;
    const float s = rate / 44100.0f;
    std::array<std::array<int, numCombs>, 2> combSizes {};
    std::array<std::array<int, numAllpasses>, 2> allpassSizes {};
    size_t total = 0;
    for (int side = 0; side < 2; ++side)
    {
        for (int i = 0; i < numCombs; ++i)
            total += (size_t) (combSizes[(size_t) side][(size_t) i] = std::max (1, (int) (s * (float) (combTuning[(size_t) i] + side * stereoSpread)))) + gap;
        for (int i = 0; i < numAllpasses; ++i)
            total += (size_t) (allpassSizes[(size_t) side][(size_t) i] = std::max (1, (int) (s * (float) (allpassTuning[(size_t) i] + side * stereoSpread)))) + gap;
    }
    networkMemory.assign (total, 0.0f);

    float* next = networkMemory.data();
    for (int side = 0; side < 2; ++side)
    {
        for (int i = 0; i < numCombs; ++i)
        {
            const int n = combSizes[(size_t) side][(size_t) i];
            combs[(size_t) side][(size_t) i].setBuffer (next, n);
            next += n + gap;
        }
        for (int i = 0; i < numAllpasses; ++i)
        {
            const int n = allpassSizes[(size_t) side][(size_t) i];
            allpasses[(size_t) side][(size_t) i].setBuffer (next, n);
            next += n + gap;
        }
    }
    preDelay.setCapacity ((int) (maxPreDelayMs * rate / 1000.0f));
}

void ReverbModule::reset()
{
    for (int side = 0; side < 2; ++side)
    {
        for (auto& c : combs[(size_t) side])
            c.clear();
        for (auto& a : allpasses[(size_t) side])
            a.clear();
    }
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

void ReverbModule::updateDamping() noexcept
{
    const float feedback = roomsize * 0.28f + 0.7f;
    for (auto& side : combs)
        for (auto& c : side)
        {
            c.setFeedback (feedback);
            c.setDamping (damp * 0.4f);
        }
}

float ReverbModule::runNetwork (float xin, int side) noexcept
{
    const float r = nextSmoothed (roomSmoother, roomSize);
    const float d = nextSmoothed (dampingSmoother, damping);
    const float p = nextSmoothed (preDelaySmoother, preDelayMs);
    if (std::abs (roomsize - r) > 0.001f || std::abs (damp - d) > 0.001f)
    {
        roomsize = r;
        damp = d;
        updateDamping();
    }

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

    // Both banks take the same input; running them side by side gives two independent sums.
    const float v = preDelay.process (xin) * gain;
    std::array<float, 2> out {};
    for (int i = 0; i < numCombs; ++i)
    {
        out[0] += combs[0][(size_t) i].process (v);
        out[1] += combs[1][(size_t) i].process (v);
    }
    for (int i = 0; i < numAllpasses; ++i)
    {
        out[0] = allpasses[0][(size_t) i].process (out[0]);
        out[1] = allpasses[1][(size_t) i].process (out[1]);
    }
    return wet * out[(size_t) side] + xin * dry;
}

void ReverbModule::process (const ModuleRun& run) noexcept
{
    // Tail, PreDelay, Diffuse and the stored Mix are read once per run; the Mix knob's sweep acts
    // only in the frame's crossfade.
    followKnobs();
    frame.processRun<MixLaw::gainedCrossfade> (run, false, [this] (float xin, int channel, int, float) noexcept
                                               { return runNetwork (xin, juce::jlimit (0, 1, channel)); });
}
