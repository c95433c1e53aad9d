#pragma once

#include <array>
#include <atomic>
#include <juce_audio_processors/juce_audio_processors.h>
#include "../engine/EffectEngine.h"
#include "../parameters/ParameterTable.h"

// The host-facing processor: buses, the parameter tree, the audio road around the engine
// (input gain, meters, dry copy, freeze gating, dry/wet mix, output gain) and the freeze switch.
class PLTrellionAudioProcessor : public juce::AudioProcessor,
                                 private juce::AudioProcessorValueTreeState::Listener
{
public:
    PLTrellionAudioProcessor();
    ~PLTrellionAudioProcessor() override;

    const juce::String getName() const override { return "Trellion"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // Hosts list the one program by name; an empty name fails the format's validation.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Reads every listened parameter from the tree and hands it to the engine and the gain fields.
    void updateEngineParameters() noexcept;

    // Freeze keeps the output dry up to the timeline position captured when it was switched on.
    void setFrozen (bool on) noexcept;
    bool isFrozen() const noexcept { return frozen.load(); }
    bool isFreezeCaptured() const noexcept { return freezeStartCaptured.load (std::memory_order_acquire); }
    double getFreezeStartSample() const noexcept { return freezeStartSample.load(); }

    float getInputLevel (int channel) const noexcept { return inputLevels[(size_t) (channel & 1)].load(); }
    float getOutputLevel (int channel) const noexcept { return outputLevels[(size_t) (channel & 1)].load(); }

    float getInputGainDb() const noexcept { return inputGainDb.load (std::memory_order_relaxed); }
    float getMixPercent() const noexcept { return mixPercent.load (std::memory_order_relaxed); }
    float getOutputGainDb() const noexcept { return outputGainDb.load (std::memory_order_relaxed); }

    // The timeline position of the last processed block, NaN when the host gave none.
    double getLastTimelinePosition() const noexcept { return lastTimelinePosition.load (std::memory_order_acquire); }

    juce::AudioProcessorValueTreeState parameters;

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handOverOnce() noexcept;
    void processChunk (juce::AudioBuffer<float>& chunk, double time, float bpm, bool playing) noexcept;

    juce::AudioBuffer<float> dryBuffer;
    std::atomic<float> inputGainDb { 0.0f };
    std::atomic<float> mixPercent { 100.0f };
    std::atomic<float> outputGainDb { 0.0f };

public:
    EffectEngine engine;

private:
    std::atomic<double> freezeStartSample { 0.0 };
    std::atomic<bool> freezeStartCaptured { false };
    std::atomic<bool> frozen { false };
    std::array<std::atomic<float>, 2> inputLevels {};
    std::array<std::atomic<float>, 2> outputLevels {};
    std::atomic<double> lastTimelinePosition { std::numeric_limits<double>::quiet_NaN() };

    std::array<std::atomic<float>*, ParamIndex::count> rawValues {};
    std::atomic<juce::uint32> changeEpoch { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PLTrellionAudioProcessor)
};
