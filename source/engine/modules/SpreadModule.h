#pragma once

#include <array>
#include "BiquadStage.h"
#include "LinearDelayLine.h"
#include "ModuleFrame.h"

// Stereo spread: the mid of the channels' latest inputs, high-passed at 10 Hz and delayed by 2 to
// 8.5 ms by Width, is added to even channels and taken from odd ones. Width and Mix glide over
// 20 ms, and the module always runs: it has no mix-off shortcut.
class SpreadModule
{
public:
    static constexpr EffectModuleId id = EffectModuleId::spread;
    ModuleFrame frame { id };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (const ModuleRun& run) noexcept;

    float getCurrentDelay() const noexcept { return delaySamples; }

private:
    // The most calls (frames times channels) worked out together.
    static constexpr int maxCalls = 128;

    // The knobs as read for a run, and the progress along it.
    struct RunKnobs
    {
        Knob width, mix, in, out;
        bool sweeps;
        RunProgress progress;
    };
    // What frames hand over: the smoothers' targets and the two gains.
    struct FrameLevels
    {
        float width[maxCalls], mix[maxCalls], inGain[maxCalls], outGain[maxCalls];
    };
    // Everything that carries from call to call but the line. The run loops work on a local
    // copy, which their stores to tables and audio cannot touch.
    struct Recursions
    {
        juce::SmoothedValue<float> width, mix;
        BiquadStage highPass;
        std::array<float, 2> latestInput {};
        std::array<int, 2> inputSeen {};

        // A call's gained input becomes its side's latest; the mid of the sides seen so far.
        float takeMid (int channel, float xin) noexcept
        {
            const auto side = (size_t) juce::jlimit (0, 1, channel);
            latestInput[side] = xin;
            inputSeen[side] = 1;
            // Halving is exact: the same as dividing by the two channels seen.
            const float sum = latestInput[0] + latestInput[1];
            return inputSeen[0] + inputSeen[1] == 2 ? sum * 0.5f : sum;
        }
    };

    // The delayed mid added on even channels, taken on odd ones, crossfaded by m and gained.
    static float spreadOf (float xin, float delayed, float m, float outGain, int channel) noexcept
    {
        const float wet = (channel & 1) != 0 ? xin - delayed : xin + delayed;
        return outGain * ((1.0f - m) * xin + m * wet);
    }

    float delayFromWidth (float width) const noexcept;
    void setDelayFromWidth (float width) noexcept;
    // The levels of count frames from frame `from` of the run.
    void levelsOf (const RunKnobs& knobs, int from, int count, FrameLevels& levels) noexcept;
    // A run of `channels` channels from channel 0, the plug-in's own shapes, frame by frame.
    template <int channels>
    void processFrames (const ModuleRun& run, const RunKnobs& knobs) noexcept;
    // Any run, call by call in their order.
    void processCalls (const ModuleRun& run, const RunKnobs& knobs) noexcept;

    Recursions state;
    LinearDelayLine delayLine;
    LinearDelayLine::Tap delayTap;
    float delaySamples = -1.0f;
};
