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
        const float r = juce::jlimit (0.01f, 50.0f, hz);
        if (r != lfoRate || increment == 0.0f)
        {
            lfoRate = r;
            increment = lfoRate * juce::MathConstants<float>::twoPi / sampleRate;
        }
    }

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

    void advance() noexcept
    {
        phase += increment;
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

private:
    float sinePhase = -1.0f, lastSine = 0.0f;
};
