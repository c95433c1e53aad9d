#include "VibratoModule.h"
#include "RingRead.h"

namespace
{
constexpr int rateSlot = slotOf (ParamIndex::vibratoRate);
constexpr int depthSlot = slotOf (ParamIndex::vibratoDepth);
}

void VibratoModule::prepare (const juce::dsp::ProcessSpec& spec)
{
    frame.sampleRate = (float) spec.sampleRate;
    bufferSize = (int) spec.maximumBlockSize + (int) spec.sampleRate;
    if (buffer.getNumChannels() != 2 || buffer.getNumSamples() != bufferSize)
        buffer.setSize (2, bufferSize);
    lfo.sampleRate = frame.sampleRate;
    lfo.increment = 0.0f;
    reset();
}

void VibratoModule::reset()
{
    buffer.clear();
    writeIndex = 0;
    lfo.reset (0.0f);
}

float VibratoModule::processChannel (int channel, float xin, float depth) noexcept
{
    const int c = juce::jlimit (0, 1, channel);
    const float delay = juce::jlimit (0.0f, (float) (bufferSize - 2),
                                      (lfo.sine() + 1.0f) * 0.5f * (depth * 0.01f * 50.0f) / 1000.0f * frame.sampleRate);

    float* ring = buffer.getWritePointer (c);
    ring[writeIndex] = xin;
    const float wet = readBehind (ring, bufferSize, writeIndex, delay);

    // Channel 1 of a frame sees the phase and write position that channel 0 has moved on.
    if (channel == 0)
    {
        lfo.advance();
        writeIndex = writeIndex + 1 < bufferSize ? writeIndex + 1 : 0;
    }
    return wet;
}

void VibratoModule::process (const ModuleRun& run) noexcept
{
    if (bufferSize < 2)
        return;

    const Knob rate = frame.knob (rateSlot), depth = frame.knob (depthSlot);
    frame.processRun<MixLaw::wetSideOutput> (run, rate.sweeps || depth.sweeps,
        [&] (float xin, int channel, int, float p) noexcept
        {
            lfo.setRate (rate.at (p));
            return processChannel (channel, xin, depth.at (p));
        });
}
