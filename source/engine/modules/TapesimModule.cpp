#include "TapesimModule.h"
#include "DesignLimits.h"
#include "FastSine.h"
#include "FastTanh.h"
#include "RingRead.h"

namespace
{
using Design = juce::dsp::IIR::ArrayCoefficients<float>;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr int wowSlot = slotOf (ParamIndex::tapesimWow);
constexpr int flutterSlot = slotOf (ParamIndex::tapesimFlutter);

inline float advance (float phase, float increment) noexcept
{
    phase += increment;
    return phase >= 1.0f ? phase - 1.0f : phase;
}
} // namespace

void TapesimModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    wowIncrement = 0.5f / frame.sampleRate;
    flutterIncrement = 15.0f / frame.sampleRate;
    // The longest delay, 0.01 fs, and the sample after it that the interpolation reads.
    ringSize = (int) std::floor (0.01 * spec.sampleRate) + 2;
    for (auto& line : delayLine)
        line.assign ((size_t) ringSize, 0.0f);
    for (auto& cascade : bandLimit)
        for (auto& stage : cascade)
            stage.prepare();
    updateFilters();
    reset();
}

void TapesimModule::reset()
{
    for (auto& line : delayLine)
        std::fill (line.begin(), line.end(), 0.0f);
    writeIndex = {};
    for (auto& cascade : bandLimit)
        for (auto& stage : cascade)
            stage.reset();
    noisePhase = {};
    wowPhase = flutterPhase = 0.0f;
}

void TapesimModule::updateFilters() noexcept
{
    const float rate = frame.sampleRate;
    if (! (rate > 0.0f))
        return;

    const auto lp = Design::makeLowPass (rate, belowDesignCeiling (15000.0f, rate), 0.707f);
    const auto hp = Design::makeHighPass (rate, belowDesignCeiling (35.0f, rate), 0.707f);
    for (auto& cascade : bandLimit)
    {
        cascade[0].setSecondOrder (hp);
        cascade[1].setSecondOrder (lp);
    }
}

float TapesimModule::delayAt (float atWowPhase, float atFlutterPhase, float wow, float flutter) const noexcept
{
    // Both swings are worked out whether their depth counts or not, so a loop of these has no
    // branches to stop it vectorising.
    const float wowDepth = wow * 0.01f;
    const float wowSwing = fastSine (twoPi * atWowPhase) * wowDepth;
    const float wowMod = wowDepth >= 0.001f ? wowSwing : 0.0f;

    // sin 3phi and sin 7phi from sin phi by the multiple-angle identities: one sine per frame.
    const float flutterDepth = flutter * 0.01f;
    const float s = fastSine (twoPi * atFlutterPhase), s2 = s * s;
    const float sin3 = s * (3.0f - 4.0f * s2);
    const float sin7 = s * (7.0f + s2 * (-56.0f + s2 * (112.0f - 64.0f * s2)));
    const float flutterSwing = (s + 0.3f * sin3 + 0.1f * sin7) * flutterDepth * 0.5f;
    const float flutterMod = flutterDepth >= 0.001f ? flutterSwing : 0.0f;

    // The swings count in milliseconds around a one-sample delay.
    const float rate = frame.sampleRate;
    return juce::jlimit (0.1f, 0.01f * rate, 1.0f + (wowMod + flutterMod) * 0.001f * rate);
}

void TapesimModule::processStretch (const EffectSpan& span, const Knob& wowKnob, const Knob& flutterKnob) noexcept
{
    const int numChannels = span.numChannels, firstChannel = span.firstChannel, count = span.count;
    const float* const p = span.progress;
    float* const* wet = span.wet;
    constexpr int chunk = EffectSpan::maxSamples;
    float wows[chunk], flutters[chunk], delays[chunk], wowPhases[chunk], flutterPhases[chunk];
    wowKnob.fill (wows, p, count);
    flutterKnob.fill (flutters, p, count);

    // Band limiting, the recurrence, with the channels side by side (both are designed alike).
    BiquadStage::processCascadeLanes (span.rows (bandLimit).data(), numChannels, span.xin, wet, count);

    for (int c = 0; c < numChannels; ++c)
        for (int k = 0; k < count; ++k)
        {
            const float drive = (wows[k] + flutters[k]) * 0.005f;
            const float driveGain = 1.0f + 3.0f * drive, makeUp = 1.0f / (1.0f + 0.5f * drive);
            const float saturated = fastTanh (driveGain * wet[c][k]) * makeUp;
            wet[c][k] = drive >= 0.001f ? saturated : wet[c][k];
        }

    // The swing is shared state, so mono and stereo wobble at the same rate; each frame's delay
    // follows the phases after channel 0's step.
    for (int k = 0; k < count; ++k)
    {
        if (span.stepsSharedState())
        {
            wowPhase = advance (wowPhase, wowIncrement);
            flutterPhase = advance (flutterPhase, flutterIncrement);
        }
        wowPhases[k] = wowPhase;
        flutterPhases[k] = flutterPhase;
    }
    for (int k = 0; k < count; ++k)
        delays[k] = delayAt (wowPhases[k], flutterPhases[k], wows[k], flutters[k]);

    // The noise draws go frame by frame, channel by channel, as one sample at a time takes them.
    // A frame too quiet for noise draws nothing; its zero is worked into a noise term the select
    // below then discards.
    float draws[2][chunk];
    for (int k = 0; k < count; ++k)
    {
        const bool noisy = 0.005f * wows[k] >= 0.001f;
        for (int c = 0; c < numChannels; ++c)
            draws[c][k] = noisy ? random.nextUnit() : 0.0f;
    }

    for (int c = 0; c < numChannels; ++c)
    {
        const auto ch = (size_t) (firstChannel + c);
        auto& line = delayLine[ch];
        int w = writeIndex[ch];
        float* y = wet[c];
        // A delay of 0 would be the sample just written.
        for (int k = 0; k < count; ++k)
        {
            line[(size_t) w] = y[k];
            y[k] = readBehind (line.data(), ringSize, w, delays[k]);
            w = w + 1 < ringSize ? w + 1 : 0;
        }
        writeIndex[ch] = w;

        float noisePhases[chunk];
        float phase = noisePhase[ch];
        for (int k = 0; k < count; ++k)
        {
            const float noiseDepth = 0.005f * wows[k];
            if (noiseDepth >= 0.001f)
                phase = advance (phase, 0.1f * noiseDepth);
            noisePhases[k] = phase;
        }
        noisePhase[ch] = phase;
        for (int k = 0; k < count; ++k)
        {
            const float noiseDepth = 0.005f * wows[k];
            const float noise = fastSine (twoPi * noisePhases[k]) * (2.0f * draws[c][k] - 1.0f) * (0.1f * noiseDepth);
            y[k] = noiseDepth >= 0.001f ? y[k] + noise : y[k] + 0.0f;
        }
    }
}

void TapesimModule::process (const ModuleRun& run) noexcept
{
    const Knob wow = frame.knob (wowSlot), flutter = frame.knob (flutterSlot);
    frame.processRunInSpans<MixLaw::wetSideOutput> (run.limitChannels (2), wow.sweeps || flutter.sweeps,
        [&] (const EffectSpan& span) noexcept { processStretch (span, wow, flutter); });
}
