#include "TapesimModule.h"
#include "DesignLimits.h"

namespace
{
using Design = juce::dsp::IIR::ArrayCoefficients<float>;
constexpr int wowSlot = slotOf (ParamIndex::tapesimWow);
constexpr int flutterSlot = slotOf (ParamIndex::tapesimFlutter);
constexpr float twoPi = juce::MathConstants<float>::twoPi;

inline float advance (float phase, float increment) noexcept
{
    phase += increment;
    return phase >= 1.0f ? phase - 1.0f : phase;
}
} // namespace

void TapesimModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    // Each line holds one channel: 10 ms and one sample of history.
    const juce::dsp::ProcessSpec oneChannel { spec.sampleRate, spec.maximumBlockSize, 1 };
    for (auto& line : delayLine)
    {
        line.prepare (oneChannel);
        line.setMaximumDelayInSamples ((int) std::floor (0.01 * spec.sampleRate) + 1);
        line.reset();
    }
    for (auto* pair : { &lowPass, &highPass })
        for (auto& stage : *pair)
            stage.prepare();
    updateFilters();
    reset();
}

void TapesimModule::reset()
{
    for (auto& line : delayLine)
        line.reset();
    for (auto* pair : { &lowPass, &highPass })
        for (auto& stage : *pair)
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
    for (int ch = 0; ch < 2; ++ch)
    {
        lowPass[(size_t) ch].setSecondOrder (lp);
        highPass[(size_t) ch].setSecondOrder (hp);
    }
}

float TapesimModule::delayFor (float wow, float flutter) const noexcept
{
    const float wowDepth = wow * 0.01f;
    const float wowMod = wowDepth >= 0.001f ? std::sin (twoPi * wowPhase) * wowDepth : 0.0f;

    const float flutterDepth = flutter * 0.01f;
    float flutterMod = 0.0f;
    if (flutterDepth >= 0.001f)
    {
        const float phi = twoPi * flutterPhase;
        flutterMod = (std::sin (phi) + 0.3f * std::sin (3.0f * phi) + 0.1f * std::sin (7.0f * phi)) * flutterDepth * 0.5f;
    }

    // The swings count in milliseconds around a one-sample delay.
    const float rate = frame.sampleRate;
    return juce::jlimit (0.1f, 0.01f * rate, 1.0f + (wowMod + flutterMod) * 0.001f * rate);
}

float TapesimModule::processWet (float xin, int channel, float p) noexcept
{
    const float wow = frame.modulated (wowSlot, p);
    const float flutter = frame.modulated (flutterSlot, p);
    const auto ch = (size_t) channel;

    float y = lowPass[ch].processSample (highPass[ch].processSample (xin));
    const float drive = (wow + flutter) * 0.005f;
    if (drive >= 0.001f)
        y = std::tanh ((1.0f + 3.0f * drive) * y) / (1.0f + 0.5f * drive);

    delayLine[ch].pushSample (0, y);

    // Channel 0 drives the shared swing, so mono and stereo wobble at the same rate.
    if (channel == 0)
    {
        wowPhase = advance (wowPhase, 0.5f / frame.sampleRate);
        flutterPhase = advance (flutterPhase, 15.0f / frame.sampleRate);
    }

    const float delayed = delayLine[ch].popSample (0, delayFor (wow, flutter));

    const float noiseDepth = 0.005f * wow;
    float noise = 0.0f;
    if (noiseDepth >= 0.001f)
    {
        noisePhase[ch] = advance (noisePhase[ch], 0.1f * noiseDepth);
        noise = std::sin (twoPi * noisePhase[ch]) * (2.0f * random.nextUnit() - 1.0f) * 0.1f * noiseDepth;
    }
    return delayed + noise;
}

float TapesimModule::processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    if (channel < 0 || channel > 1)
        return x;

    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::wetSideOutput,
                          [this, channel] (float xin, float p) { return processWet (xin, channel, p); });
}
