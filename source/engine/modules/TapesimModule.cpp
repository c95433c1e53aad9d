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
    for (auto* pair : { &lowPass, &highPass })
        for (auto& stage : *pair)
            stage.prepare();
    updateFilters();
    reset();
}

void TapesimModule::reset()
{
    for (auto& line : delayLine)
        std::fill (line.begin(), line.end(), 0.0f);
    writeIndex = {};
    for (auto* pair : { &lowPass, &highPass })
        for (auto& stage : *pair)
            stage.reset();
    noisePhase = {};
    wowPhase = flutterPhase = 0.0f;
    swing = {};
}

void TapesimModule::updateFilters() noexcept
{
    const float rate = frame.sampleRate;
    if (! (rate > 0.0f))
        return;

    const auto lp = Design::makeLowPass (rate, belowDesignCeiling (15000.0f, rate), 0.707f);
    const auto hp = Design::makeHighPass (rate, belowDesignCeiling (35.0f, rate), 0.707f);
    for (int ch = 0; ch < 2; ++ch)
    {
        lowPass[(size_t) ch].setSecondOrder (lp);
        highPass[(size_t) ch].setSecondOrder (hp);
    }
}

float TapesimModule::delayFor (float wow, float flutter) const noexcept
{
    const float wowDepth = wow * 0.01f;
    const float wowMod = wowDepth >= 0.001f ? fastSine (twoPi * wowPhase) * wowDepth : 0.0f;

    const float flutterDepth = flutter * 0.01f;
    float flutterMod = 0.0f;
    if (flutterDepth >= 0.001f)
    {
        // sin 3phi and sin 7phi from sin phi by the multiple-angle identities: one sine per frame.
        const float s = fastSine (twoPi * flutterPhase), s2 = s * s;
        const float sin3 = s * (3.0f - 4.0f * s2);
        const float sin7 = s * (7.0f + s2 * (-56.0f + s2 * (112.0f - 64.0f * s2)));
        flutterMod = (s + 0.3f * sin3 + 0.1f * sin7) * flutterDepth * 0.5f;
    }

    // The swings count in milliseconds around a one-sample delay.
    const float rate = frame.sampleRate;
    return juce::jlimit (0.1f, 0.01f * rate, 1.0f + (wowMod + flutterMod) * 0.001f * rate);
}

float TapesimModule::frameDelay (float wow, float flutter) noexcept
{
    // Both channels of a frame see the same phases and, unless a setter lands between them,
    // the same knobs: the swing is worked out once.
    if (wowPhase != swing.wowPhase || flutterPhase != swing.flutterPhase || wow != swing.wow || flutter != swing.flutter)
        swing = { wowPhase, flutterPhase, wow, flutter, delayFor (wow, flutter) };
    return swing.delay;
}

void TapesimModule::updateShaping (float wow, float flutter) noexcept
{
    const float drive = (wow + flutter) * 0.005f;
    const float noiseDepth = 0.005f * wow;
    shaping = { wow, flutter, drive >= 0.001f, noiseDepth >= 0.001f,
                1.0f + 3.0f * drive, 1.0f / (1.0f + 0.5f * drive), 0.1f * noiseDepth, 0.1f * noiseDepth };
}

float TapesimModule::processWet (float xin, int channel, float wow, float flutter) noexcept
{
    const auto ch = (size_t) channel;
    if (wow != shaping.wow || flutter != shaping.flutter)
        updateShaping (wow, flutter);

    float y = lowPass[ch].processSample (highPass[ch].processSample (xin));
    if (shaping.saturates)
        y = fastTanh (shaping.driveGain * y) * shaping.makeUp;

    auto& line = delayLine[ch];
    int& w = writeIndex[ch];
    line[(size_t) w] = y;

    // Channel 0 drives the shared swing, so mono and stereo wobble at the same rate.
    if (channel == 0)
    {
        wowPhase = advance (wowPhase, wowIncrement);
        flutterPhase = advance (flutterPhase, flutterIncrement);
    }

    // A delay of 0 would be the sample just written.
    const float delayed = readBehind (line.data(), ringSize, w, frameDelay (wow, flutter));
    w = w + 1 < ringSize ? w + 1 : 0;

    float noise = 0.0f;
    if (shaping.noisy)
    {
        noisePhase[ch] = advance (noisePhase[ch], shaping.noiseStep);
        noise = fastSine (twoPi * noisePhase[ch]) * (2.0f * random.nextUnit() - 1.0f) * shaping.noiseLevel;
    }
    return delayed + noise;
}

void TapesimModule::process (const ModuleRun& run) noexcept
{
    const Knob wow = frame.knob (wowSlot), flutter = frame.knob (flutterSlot);
    frame.processRun<MixLaw::wetSideOutput> (run.limitChannels (2), wow.sweeps || flutter.sweeps,
                                             [&] (float xin, int channel, int, float p) noexcept
                                             { return processWet (xin, channel, wow.at (p), flutter.at (p)); });
}
