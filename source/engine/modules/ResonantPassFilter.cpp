#include "ResonantPassFilter.h"

namespace
{
using Design = juce::dsp::IIR::ArrayCoefficients<float>;
constexpr float fixedQ = 0.707f;
}

void ResonantPassFilter::prepare (double rate)
{
    sampleRate = (float) rate;
    for (auto& cascade : cascades)
        for (auto& stage : cascade)
            stage.prepare();

    for (auto* smoother : { &freqSmoother, &qSmoother })
        smoother->reset (rate, 0.01);
}

void ResonantPassFilter::reset (const ModuleFrame& frame) noexcept
{
    // After a switch-on the glides start from the values before the edit.
    const float freq = frame.resetValue (slots.freq);
    const float q = frame.resetValue (slots.q);
    const int slope = (int) frame.resetValue (slots.slope);

    for (auto& cascade : cascades)
        for (auto& stage : cascade)
            stage.reset();

    freqSmoother.setCurrentAndTargetValue (freq);
    qSmoother.setCurrentAndTargetValue (q);
    lastFrequency = freq;
    lastQ = q;
    lastSlope = slope;
    updateCoefficients (freq, q, slope);
}

float ResonantPassFilter::limitFrequency (float freq) const noexcept
{
    // The ceiling comes last, so even the 20 Hz floor never lands above 0.45 of the rate.
    return std::min ({ std::max (freq, 20.0f), 0.45f * sampleRate, 20000.0f });
}

BiquadStage::SecondOrder ResonantPassFilter::pass (float freq, float q) const noexcept
{
    return type == Type::lowPass ? Design::makeLowPass (sampleRate, freq, q)
                                 : Design::makeHighPass (sampleRate, freq, q);
}

BiquadStage::FirstOrder ResonantPassFilter::firstOrderPass (float freq) const noexcept
{
    return type == Type::lowPass ? Design::makeFirstOrderLowPass (sampleRate, freq)
                                 : Design::makeFirstOrderHighPass (sampleRate, freq);
}

void ResonantPassFilter::updateCoefficients (float freq, float q, int slope) noexcept
{
    if (! (sampleRate > 0.0f))
        return;

    // Both cascades get the same design: design the first, copy it to the second.
    designCascade (cascades[0], limitFrequency (freq), limitQ (q), juce::jlimit (0, 4, slope));
    for (size_t i = 0; i < cascades[1].size(); ++i)
        cascades[1][i].copyDesign (cascades[0][i]);
}

void ResonantPassFilter::designCascade (Cascade& cascade, float f, float q, int slope) noexcept
{
    // Each stage is written once with its final design, so a stage whose order stays the same
    // keeps its state through a sweep. Stages the slope does not claim stay all-pass: flat
    // magnitude, shifted phase. Each distinct design is computed once.
    const int secondOrderStages = slope == 4 ? 4 : (slope >= 2 ? 2 : 1);
    const int firstOrderStage = slope == 1 ? 1 : (slope == 3 ? 2 : -1);
    const auto resonant = pass (f, q);
    const auto plain = secondOrderStages > 1 ? (q == fixedQ ? resonant : pass (f, fixedQ)) : resonant;
    const bool allPassUsed = slope != 4;
    const auto allPass = allPassUsed ? Design::makeAllPass (sampleRate, f, juce::MathConstants<float>::sqrt2 * 0.5f)
                                     : BiquadStage::SecondOrder {};

    for (int i = 0; i < (int) cascade.size(); ++i)
    {
        auto& stage = cascade[(size_t) i];
        if (i == 0)
            stage.setSecondOrder (resonant);
        else if (i < secondOrderStages)
            stage.setSecondOrder (plain);
        else if (i == firstOrderStage)
            stage.setFirstOrder (firstOrderPass (f));
        else
            stage.setSecondOrder (allPass);
    }
}

float ResonantPassFilter::softClip (float y) noexcept
{
    const float a = std::abs (y);
    if (a <= 0.667f)
        return y;
    // Above full scale the cubic would fold back and change sign; hold it at full scale instead.
    const float shaped = a >= 1.0f ? 1.0f : 1.5f * a - 0.5f * a * a * a;
    return y < 0.0f ? -shaped : shaped;
}

float ResonantPassFilter::processCascade (float x, int channel) noexcept
{
    for (auto& stage : cascades[(size_t) (channel & 1)])
        x = stage.processSample (x);
    return softClip (x);
}

float ResonantPassFilter::processWet (float xin, int channel, float freq, float q, int slope) noexcept
{
    const float fs = nextSmoothed (freqSmoother, freq);
    const float qs = nextSmoothed (qSmoother, q);

    // A Slope change alone also redesigns, so it never waits for Freq or Q to move.
    if (std::abs (fs - lastFrequency) > 0.1f || std::abs (qs - lastQ) > 0.001f || slope != lastSlope)
    {
        updateCoefficients (fs, qs, slope);
        lastFrequency = fs;
        lastQ = qs;
        lastSlope = slope;
    }

    return processCascade (xin, channel);
}

void ResonantPassFilter::process (ModuleFrame& frame, const ModuleRun& run) noexcept
{
    const Knob freq = frame.knob (slots.freq), q = frame.knob (slots.q);
    const int slope = (int) std::lround (frame.load (slots.slope));
    frame.processRun<MixLaw::gainedCrossfade> (run, freq.sweeps || q.sweeps, [&] (float xin, int channel, int, float p) noexcept
    {
        return processWet (xin, channel, freq.at (p), q.at (p), slope);
    });
}
