#pragma once

#include "ModuleFrame.h"
#include "ModulationLfo.h"

// Pitch vibrato: each channel is read back from a one-second buffer at a delay that a sine LFO
// sweeps between 0 and Depth percent of 50 ms. The LFO and the write position advance on
// channel 0, once per frame.
class VibratoModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::vibrato;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    int getBufferSize() const noexcept { return bufferSize; }
    int getBufferChannels() const noexcept { return buffer.getNumChannels(); }

private:
    void processSpan (const EffectSpan& span, const Knob& rate, const Knob& depth) noexcept;
    void processPiece (const EffectSpan& span, int from, int count, const float* rates, const float* depths) noexcept;

    // Always two channels, whatever the preparation: a mono module never has to grow it while
    // playing.
    juce::AudioBuffer<float> buffer;
    int bufferSize = 0;
    int writeIndex = 0;
    ModulationLfo lfo;
};
