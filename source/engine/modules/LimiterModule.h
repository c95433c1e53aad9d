#pragma once

#include "ModuleFrame.h"

// Runs once per block after the per-sample chain: JUCE's limiter with Input and Output gains, a
// dry copy for the Mix blend, and guards so that no block leaves unlimited and no infinite or
// not-a-number sample reaches the limiter's state.
class LimiterModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::limiter;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    // after: the engine's positions and lengths as they stand after the block.
    void processBlock (juce::AudioBuffer<float>& buffer, const SlicePosition& after) noexcept;

    // Hands the JUCE limiter its threshold (-24..0 dB) and release (1..100 ms).
    void setThresholdAndRelease (float thresholdDb, float releaseMs) noexcept;
    int getLatencySamples() const noexcept { return lookahead; }

private:
    struct BlockKnobs { float mix, inputDb, outputDb; };

    void processPiece (const juce::dsp::AudioBlock<float>& block, const BlockKnobs& knobs) noexcept;

    juce::dsp::Limiter<float> limiter;
    juce::AudioBuffer<float> dryBuffer;
    int numChannels = 0;
    int lookahead = 0;
    // The threshold and release the limiter was last handed, once it has been handed any.
    float handedThreshold = 0.0f, handedRelease = 0.0f;
    bool handedOver = false;
};
