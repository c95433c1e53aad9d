#include "PhaserModule.h"
#include "FastTanh.h"

namespace
{
constexpr int depthSlot = slotOf (ParamIndex::phaserDepth);
constexpr int rateSlot = slotOf (ParamIndex::phaserRate);
constexpr int orderSlot = slotOf (ParamIndex::phaserOrder);
constexpr float feedbackAmount = 0.7f;
}

void PhaserModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = juce::jmin ((int) spec.numChannels, 2);
    if (frame.sampleRate > 0.0f)
    {
        minCoefficient = juce::jlimit (0.0001f, 0.9999f, 200.0f / (frame.sampleRate / 2.0f));
        maxCoefficient = juce::jlimit (0.0001f, 0.9999f, 4000.0f / (frame.sampleRate / 2.0f));
        for (auto& lfo : lfos)
        {
            lfo.sampleRate = frame.sampleRate;
            lfo.increment = 0.0f;
            lfo.setRate (frame.load (rateSlot));
        }
    }
    reset();
}

void PhaserModule::reset()
{
    for (auto& ch : channels)
        ch = {};
    lfos[0].reset (0.0f);
    lfos[1].reset (juce::MathConstants<float>::halfPi);
}

float PhaserModule::coefficientFor (float sine, float depthPercent) const noexcept
{
    const float w = minCoefficient + (maxCoefficient - minCoefficient) * (sine + 1.0f) / 2.0f * depthPercent / 100.0f;
    return juce::jlimit (-0.99f, 0.99f, (1.0f - w) / (1.0f + w));
}

float PhaserModule::processChannel (int c, float xin, float depth, float rate, int numStages) noexcept
{
    auto& ch = channels[(size_t) c];
    auto& lfo = lfos[(size_t) c];
    lfo.setRate (rate);
    const float k = coefficientFor (lfo.next(), depth);

    float u = fastTanh ((feedbackAmount * ch.feedbackSample + xin) * 0.8f);
    for (int s = 0; s < numStages; ++s)
    {
        auto& stage = ch.stages[(size_t) s];
        stage.coefficient = k;
        const float out = stage.state - k * u;
        stage.state = k * out + u;
        u = out;
    }
    ch.feedbackSample = u;
    return u;
}

void PhaserModule::process (const ModuleRun& run) noexcept
{
    const Knob depth = frame.knob (depthSlot), rate = frame.knob (rateSlot);
    const int numStages = juce::jlimit (1, maxStages, (int) frame.load (orderSlot));
    frame.processRun<MixLaw::addedWet> (run, depth.sweeps || rate.sweeps,
        [&] (float xin, int channel, int, float p) noexcept
        {
            return processChannel (juce::jlimit (0, 1, channel), xin, depth.at (p), rate.at (p), numStages);
        });
}
