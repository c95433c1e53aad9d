#include "ChorusModule.h"
#include "FastTanh.h"
#include "RingRead.h"

namespace
{
constexpr int depthSlot = slotOf (ParamIndex::chorusDepth);
constexpr int rateSlot = slotOf (ParamIndex::chorusRate);
constexpr std::array<float, 3> rateFactors { 0.8f, 1.0f, 1.2f };
constexpr std::array<float, 3> offsetsMs { 0.0f, 0.3f, 0.6f };
constexpr std::array<float, 3> monoGains { 0.8f, 0.3f, 0.3f };
constexpr std::array<std::array<float, 3>, 2> stereoGains { { { 0.8f, 0.255f, 0.21f }, { 0.56f, 0.255f, 0.3f } } };
}

void ChorusModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    numChannels = juce::jmin ((int) spec.numChannels, 2);
    const float coefficient = 1.0f - std::exp (-juce::MathConstants<float>::twoPi * 12000.0f / frame.sampleRate);

    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& ch = channels[c];
        ch.smoothingCoefficient = coefficient;
        ch.gainSum = 0.0f;
        ch.samples.assign (ringSize, 0.0f);
        for (size_t v = 0; v < ch.voices.size(); ++v)
        {
            auto& voice = ch.voices[v];
            if (frame.sampleRate > 0.0f)
            {
                voice.lfo.sampleRate = frame.sampleRate;
                voice.lfo.increment = 0.0f;
                voice.lfo.setRate (rateFactors[v] * frame.load (rateSlot));
                voice.baseDelay = frame.sampleRate * 15.0f / 1000.0f;
                voice.delayOffset = frame.sampleRate * offsetsMs[v] / 1000.0f;
                voice.gain = numChannels == 2 ? stereoGains[c][v] : monoGains[v];
            }
            ch.gainSum += voice.gain;
        }
    }
    reset();
}

void ChorusModule::reset()
{
    if (! (frame.sampleRate > 0.0f))
        return;

    for (auto& ch : channels)
    {
        std::fill (ch.samples.begin(), ch.samples.end(), 0.0f);
        ch.writeIndex = 0;
        for (auto& voice : ch.voices)
            voice.lfo.reset (0.0f);
        ch.smoothingState = 0.0f;
    }
}

float ChorusModule::processChannel (Channel& ch, float xin, float modulationSamples, float rate) noexcept
{
    ch.samples[(size_t) ch.writeIndex] = xin;
    ch.writeIndex = (ch.writeIndex + 1) & (ringSize - 1);

    float sum = 0.0f;
    for (size_t v = 0; v < ch.voices.size(); ++v)
    {
        auto& voice = ch.voices[v];
        voice.lfo.setRate (rateFactors[v] * rate);
        const float s = voice.lfo.next();
        const float delay = juce::jlimit (1.0f, (float) (ringSize - 1), voice.delayOffset + voice.baseDelay + s * modulationSamples);
        sum += readBehind (ch.samples.data(), ringSize, ch.writeIndex, delay) * voice.gain;
    }
    if (ch.gainSum > 0.0f)
        sum /= ch.gainSum;

    ch.smoothingState += (sum - ch.smoothingState) * ch.smoothingCoefficient;
    return fastTanh (1.3f * ch.smoothingState) / 1.15f;
}

void ChorusModule::process (const ModuleRun& run) noexcept
{
    if (channels[0].samples.empty())
        return;

    const Knob depth = frame.knob (depthSlot), rate = frame.knob (rateSlot);
    const float fullModulation = frame.sampleRate * 8.0f / 1000.0f; // 8 ms in samples
    frame.processRun<MixLaw::gainedCrossfade> (run, depth.sweeps || rate.sweeps,
        [&] (float xin, int channel, int, float p) noexcept
        {
            auto& ch = channels[(size_t) juce::jlimit (0, 1, channel)];
            return processChannel (ch, xin, fullModulation * depth.at (p) / 100.0f, rate.at (p));
        });
}
