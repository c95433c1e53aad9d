#pragma once

#include <array>
#include <atomic>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "EdgeRamp.h"
#include "ModuleChain.h"
#include "../parameters/ParameterTable.h"

// The stutter engine: records a slice of the input each refresh cycle, repeats it until the
// cycle ends, and runs every sample through the active effect modules.
//
// Each block is cut into runs, stretches without a slice or cycle boundary, record/play switch
// or restart, and each active module processes a whole run before the next takes it.
//
// Threads: prepare() runs with the audio stopped and is the only place that allocates.
// process() runs on the audio thread. The setters run on whichever thread changed a parameter
// and only store atomics or set flags; a module switched on is reset by the audio thread
// before its next run.
class EffectEngine
{
public:
    explicit EffectEngine (juce::AudioProcessorValueTreeState& parameters);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (juce::AudioBuffer<float>& buffer, float bpm, bool isPlaying) noexcept;

    float getStutterProgress() const noexcept { return stutterProgress.load (std::memory_order_relaxed); }
    float getRefreshProgress() const noexcept { return refreshProgress.load (std::memory_order_relaxed); }

    //==============================================================================
    // Parameter hand-over: store one parameter (by host index) through the engine clamp.
    void setParameter (int paramIndex, float value) noexcept;
    // The hand-over of every module parameter at once, from the raw values by host index: the
    // same result as calling every setter in layout order, with one defaults test per module.
    using RawValues = std::array<std::atomic<float>*, ParamIndex::count>;
    void handOver (const RawValues& raw) noexcept;
    // Follow modes; the sidechain's goes through its own setter, which restarts its shape.
    void setFollow (int module, float value) noexcept;

#define TRELLION_SETTER_FOLLOW(m, M) void set##M##Follow (float v) noexcept { setFollow ((int) EffectModuleId::m, v); }
#define TRELLION_SETTER_KNOB(m, M, W, ...) \
    void set##M##W (float v) noexcept { setParameter (ParamIndex::m##W, v); } \
    void set##M##W##Range (float v) noexcept { setParameter (ParamIndex::m##W##Range, v); }
#define TRELLION_SETTER_WHOLE(m, M, W, ...) void set##M##W (float v) noexcept { setParameter (ParamIndex::m##W, v); }
    TRELLION_MODULE_PARAMETERS (TRELLION_SETTER_FOLLOW, TRELLION_SETTER_KNOB, TRELLION_SETTER_WHOLE)
#undef TRELLION_SETTER_FOLLOW
#undef TRELLION_SETTER_KNOB
#undef TRELLION_SETTER_WHOLE

    //==============================================================================
    // Module activation.
    bool isModuleActive (int module) const noexcept { return moduleActive[(size_t) module].load (std::memory_order_acquire); }
    bool isModuleAtDefaults (int module) const noexcept;
    void onParameterEdited (int paramIndex) noexcept;
    void activateModule (int module) noexcept;
    void updateModuleActivity();
    void resetActiveModules() noexcept;

    // One sample of one channel through the modules before the limiter, as a run of one.
    float processModuleChain (float x, int channel, int stutterPos, int stutterLen, int refreshPos, int refreshLen,
                              bool isPlaying, int frameIndex) noexcept;
    // A run through every active module before the limiter, in chain order.
    void processChain (const ModuleRun& run) noexcept;
    // The limiter over a whole block, guarded like the chain.
    void processLimiterBlock (juce::AudioBuffer<float>& buffer, const SlicePosition& after) noexcept;

    ModuleFrame& getFrame (int module) noexcept { return *frames[(size_t) module]; }
    const ModuleFrame& getFrame (int module) const noexcept { return *frames[(size_t) module]; }

    template <typename Module> Module& get() noexcept { return std::get<Module> (modules); }
    template <typename Module> const Module& get() const noexcept { return std::get<Module> (modules); }

    int getStutterLength() const noexcept { return stutterLength; }
    int getRefreshLength() const noexcept { return refreshLength; }
    int getRefreshPosition() const noexcept { return refreshPosition; }
    int getCaptureCapacity() const noexcept { return captureBuffer.getNumSamples(); }
    float getTempo() const noexcept { return bpm; }
    static bool equalsAtTwoDecimals (float a, float b) noexcept;

private:
    std::atomic<float> stutterProgress { 0.0f };
    std::atomic<float> refreshProgress { 0.0f };

    ModuleChain modules;

public:
    // Calls fn with every module, in chain order.
    template <typename Fn> void forEachModule (Fn&& fn)
    {
        std::apply ([&fn] (auto&... module) { (fn (module), ...); }, modules);
    }

private:

    void updateStutterLength() noexcept;
    void updateRefreshLength() noexcept;
    float computeStutterProgress() const noexcept;
    float computeRefreshProgress() const noexcept;
    void startReset() noexcept;
    void fillRun (juce::AudioBuffer<float>& buffer, int start, int n, bool withFades) noexcept;
    template <typename Module> void runModule (Module& module, const ModuleRun& run) noexcept;

    juce::AudioProcessorValueTreeState& parameters;
    std::array<ModuleFrame*, numEffectModules> frames {};
    std::array<std::atomic<bool>, numEffectModules> moduleActive {};

    struct WatchedParameters
    {
        std::array<juce::RangedAudioParameter*, 6> params {};
        std::array<float, 6> normalisedDefaults {};
        int count = 0;
    };
    std::array<WatchedParameters, numEffectModules> watched {};
    std::array<int, numEffectModules> blockEnd {}; // one past a module's last parameter index
    std::vector<float*> runChannels;

    // The six time parameters, read from the tree's atomics at each cycle start.
    std::atomic<float>* stutterTimeFree = nullptr;
    std::atomic<float>* stutterTimeBpm = nullptr;
    std::atomic<float>* stutterSync = nullptr;
    std::atomic<float>* refreshTimeFree = nullptr;
    std::atomic<float>* refreshTimeBpm = nullptr;
    std::atomic<float>* refreshSync = nullptr;

    float sampleRate = 44100.0f;
    juce::uint32 maxBlockSize = 0;
    int numChannels = 0;
    float bpm = 120.0f;
    juce::AudioBuffer<float> captureBuffer;
    // The slice length is kept as the tempo gives it, also beyond the capture buffer; only the
    // first captureBuffer.getNumSamples() samples of such a slice are stored.
    int stutterLength = 0, recordPosition = 0, playPosition = 0;
    // Samples per channel at the buffer's start that slices may have recorded into since it was
    // last all zero; the rest has never been written.
    int capturedExtent = 0;
    int refreshLength = 0, refreshPosition = 0;
    bool recording = true, wasPlaying = false, restartPending = false;
    EdgeRamp edgeRamp;
};
