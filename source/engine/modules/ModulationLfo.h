#pragma once

#include <cmath>
#include <juce_core/juce_core.h>
#include "FastSine.h"

// A sine LFO in radians whose rate may change on any sample: the increment is derived again
// only when the rate moves, and the sine of a phase is taken once however often it is read.
struct ModulationLfo
{
    float sampleRate = 44100.0f;
    float lfoRate = 1.0f;   // Hz
    float phase = 0.0f;     // radians, 0..2 pi
    float increment = 0.0f; // radians per sample

    void setRate (float hz) noexcept
    {
        const float r = limitRate (hz);
        if (r != lfoRate || increment == 0.0f)
        {
            lfoRate = r;
            increment = incrementOf (r);
        }
    }

    static float limitRate (float hz) noexcept { return juce::jlimit (0.01f, 50.0f, hz); }
    float incrementOf (float limitedHz) const noexcept { return limitedHz * juce::MathConstants<float>::twoPi / sampleRate; }

    void reset (float startPhase) noexcept
    {
        phase = startPhase;
        sinePhase = -1.0f;
    }

    float sine() noexcept
    {
        if (phase != sinePhase)
        {
            sinePhase = phase;
            lastSine = fastSine (phase);
        }
        return lastSine;
    }

    void advance() noexcept { advanceBy (increment); }

    void advanceBy (float step) noexcept
    {
        phase += step;
        while (phase >= juce::MathConstants<float>::twoPi)
            phase -= juce::MathConstants<float>::twoPi;
    }

    // The sine at the current phase, then one step on.
    float next() noexcept
    {
        const float s = sine();
        advance();
        return s;
    }

    // The sines of the next count samples at the rate set, as count calls of next() give them.
    // Only the phase steps one after another; the sines are taken in a loop that vectorises.
    void nextSines (float* out, int count) noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            out[k] = phase;
            advance();
        }
        sinesOfPhases (out, count);
    }

    // The same with the rate of each sample (Hz, before the limit) in hz, as setRate (hz[k])
    // then next() would give them. out may be hz itself.
    void nextSines (float* out, const float* hz, int count) noexcept
    {
        if (count <= 0)
            return;
        const float lastHz = hz[count - 1];
        for (int k = 0; k < count; ++k)
            out[k] = incrementOf (limitRate (hz[k]));
        for (int k = 0; k < count; ++k)
        {
            const float step = out[k];
            out[k] = phase;
            advanceBy (step);
        }
        setRate (lastHz);
        sinesOfPhases (out, count);
    }

    static void sinesOfPhases (float* values, int count) noexcept
    {
        for (int k = 0; k < count; ++k)
            values[k] = fastSine (values[k]);
    }

private:
    float sinePhase = -1.0f, lastSine = 0.0f;
};
