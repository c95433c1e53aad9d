#include "DistortionModule.h"
#include "DesignLimits.h"

namespace
{
using Design = juce::dsp::IIR::ArrayCoefficients<float>;
constexpr int driveSlot = slotOf (ParamIndex::distortionDrive);
constexpr int toneSlot = slotOf (ParamIndex::distortionTone);

inline float signOf (float y) noexcept { return y > 0.0f ? 1.0f : -1.0f; }
} // namespace

void DistortionModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    for (auto& cascade : before)
        cascade[0].prepare();
    for (auto& cascade : after)
        for (auto& stage : cascade)
            stage.prepare();
    designedTone = -1.0f;
    reset();
}

void DistortionModule::reset()
{
    for (auto& cascade : before)
        cascade[0].reset();
    for (auto& cascade : after)
        for (auto& stage : cascade)
            stage.reset();
    updateToneFilters (frame.load (toneSlot));
}

void DistortionModule::updateToneFilters (float tone) noexcept
{
    designedTone = tone;
    const float rate = frame.sampleRate;
    if (! (rate > 0.0f))
        return;

    const float t = juce::jlimit (0.0f, 100.0f, tone) / 100.0f;
    const auto hp = Design::makeHighPass (rate, belowDesignCeiling (80.0f + 400.0f * t, rate), 1.2f);
    const auto pk = Design::makePeakFilter (rate, belowDesignCeiling (500.0f + 3000.0f * t, rate), 2.0f,
                                            decibelsToGain ((t - 0.5f) * 12.0f));
    const auto lp = Design::makeLowPass (rate, belowDesignCeiling (12000.0f - 8000.0f * t, rate), 0.5f);
    for (size_t ch = 0; ch < 2; ++ch)
    {
        before[ch][0].setSecondOrder (hp);
        after[ch][0].setSecondOrder (pk);
        after[ch][1].setSecondOrder (lp);
    }
}

float DistortionModule::fold (float y, float d) noexcept
{
    // Every further threshold's worth of excess restarts the fold, alternating in sign. The count
    // of whole thresholds stays a float, so a huge sample cannot overflow an integer.
    const float threshold = 0.8f - 0.3f * d;
    const float magnitude = std::abs (y);
    if (! (magnitude > threshold))
        return y;

    const float excess = magnitude - threshold;
    const float folds = std::trunc (excess / threshold);
    const float rest = juce::jlimit (0.0f, threshold, excess - folds * threshold);
    const float v = std::fmod (folds, 2.0f) != 0.0f ? rest - threshold : threshold - rest;
    return y > 0.0f ? v : -v;
}

float DistortionModule::shape (float y, float d) noexcept
{
    y = fold (y, d);

    const float knee = 0.3f + 0.4f * d;
    if (std::abs (y) >= knee)
    {
        const float e = std::abs (y) - knee;
        const float k = 5.0f + 20.0f * d;
        y = signOf (y) * ((1.0f - d) * (knee + e * (1.0f - std::exp (-k * e)) / k) + d * knee);
    }

    if (d >= 0.01f)
    {
        const float y3 = y * y * y;
        y = juce::jlimit (-1.5f, 1.5f, (1.0f - 0.3f * d) * y + 0.5f * d * y3 - 0.2f * d * y3 * y * y);
    }

    const float h = 0.5f * d;
    if (h >= 0.01f)
    {
        const float y2 = y * y, y3 = y2 * y, y5 = y3 * y2;
        y = y + 0.3f * h * y3 + 0.1f * h * y5 + 0.05f * h * y5 * y2;
    }

    // Very small signals fade towards silence.
    const float floorLevel = 0.01f - 0.008f * d;
    if (std::abs (y) <= floorLevel)
    {
        const float r = std::abs (y) / floorLevel;
        y = y * r * r * r;
    }
    return y;
}

DistortionModule::ScaledDrive DistortionModule::scalingOf (float drive) noexcept
{
    const float d = juce::jlimit (0.0f, 100.0f, drive) / 100.0f;
    return { drive, d, 1.0f + 12.0f * d, 1.0f - 0.3f * d };
}

void DistortionModule::scaleDrive (float drive) noexcept
{
    // Worked out again only when Drive moves.
    if (drive != scaled.drive)
        scaled = scalingOf (drive);
}

float DistortionModule::processWet (float xin, int channel, float drive, float tone) noexcept
{
    // The designs depend on Tone alone: made again only when it moved.
    if (tone != designedTone)
        updateToneFilters (tone);
    scaleDrive (drive);

    const auto ch = (size_t) channel;
    const float y = shape (before[ch][0].processSample (xin) * scaled.gain, scaled.fraction);
    return scaled.level * after[ch][1].processSample (after[ch][0].processSample (y));
}

void DistortionModule::processStretch (const EffectSpan& span, const Knob& drive, const Knob& tone) noexcept
{
    if (tone.sweeps)
    {
        span.eachSample ([&] (float x, int channel, float pk) { return processWet (x, channel, drive.at (pk), tone.at (pk)); });
        return;
    }

    // One design for the stretch: the filters run with both channels side by side, the shaper
    // between them sample by sample. Drive touches no filter, so it may sweep here, scaled for
    // each sample as one sample at a time scales it.
    if (tone.value != designedTone)
        updateToneFilters (tone.value);
    ScaledDrive scalings[EffectSpan::maxSamples];
    for (int k = 0; k < span.count; ++k)
        scalings[k] = scalingOf (drive.at (span.progress[k]));

    float* const* wet = span.wet;
    BiquadStage::processCascadeLanes (span.rows (before).data(), span.numChannels, span.xin, wet, span.count);
    for (int c = 0; c < span.numChannels; ++c)
        for (int k = 0; k < span.count; ++k)
            wet[c][k] = shape (wet[c][k] * scalings[k].gain, scalings[k].fraction);
    BiquadStage::processCascadeLanes (span.rows (after).data(), span.numChannels, wet, wet, span.count);
    for (int c = 0; c < span.numChannels; ++c)
        for (int k = 0; k < span.count; ++k)
            wet[c][k] = scalings[k].level * wet[c][k];
}

void DistortionModule::process (const ModuleRun& run) noexcept
{
    const Knob drive = frame.knob (driveSlot), tone = frame.knob (toneSlot);
    frame.processRunInSpans<MixLaw::dryCrossfade> (run.limitChannels (2), drive.sweeps || tone.sweeps,
        [&] (const EffectSpan& span) noexcept { processStretch (span, drive, tone); });
}
