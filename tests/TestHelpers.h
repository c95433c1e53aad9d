#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "processor/PLTrellionAudioProcessor.h"
#include "render/SimulatedPlayHead.h"

namespace TestHelpers
{
// Sets a parameter of the processor's tree from a value in its own unit, as a control would.
inline void setParam (PLTrellionAudioProcessor& p, const juce::String& id, float value)
{
    auto* param = p.parameters.getParameter (id);
    jassert (param != nullptr);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

inline float getParam (PLTrellionAudioProcessor& p, const juce::String& id)
{
    return p.parameters.getRawParameterValue (id)->load();
}

// A processor prepared for stereo at the given rate, with a transport the test drives.
struct PreparedProcessor
{
    explicit PreparedProcessor (double rate = 44100.0, int block = 512, int channels = 2)
        : blockSize (block)
    {
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        processor.setBusesLayout ({ { set }, { set } });
        playHead.sampleRate = rate;
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (rate, block);
    }

    // Processes a whole buffer block by block, advancing the timeline.
    void process (juce::AudioBuffer<float>& audio)
    {
        midi.clear();
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            const int n = std::min (blockSize, audio.getNumSamples() - start);
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
            processor.processBlock (block, midi);
            playHead.timeInSamples += n;
        }
    }

    PLTrellionAudioProcessor processor;
    SimulatedPlayHead playHead;
    int blockSize;
    // The host's MIDI buffer, made before any counted processing: the first MidiBuffer of a run
    // registers JUCE's leak counter, whose exit handler may allocate.
    juce::MidiBuffer midi;
};

inline juce::AudioBuffer<float> constant (int channels, int samples, float value)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (b.getWritePointer (ch), value, samples);
    return b;
}

// A ramp whose sample i holds (i + 1) / scale: every position of the input is recognisable.
inline juce::AudioBuffer<float> ramp (int channels, int samples, float scale)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, (float) (i + 1) / scale);
    return b;
}
} // namespace TestHelpers
