#include "VinylModule.h"
#include "DesignLimits.h"

namespace
{
constexpr int ageSlot = slotOf (ParamIndex::vinylAge);
}

VinylModule::VinylModule()
{
    random.setSeedRandomly();
    runtimeRandom.seed ((std::uint32_t) random.nextInt());
}

void VinylModule::seedNoise (std::uint32_t seed) noexcept
{
    random.setSeed ((juce::int64) seed);
    runtimeRandom.seed ((std::uint32_t) random.nextInt());
}

void VinylModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.maximumBlockSize == 0 || spec.numChannels == 0)
        return;

    const float rate = (float) spec.sampleRate;
    frame.sampleRate = rate;
    numChannels = (int) spec.numChannels;
    ramp.setLength (spec.sampleRate, 10);

    for (auto& noise : crackleNoise)
        noise.prepare (rate, 0.001f);
    decay = std::exp (-1.0f / (0.008f * rate));

    const auto hiss = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (rate, belowDesignCeiling (8000.0f, rate), 0.707f);
    for (auto& stage : hissFilter)
    {
        stage.prepare();
        stage.setSecondOrder (hiss);
    }
    reset();
}

void VinylModule::reset()
{
    lastFrameIndex = -1;
    crackleEnvelope = {};
    frameNoise = {};
    taken = {};
    for (auto& stage : hissFilter)
        stage.reset();
}

void VinylModule::generateNoise (float a, float& left, float& right) noexcept
{
    for (auto& noise : crackleNoise)
        noise.setStepRate (2.0f * random.nextFloat() + 0.5f + 11.5f * a);

    const std::array<float, 2> n { crackleNoise[0].next (runtimeRandom), crackleNoise[1].next (runtimeRandom) };
    std::array<float, 2> out {};
    for (size_t k = 0; k < 2; ++k)
    {
        // A jump in the stepped noise starts a crackle that dies away over about 8 ms.
        crackleEnvelope[k] = std::abs (n[k] - previousCrackle[k]) > 0.1f ? 1.0f : crackleEnvelope[k] * decay;
        previousCrackle[k] = n[k];
        out[k] = crackleEnvelope[k] * 0.15f * a * n[k];
    }

    const float clickChance = juce::jlimit (0.0f, 1.0f, 0.6f * a) * 0.3f;
    for (auto& o : out)
    {
        const float v = runtimeRandom.nextUnit();
        if (clickChance > v)
            o += 0.25f * a * v / clickChance;
    }

    for (size_t k = 0; k < 2; ++k)
        out[k] += hissFilter[k].processSample ((2.0f * random.nextFloat() - 1.0f) * 0.08f * a);

    left += out[0];
    right += out[1];
}

float VinylModule::noiseFor (int channel, int frameIndex, float a) noexcept
{
    if (numChannels < 2)
    {
        float left = 0.0f, right = 0.0f;
        generateNoise (a, left, right);
        return left;
    }

    // A new frame starts when the block index moves on, or when channel 0 or 1 asks again for a
    // half it has already taken, as with one-sample host blocks whose index is always 0. Channels
    // above 1 share the right half of the frame's pair.
    const auto side = (size_t) juce::jlimit (0, 1, channel);
    const bool repeated = channel <= 1 && taken[side];
    if (frameIndex != lastFrameIndex || repeated)
    {
        frameNoise = {};
        generateNoise (a, frameNoise[0], frameNoise[1]);
        lastFrameIndex = frameIndex;
        taken = {};
    }
    if (channel <= 1)
        taken[side] = true;
    return frameNoise[side];
}

float VinylModule::fade (float y, int mode, const SlicePosition& pos) const noexcept
{
    if (mode == followStutter)
        return ramp.applyInOut (y, pos.stutterPos, pos.stutterLen);
    // A cycle longer than the slice fades its start once and its end twice.
    if (pos.refreshLen > pos.stutterLen)
        return ramp.applyOut (ramp.applyInOut (y, pos.refreshPos, pos.refreshLen), pos.refreshPos, pos.refreshLen);
    return y;
}

void VinylModule::process (const ModuleRun& run) noexcept
{
    const int mode = frame.getFollowMode();
    if (mode == followInactive || run.start.stutterLen < 1 || run.start.refreshLen < 1)
        return;

    // Most runs lie clear of every ramp: they skip the fades.
    const SlicePosition& s = run.start;
    const int rampLength = ramp.getRampLength(), last = run.numSamples - 1;
    const bool fades = mode == followStutter ? (s.stutterPos < rampLength || s.stutterPos + last > s.stutterLen - rampLength)
                                             : (s.refreshLen > s.stutterLen && (s.refreshPos < rampLength || s.refreshPos + last > s.refreshLen - rampLength));

    const Knob age = frame.knob (ageSlot);
    const float steadyAge = juce::jlimit (0.0f, 1.0f, age.value / 100.0f);
    frame.processRun<MixLaw::gainedCrossfade> (run, age.sweeps, [&] (float xin, int channel, int i, float p) noexcept
    {
        const float a = age.sweeps ? juce::jlimit (0.0f, 1.0f, age.at (p) / 100.0f) : steadyAge;
        const float y = xin + noiseFor (channel, run.blockOffset + i, a);
        return fades ? fade (y, mode, run.at (i)) : y;
    });

    // A stereo result stays within full scale; mix off returns the gained input as it is.
    if (numChannels < 2)
        return;
    const Knob mix = frame.knob (frame.mixSlot());
    const RunProgress progress (mode, run.start);
    for (int i = 0; i < run.numSamples; ++i)
    {
        const float m = mix.sweeps ? mix.at (progress.at (i)) : mix.value;
        if (std::abs (m) < 0.001f)
            continue;
        for (int c = 0; c < run.numChannels; ++c)
            run.channels[c][i] = juce::jlimit (-1.0f, 1.0f, run.channels[c][i]);
    }
}
