#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <utility>
#include <juce_dsp/juce_dsp.h>
#include "EffectModuleId.h"
#include "../../parameters/ParameterTable.h"

// Where a sample stands in the stutter slice and the refresh cycle.
struct SlicePosition
{
    int stutterPos = 0, stutterLen = 1, refreshPos = 0, refreshLen = 1;
};

enum class MixLaw
{
    dryCrossfade,        // (1 - m) x + m outGain wet
    dryCrossfadeClamped, // the same with m limited to 0..1
    wetSideOutput,       // (1 - m) xin + m outGain wet
    gainedCrossfade,     // outGain ((1 - m) xin + m wet)
    addedWet,            // outGain (xin + m wet)
    gainedDryCrossfade   // outGain ((1 - m) x + m wet), m limited to 0..1; mix off gives x
};

// Gain of a decibel value; -100 dB and below are silence.
inline float decibelsToGain (float dB) noexcept
{
    return dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f;
}

// The volume knobs' gain: silent at their -60.1 dB bottom.
inline float decibelsToGainWithFloor (float gain, float dB) noexcept
{
    return (dB <= -60.1f || dB <= -100.0f) ? 0.0f : gain * std::pow (10.0f, dB * 0.05f);
}

// One step of a knob smoother: the knob's current value becomes the target (restarting the
// ramp when it moved) and the next value is taken.
inline float nextSmoothed (juce::SmoothedValue<float>& smoother, float target) noexcept
{
    smoother.setTargetValue (target);
    return smoother.getNextValue();
}

inline float gainToDecibels (float x, float floor) noexcept
{
    return x > floor ? 20.0f * std::log10 (x) : -100.0f;
}

// Follow progress of a knob sweep: 0 at a slice's (or cycle's) first sample, never reaching 1.
float getFollowProgress (int follow, const SlicePosition& pos) noexcept;

// A knob's value moved toward its Range twin by the progress; inside the dead band the knob
// stays exactly at its value.
inline float getModulatedValue (float value, float rangeValue, float progress, float deadBand = 0.001f) noexcept
{
    if (std::abs (rangeValue - value) < deadBand)
        return value;
    return value + (rangeValue - value) * progress;
}

// A decibel-to-gain conversion that only recomputes when the decibel value changes: knobs
// mostly sit still, and the conversion runs for every sample of every channel.
class CachedGain
{
public:
    float operator() (float dB) noexcept
    {
        if (dB != lastDb)
        {
            lastDb = dB;
            lastGain = decibelsToGain (dB);
        }
        return lastGain;
    }

private:
    float lastDb = 0.0f, lastGain = 1.0f;
};

// Mix laws: x is the module's input, xin the gained input, m the mix as a fraction.
float applyMixLaw (MixLaw law, float x, float xin, float wet, float m, float outGain) noexcept;
float applyMixOff (MixLaw law, float x, float xin, float outGain) noexcept;

// What every module carries: its Follow mode and the stored knob values that the engine's
// setters write from any thread, each a single atomic read whole on the audio thread.
class ModuleFrame
{
public:
    explicit ModuleFrame (EffectModuleId id);

    EffectModuleId getId() const noexcept { return id; }

    void setFollowMode (int mode) noexcept;
    int getFollowMode() const noexcept { return follow.load (std::memory_order_relaxed); }

    void store (int slot, float value) noexcept { stored[(size_t) slot].store (value, std::memory_order_relaxed); }
    float load (int slot) const noexcept { return stored[(size_t) slot].load (std::memory_order_relaxed); }

    // The modulated value of the knob whose base value sits in slot (its twin in slot + 1).
    float modulated (int slot, float progress, float deadBand = 0.001f) const noexcept
    {
        return getModulatedValue (load (slot), load (slot + 1), progress, deadBand);
    }

    float progress (const SlicePosition& pos) const noexcept { return getFollowProgress (getFollowMode(), pos); }

    int mixSlot() const noexcept { return mixSlotIndex; }
    int inputSlot() const noexcept { return inputSlotIndex; }
    int outputSlot() const noexcept { return outputSlotIndex; }

    // Asks the audio thread to reset this module before its next sample.
    void requestReset() noexcept { resetPending.store (true, std::memory_order_release); }
    bool takeResetRequest() noexcept
    {
        return resetPending.load (std::memory_order_relaxed) && resetPending.exchange (false, std::memory_order_acquire);
    }

    // The shared skeleton of one sample: Inactive passes x, mix off skips the effect, otherwise
    // effect (xin) gives the wet signal that the mix law combines.
    template <typename Effect>
    float process (float x, const SlicePosition& pos, MixLaw law, Effect&& effect)
    {
        const int mode = getFollowMode();
        if (mode == followInactive)
            return x;

        return processAtProgress (x, getFollowProgress (mode, pos), law, std::forward<Effect> (effect));
    }

    // The same skeleton for a module that reshapes the sweep progress p itself; the caller has
    // already let an Inactive module pass.
    template <typename Effect>
    float processAtProgress (float x, float p, MixLaw law, Effect&& effect)
    {
        const float xin = x * inputGain (modulated (inputSlotIndex, p));
        const float m = modulated (mixSlotIndex, p);
        const float outGain = outputGain (modulated (outputSlotIndex, p));

        if (std::abs (m) < 0.001f)
            return applyMixOff (law, x, xin, outGain);

        return applyMixLaw (law, x, xin, effect (xin, p), m / 100.0f, outGain);
    }

    float sampleRate = 44100.0f;

    // Audio-thread caches of the Input and Output gains.
    CachedGain inputGain, outputGain;

private:
    EffectModuleId id;
    int mixSlotIndex = 0, inputSlotIndex = 0, outputSlotIndex = 0;
    std::atomic<int> follow { followStutter };
    std::array<std::atomic<float>, numModuleSlots> stored {};
    std::atomic<bool> resetPending { false };
};
