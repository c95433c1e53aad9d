#include "TestLoop.h"
#include <cmath>

juce::AudioBuffer<float> makeTestLoop (double sampleRate, double bpm, int bars)
{
    const double beat = 60.0 / bpm;
    const int numSamples = (int) std::ceil (beat * 4.0 * bars * sampleRate);
    juce::AudioBuffer<float> loop (2, numSamples);
    loop.clear();

    juce::Random noise (1234);
    auto addHit = [&] (double start, double length, auto&& voice)
    {
        const int first = (int) (start * sampleRate);
        const int count = std::min ((int) (length * sampleRate), numSamples - first);
        for (int i = 0; i < count; ++i)
        {
            const double t = i / sampleRate;
            const float v = voice (t);
            loop.addSample (0, first + i, v);
            loop.addSample (1, first + i, v);
        }
    };

    const auto kick = [] (double t) { return (float) (0.9 * std::sin (2.0 * juce::MathConstants<double>::pi * (50.0 * t + 60.0 * (1.0 - std::exp (-t * 30.0)) / 30.0)) * std::exp (-t * 9.0)); };
    const auto snare = [&noise] (double t) { return (float) ((noise.nextFloat() * 2.0f - 1.0f) * 0.5 * std::exp (-t * 18.0) + 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 190.0 * t) * std::exp (-t * 25.0)); };
    const auto hat = [&noise] (double t) { return (float) ((noise.nextFloat() * 2.0f - 1.0f) * 0.18 * std::exp (-t * 70.0)); };

    for (int b = 0; b < bars * 4; ++b)
    {
        const double t = b * beat;
        if (b % 2 == 0) addHit (t, 0.45, kick);
        else            addHit (t, 0.25, snare);
        addHit (t + beat * 0.5, 0.08, hat);
        addHit (t + beat * 0.75, 0.05, hat);
    }
    return loop;
}
