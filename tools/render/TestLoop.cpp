#include "TestLoop.h"
#include <cmath>

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// One drum hit: a mono voice placed in the stereo image by a left and a right gain.
struct Hit
{
    double start, length, left, right;
};

class KitWriter
{
public:
    KitWriter (juce::AudioBuffer<float>& l, double rate) : loop (l), sampleRate (rate) {}

    // voice (t) is called once per sample in order, so it may keep filter state of its own.
    template <typename Voice>
    void add (const Hit& hit, Voice&& voice)
    {
        const int first = (int) (hit.start * sampleRate);
        const int count = std::min ((int) (hit.length * sampleRate), loop.getNumSamples() - first);
        for (int i = 0; i < count; ++i)
        {
            const double v = voice (i / sampleRate);
            loop.addSample (0, first + i, (float) (v * hit.left));
            loop.addSample (1, first + i, (float) (v * hit.right));
        }
    }

    // White noise through a high-pass at the given frequency: the rattle of snare wires, the
    // sizzle of cymbals. At low sample rates the cutoff stays below Nyquist, or the filter would
    // be unstable.
    auto brightNoise (double cutoff)
    {
        auto filter = std::make_shared<juce::SingleThreadedIIRFilter>();
        filter->setCoefficients (juce::IIRCoefficients::makeHighPass (sampleRate, std::min (cutoff, 0.4 * sampleRate), 0.7));
        return [this, filter] { return (double) filter->processSingleSampleRaw (noise.nextFloat() * 2.0f - 1.0f); };
    }

private:
    juce::AudioBuffer<float>& loop;
    double sampleRate;
    juce::Random noise { 1234 };
};

// A kick with a pitch drop onto a long low body and a short beater click.
auto kick (KitWriter& kit)
{
    auto click = kit.brightNoise (2500.0);
    return [click] (double t) mutable
    {
        const double phase = twoPi * (48.0 * t + 95.0 * (1.0 - std::exp (-t * 28.0)) / 28.0);
        const double body = std::tanh (1.3 * std::sin (phase)) * std::exp (-t * 9.0);
        return 0.9 * body + 0.5 * click() * std::exp (-t * 400.0);
    };
}

// Two drum-head modes under a burst of wire noise that carries up to the top octave.
auto snare (KitWriter& kit)
{
    auto wires = kit.brightNoise (1800.0);
    return [wires] (double t) mutable
    {
        const double heads = 0.45 * std::sin (twoPi * 185.0 * t) * std::exp (-t * 22.0)
                           + 0.2 * std::sin (twoPi * 330.0 * t) * std::exp (-t * 30.0);
        return heads + 0.75 * wires() * std::exp (-t * 16.0);
    };
}

auto cymbal (KitWriter& kit, double cutoff, double decay, double level)
{
    auto sizzle = kit.brightNoise (cutoff);
    return [sizzle, decay, level] (double t) mutable { return level * sizzle() * std::exp (-t * decay); };
}

// A crash: a bright wash over a lower metallic shimmer, decaying over two seconds.
auto crash (KitWriter& kit)
{
    auto wash = kit.brightNoise (3500.0);
    auto body = kit.brightNoise (900.0);
    return [wash, body] (double t) mutable
    {
        const double attack = std::min (1.0, t / 0.002);
        return attack * (0.45 * wash() + 0.18 * body()) * std::exp (-t * 1.8);
    };
}
} // namespace

juce::AudioBuffer<float> makeTestLoop (double sampleRate, double bpm, int bars)
{
    const double beat = 60.0 / bpm;
    const double sixteenth = beat / 4.0;
    const int numSamples = (int) std::ceil (beat * 4.0 * bars * sampleRate);
    juce::AudioBuffer<float> loop (2, numSamples);
    loop.clear();
    KitWriter kit (loop, sampleRate);

    // A rock beat: kick on 1, 3 and the "and" of 3, snare on 2 and 4, closed hats on every
    // eighth with an open one on the "and" of 4, and a crash on the first beat of every other bar.
    for (int bar = 0; bar < bars; ++bar)
    {
        const double t0 = bar * 4.0 * beat;
        if (bar % 2 == 0)
            kit.add ({ t0, 2.0, 0.75, 1.0 }, crash (kit));
        for (int step : { 0, 8, 10 })
            kit.add ({ t0 + step * sixteenth, 0.5, 1.0, 1.0 }, kick (kit));
        for (int step : { 4, 12 })
            kit.add ({ t0 + step * sixteenth, 0.3, 1.0, 0.95 }, snare (kit));
        for (int step = 0; step < 16; step += 2)
        {
            if (step == 14)
                kit.add ({ t0 + step * sixteenth, 0.35, 0.8, 1.0 }, cymbal (kit, 6000.0, 9.0, 0.3));
            else
                kit.add ({ t0 + step * sixteenth, 0.08, 0.8, 1.0 }, cymbal (kit, 7000.0, 55.0, step % 4 == 0 ? 0.38 : 0.26));
        }
    }

    // Recorded drums peak near full scale: bring the loudest sample to -1 dBFS.
    const float peak = std::max (loop.getMagnitude (0, 0, numSamples), loop.getMagnitude (1, 0, numSamples));
    if (peak > 0.0f)
        loop.applyGain (juce::Decibels::decibelsToGain (-1.0f) / peak);
    return loop;
}
