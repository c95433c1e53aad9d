#include "GateModule.h"

namespace
{
constexpr int thresholdSlot = slotOf (ParamIndex::gateThreshold);
constexpr int attackSlot = slotOf (ParamIndex::gateAttack);
constexpr int releaseSlot = slotOf (ParamIndex::gateRelease);
constexpr float levelFloor = 1.0e-8f;
}

void GateModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    reset();
}

void GateModule::reset()
{
    envelope = {};
    setTimeConstants (frame.load (attackSlot), frame.load (releaseSlot));
}

float GateModule::coefficientFor (float ms) const noexcept
{
    const float n = std::max (ms, 0.1f) * 0.001f * frame.sampleRate;
    // The cap keeps the envelope moving however long the time: from about 1000 samples upward
    // every time behaves as that one.
    return juce::jlimit (0.0f, 0.999f, std::exp (-1.0f / n));
}

void GateModule::setTimeConstants (float attackMs, float releaseMs) noexcept
{
    attackCoefficient = coefficientFor (attackMs);
    releaseCoefficient = coefficientFor (releaseMs);
    lastAttackMs = attackMs;
    lastReleaseMs = releaseMs;
}

float GateModule::runEnvelope (float xin, int channel, float p) noexcept
{
    const float threshold = frame.modulated (thresholdSlot, p);
    const float attackMs = frame.modulated (attackSlot, p);
    const float releaseMs = frame.modulated (releaseSlot, p);

    // The coefficients follow swept times sample by sample, but exp() runs only when they move.
    if (attackMs != lastAttackMs || releaseMs != lastReleaseMs)
        setTimeConstants (attackMs, releaseMs);

    const float target = gainToDecibels (std::abs (xin), levelFloor) > threshold ? 1.0f : 0.0f;
    float& e = envelope[(size_t) channel];
    const float coefficient = target > e ? attackCoefficient : releaseCoefficient;
    e = juce::jlimit (0.0f, 1.0f, (e - target) * coefficient + target);
    return xin * e;
}

float GateModule::processSample (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen)
{
    if (channel < 0 || channel > 1)
        return x;

    return frame.process (x, { stutterPos, stutterLen, refreshPos, refreshLen }, MixLaw::dryCrossfadeClamped,
                          [this, channel] (float xin, float p) { return runEnvelope (xin, channel, p); });
}
