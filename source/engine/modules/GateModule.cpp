#include "GateModule.h"

namespace
{
constexpr int thresholdSlot = slotOf (ParamIndex::gateThreshold);
constexpr int attackSlot = slotOf (ParamIndex::gateAttack);
constexpr int releaseSlot = slotOf (ParamIndex::gateRelease);
constexpr float levelFloor = 1.0e-8f;
}

void GateModule::LevelTest::setThresholdRange (float lowDb, float highDb) noexcept
{
    if (valid && lowDb == low && highDb == high)
        return;
    // 0.01 dB from the range is far beyond any rounding of log10 or of these bounds.
    low = lowDb;
    high = highDb;
    surelyBelow = (float) std::pow (10.0, ((double) lowDb - 0.01) / 20.0);
    surelyAbove = (float) std::pow (10.0, ((double) highDb + 0.01) / 20.0);
    valid = true;
}

bool GateModule::LevelTest::isAbove (float level, float thresholdDb) const noexcept
{
    if (level <= levelFloor)
        return -100.0f > thresholdDb;
    if (level < surelyBelow)
        return false;
    if (level > surelyAbove)
        return true;
    return gainToDecibels (level, levelFloor) > thresholdDb;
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

float GateModule::runEnvelope (float xin, int channel, bool open, float attackMs, float releaseMs) noexcept
{
    // The coefficients follow swept times sample by sample, but exp() runs only when they move.
    if (attackMs != lastAttackMs || releaseMs != lastReleaseMs)
        setTimeConstants (attackMs, releaseMs);

    const float target = open ? 1.0f : 0.0f;
    float& e = envelope[(size_t) channel];
    const float coefficient = target > e ? attackCoefficient : releaseCoefficient;
    e = juce::jlimit (0.0f, 1.0f, (e - target) * coefficient + target);
    return xin * e;
}

void GateModule::process (const ModuleRun& run) noexcept
{
    const Knob threshold = frame.knob (thresholdSlot), attack = frame.knob (attackSlot), release = frame.knob (releaseSlot);

    // The threshold moves monotonically along a run: its ends bound it.
    float first = threshold.value, last = threshold.value;
    if (threshold.sweeps && run.numSamples > 0)
    {
        const RunProgress progress (frame.getFollowMode(), run.start);
        first = threshold.at (progress.at (0));
        last = threshold.at (progress.at (run.numSamples - 1));
    }
    levelTest.setThresholdRange (std::min (first, last), std::max (first, last));

    frame.processRun<MixLaw::dryCrossfadeClamped> (run.limitChannels (2), threshold.sweeps || attack.sweeps || release.sweeps,
        [&] (float xin, int channel, int, float p) noexcept
        {
            const bool open = levelTest.isAbove (std::abs (xin), threshold.at (p));
            return runEnvelope (xin, channel, open, attack.at (p), release.at (p));
        });
}
