/*
 * Defines the reference render cases, renders each one through a fresh PLTrellionAudioProcessor,
 * and hashes the result for comparison. checkedCases spells out hand-picked settings, block sizes
 * and events. fullCases adds one case per factory preset and 150 cases drawn from a fixed seed.
 * render applies a case's settings, prepares the processor, then feeds a synthetic input block by
 * block, applying each event at its block index. hash reduces the output to a 64-bit FNV-1a value
 * over the raw float bits, so two renders match only when they are bit-identical.
 */
#include "ReferenceRenders.h"
#include "processor/PLTrellionAudioProcessor.h"
#include "render/PresetSource.h"
#include "render/SimulatedPlayHead.h"
#include "render/TestLoop.h"

namespace ReferenceRenders
{
namespace
{
void setParameter (PLTrellionAudioProcessor& p, const juce::String& id, float value)
{
    // Values are given in the parameter's own units and converted to its normalised 0..1 range; an
    // id the processor does not know is skipped without any message, leaving that parameter at its
    // default.
    if (auto* param = p.parameters.getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (value));
}

// The drum loop with a quiet sine and noise over it, so filters and gates always have
// something to act on, and a louder tail that exercises the clippers.
juce::AudioBuffer<float> makeInput (const Case& c, int numSamples)
{
    // The loop is tiled over the whole input by the modulo below, so its length does not limit the
    // render.
    auto loop = makeTestLoop (c.sampleRate, 120.0, 1);
    juce::AudioBuffer<float> input (c.channels, numSamples);
    // A fixed seed gives the same noise in every render.
    juce::Random noise (77);
    for (int i = 0; i < numSamples; ++i)
    {
        const double t = (double) i / c.sampleRate;
        // A 330 Hz sine at amplitude 0.2.
        const float tone = 0.2f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * t);
        // Integer arithmetic: with numSamples 1000, 1000 * 3 / 4 is 750, so samples 751 to 999 are
        // scaled by 2.5.
        const float loud = i > numSamples * 3 / 4 ? 2.5f : 1.0f;
        for (int ch = 0; ch < c.channels; ++ch)
        {
            // For mono, only the loop's first channel is read; for more channels, the loop's first
            // two channels alternate.
            const float drum = loop.getSample (ch % 2, i % loop.getNumSamples());
            // The noise is centred on zero, within ±0.025, and the whole sum is scaled by loud.
            input.setSample (ch, i, loud * (drum + tone + 0.05f * (noise.nextFloat() - 0.5f)));
        }
    }
    return input;
}

// The other fields keep Case's defaults; render applies settings in list order before
// prepareToPlay.
Case engineCase (const juce::String& name, std::vector<std::pair<juce::String, float>> settings = {})
{
    Case c;
    c.name = name;
    c.settings = std::move (settings);
    return c;
}
} // namespace

std::vector<Case> checkedCases()
{
    std::vector<Case> cases;
    // Returns a pointer to the element just pushed so its fields can be adjusted. A later
    // push_back may reallocate and leave that pointer dangling, so each pointer is used only
    // before the next add.
    auto add = [&cases] (Case c) { cases.push_back (std::move (c)); return &cases.back(); };

    // The engine with no module on.
    add (engineCase ("defaults"));
    // The transport stays stopped for the whole render, because this case has no events.
    add (engineCase ("stopped"))->playing = false;
    {
        auto* c = add (engineCase ("defaults-odd-blocks"));
        // At 97 samples a block, the last block is usually short; render handles that through n.
        c->blockSize = 97;
    }
    {
        auto* c = add (engineCase ("defaults-one-sample-blocks", { { "stutterTimeBpm", 10.0f }, { "refreshTimeBpm", 13.0f } }));
        // One processBlock call per sample, so the length is halved to keep the number of calls
        // down.
        c->blockSize = 1;
        c->seconds = 0.5;
    }
    add (engineCase ("free-slice-shorter-than-ramp", { { "stutterSync", 0.0f }, { "stutterTimeFree", 5.0f },
                                                       { "refreshSync", 0.0f }, { "refreshTimeFree", 300.0f } }));
    add (engineCase ("slice-longer-than-cycle", { { "stutterTimeBpm", 19.0f }, { "refreshTimeBpm", 16.0f } }));
    add (engineCase ("bar-cycle-quarter-slice", { { "stutterTimeBpm", 16.0f }, { "refreshTimeBpm", 21.0f } }));
    add (engineCase ("free-times", { { "stutterSync", 0.0f }, { "stutterTimeFree", 123.0f },
                                     { "refreshSync", 0.0f }, { "refreshTimeFree", 777.0f } }));
    {
        auto* c = add (engineCase ("mono-44k", { { "stutterTimeBpm", 11.0f } }));
        c->channels = 1;
        c->sampleRate = 44100.0;
    }
    {
        auto* c = add (engineCase ("tempo-changes"));
        // Events are placed by block index, not by sample. The tiny step at block 21, a tempo of 0
        // at block 60 and the change at block 90 all reach the play head at the start of those
        // blocks.
        c->events = { { 20, Event::tempo, {}, 128.0f }, { 21, Event::tempo, {}, 128.004f },
                      { 60, Event::tempo, {}, 0.0f }, { 90, Event::tempo, {}, 97.5f } };
    }
    {
        auto* c = add (engineCase ("stop-and-start", { { "gateThreshold", -20.0f } }));
        // Stop and play fall on neighbouring blocks, 80 and 81, so the transport is stopped for
        // exactly one block.
        c->events = { { 30, Event::stop, {}, 0.0f }, { 40, Event::play, {}, 0.0f }, { 80, Event::stop, {}, 0.0f }, { 81, Event::play, {}, 0.0f } };
    }
    {
        auto* c = add (engineCase ("times-change-while-playing"));
        // The switch to free time and the new free time land one block apart, so one block runs in
        // free mode with the previous free time.
        c->events = { { 25, Event::parameter, "stutterTimeBpm", 7.0f }, { 50, Event::parameter, "refreshSync", 0.0f },
                      { 51, Event::parameter, "refreshTimeFree", 250.0f } };
    }
    add (engineCase ("globals", { { "input", 4.0f }, { "mix", 63.0f }, { "output", -7.5f } }));

    // The five modules with sound, alone.
    add (engineCase ("gate", { { "gateThreshold", -18.0f }, { "gateAttack", 4.0f }, { "gateRelease", 120.0f }, { "gateMix", 100.0f } }));
    add (engineCase ("gate-swept", { { "gateThreshold", -40.0f }, { "gateThresholdRange", -5.0f }, { "gateMix", 80.0f },
                                     { "gateMixRange", 20.0f }, { "gateAttack", 1.0f }, { "gateAttackRange", 60.0f },
                                     { "gateInput", 3.0f }, { "gateOutputRange", -6.0f } }));
    add (engineCase ("gate-refresh", { { "gateFollow", 1.0f }, { "gateThreshold", -25.0f }, { "gateThresholdRange", -50.0f },
                                       { "gateReleaseRange", 400.0f } }));
    add (engineCase ("gate-inactive", { { "gateFollow", 2.0f }, { "gateThreshold", -10.0f } }));
    add (engineCase ("gate-mix-off", { { "gateInput", 6.0f } }));
    add (engineCase ("sidechain", { { "sidechainMix", 100.0f }, { "sidechainShape", 3.0f } }));
    add (engineCase ("sidechain-swept", { { "sidechainMix", 40.0f }, { "sidechainMixRange", 100.0f }, { "sidechainVol", -20.0f },
                                          { "sidechainVolRange", -60.1f }, { "sidechainShape", 5.0f }, { "sidechainInputRange", 6.0f } }));
    add (engineCase ("sidechain-refresh", { { "sidechainFollow", 1.0f }, { "sidechainMix", 70.0f }, { "sidechainShape", 1.0f },
                                            { "sidechainOutput", -3.0f } }));
    add (engineCase ("sidechain-bottom-volume", { { "sidechainMix", 100.0f }, { "sidechainVol", -60.1f }, { "sidechainShape", 6.0f } }));
    add (engineCase ("fade", { { "fadeMix", 100.0f }, { "fadeVol", -12.0f } }));
    add (engineCase ("fade-swept-s", { { "fadeMix", 100.0f }, { "fadeVol", 0.0f }, { "fadeVolRange", -60.1f } }));
    add (engineCase ("fade-swept-linear-refresh", { { "fadeFollow", 1.0f }, { "fadeCurve", 0.0f }, { "fadeMix", 60.0f },
                                                    { "fadeVolRange", -30.0f }, { "fadeInput", 2.0f }, { "fadeOutputRange", -4.0f } }));
    add (engineCase ("fade-swept-quadratic", { { "fadeCurve", 1.0f }, { "fadeMix", 90.0f }, { "fadeMixRange", 10.0f }, { "fadeVolRange", -40.0f } }));
    add (engineCase ("lopass", { { "lopassFreq", 1200.0f }, { "lopassMix", 100.0f } }));
    add (engineCase ("lopass-resonant-slopes", { { "lopassFreq", 600.0f }, { "lopassQ", 8.0f }, { "lopassSlope", 3.0f }, { "lopassMix", 75.0f } }));
    add (engineCase ("lopass-swept", { { "lopassFreq", 8000.0f }, { "lopassFreqRange", 300.0f }, { "lopassMix", 100.0f },
                                       { "lopassQ", 1.0f }, { "lopassQRange", 6.0f }, { "lopassSlope", 4.0f } }));
    add (engineCase ("lopass-swept-refresh", { { "lopassFollow", 1.0f }, { "lopassFreq", 200.0f }, { "lopassFreqRange", 12000.0f },
                                               { "lopassMix", 100.0f }, { "lopassSlope", 1.0f } }));
    add (engineCase ("hipass", { { "hipassFreq", 900.0f }, { "hipassMix", 100.0f }, { "hipassSlope", 2.0f } }));
    add (engineCase ("hipass-swept", { { "hipassFreq", 100.0f }, { "hipassFreqRange", 5000.0f }, { "hipassQ", 3.0f },
                                       { "hipassMix", 100.0f }, { "hipassMixRange", 30.0f }, { "hipassSlope", 0.0f }, { "hipassInput", -6.0f } }));
    {
        auto* c = add (engineCase ("lopass-automated", { { "lopassFreq", 3000.0f }, { "lopassMix", 100.0f } }));
        // Follow is switched on at block 70 and its range is set one block later, at 71.
        c->events = { { 10, Event::parameter, "lopassFreq", 500.0f }, { 40, Event::parameter, "lopassQ", 4.0f },
                      { 60, Event::parameter, "lopassSlope", 2.0f }, { 70, Event::parameter, "lopassFollow", 1.0f },
                      { 71, Event::parameter, "lopassFreqRange", 9000.0f } };
    }
    {
        auto* c = add (engineCase ("sidechain-automated", { { "sidechainMix", 50.0f } }));
        c->events = { { 10, Event::parameter, "sidechainMix", 100.0f }, { 30, Event::parameter, "sidechainVol", -30.0f },
                      { 50, Event::parameter, "sidechainShape", 2.0f } };
    }

    // The compressor held and swept: its curve, its powers and its detector have a road for
    // processors with wide registers and one for those without, which must sound the same.
    add (engineCase ("compressor", { { "compressorMix", 100.0f }, { "compressorThreshold", -30.0f }, { "compressorRatio", 6.0f } }));
    add (engineCase ("compressor-swept", { { "compressorMix", 70.0f }, { "compressorThreshold", -40.0f },
                                           { "compressorThresholdRange", -6.0f }, { "compressorRatioRange", 12.0f },
                                           { "compressorAttackRange", 20.0f }, { "compressorReleaseRange", 400.0f } }));

    // Together, with the globals and transport moving.
    const std::vector<std::pair<juce::String, float>> together {
        { "gateThreshold", -35.0f }, { "gateMix", 100.0f }, { "sidechainMix", 60.0f }, { "sidechainShape", 4.0f },
        { "fadeMix", 100.0f }, { "fadeVolRange", -24.0f }, { "lopassFreq", 5000.0f }, { "lopassFreqRange", 700.0f },
        { "lopassMix", 100.0f }, { "lopassSlope", 2.0f }, { "hipassFreq", 120.0f }, { "hipassMix", 100.0f },
        { "hipassQ", 2.0f }, { "mix", 80.0f }, { "input", -3.0f }, { "output", 2.0f }
    };
    // The three cases share the same settings and differ only in block size, events, sample rate,
    // channel count and tempo.
    add (engineCase ("five-together", together));
    {
        auto* c = add (engineCase ("five-together-transport", together));
        // With 300-sample blocks, the tempo event at block 15 takes effect from sample 4500.
        c->blockSize = 300;
        c->events = { { 15, Event::tempo, {}, 140.0f }, { 45, Event::stop, {}, 0.0f }, { 50, Event::play, {}, 0.0f },
                      { 70, Event::parameter, "stutterTimeBpm", 9.0f } };
    }
    {
        auto* c = add (engineCase ("five-together-44k-mono", together));
        c->sampleRate = 44100.0;
        c->channels = 1;
        c->bpm = 93.0;
    }
    return cases;
}

std::vector<Case> fullCases()
{
    std::vector<Case> cases;
    // The index walks the factory presets until collect fails, so the number of factory cases
    // follows the number of presets collect accepts.
    for (int index = 0;; ++index)
    {
        RenderOptions options;
        options.factoryIndex = index;
        juce::StringPairArray values;
        juce::String error;
        if (! PresetSource::collect (options, values, error))
            break;
        Case c;
        c.name = "factory-" + juce::String (index);
        c.seconds = 1.5;
        for (const auto& key : values.getAllKeys())
            c.settings.emplace_back (key, values[key].getFloatValue());
        c.events = { { 40, Event::tempo, {}, 131.0f } };
        cases.push_back (std::move (c));
    }

    // juce::Random is deterministic for a given seed, so every run builds the same 150 random
    // cases.
    juce::Random random (20261212);
    for (int n = 0; n < 150; ++n)
    {
        Case c;
        c.name = "random-" + juce::String (n);
        c.seconds = 1.5;
        // The tempo is a whole number from 70 to 189 bpm.
        c.bpm = 70.0 + random.nextInt (120);
        // Every third case uses 512-sample blocks; the others draw a size from 64 to 963.
        c.blockSize = n % 3 == 0 ? 512 : 64 + random.nextInt (900);
        // Both times are whole numbers from 0 to 22; the module draws below are appended after
        // them.
        c.settings = { { "stutterTimeBpm", (float) random.nextInt (23) }, { "refreshTimeBpm", (float) random.nextInt (23) } };
        for (const auto& spec : parameterTable)
        {
            // Specs with a negative module index are skipped, so only module parameters are drawn
            // here.
            if (spec.module < 0)
                continue;
            // About a third of the modules on, each with every parameter drawn.
            if (random.nextInt (3) != 0 && spec.role != ParamRole::Follow)
                continue;
            // The draw is made per parameter: each is kept with a one-in-three chance, except
            // Follow parameters, which are always set. The value is uniform in [minimum, maximum).
            float v = spec.minimum + random.nextFloat() * (spec.maximum - spec.minimum);
            if (spec.role == ParamRole::Follow || spec.role == ParamRole::Whole)
                v = std::round (v);
            c.settings.emplace_back (spec.id, v);
        }
        // Each random case gets a mix change at block 30 and a tempo 3 bpm above its start at
        // block 60.
        c.events = { { 30, Event::parameter, "mix", 70.0f }, { 60, Event::tempo, {}, (float) c.bpm + 3.0f } };
        cases.push_back (std::move (c));
    }
    return cases;
}

juce::AudioBuffer<float> render (const Case& c)
{
    // A fresh processor per render means no state carries over from one case to the next.
    PLTrellionAudioProcessor processor;
    // The vinyl's noise is seeded from the clock so that instances differ; a render that two
    // builds must reproduce bit for bit needs the same draws in both.
    processor.engine.get<VinylModule>().seedNoise (1);
    const auto set = c.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    // Input and output buses get the same layout, which matches processing the single buffer in
    // place.
    processor.setBusesLayout ({ { set }, { set } });
    SimulatedPlayHead head;
    head.sampleRate = c.sampleRate;
    head.bpm = c.bpm;
    head.playing = c.playing;
    processor.setPlayHead (&head);

    // Settings before the preparation, so every module they switch on is on from the start.
    for (const auto& [id, value] : c.settings)
        setParameter (processor, id, value);
    // The case's block size is given as the maximum; every block passed later is that size or
    // shorter.
    processor.prepareToPlay (c.sampleRate, c.blockSize);

    // The length is truncated: 1.5 s at 44100 Hz is 66150 samples.
    const int numSamples = (int) (c.seconds * c.sampleRate);
    auto audio = makeInput (c, numSamples);
    juce::MidiBuffer midi;
    int block = 0;
    // An event whose block index is past the last block is never applied.
    for (int start = 0; start < numSamples; start += c.blockSize, ++block)
    {
        for (const auto& e : c.events)
        {
            // All events for a block are applied, in list order, before that block is processed.
            if (e.block != block)
                continue;
            switch (e.kind)
            {
                case Event::tempo: head.bpm = e.value; break;
                case Event::play: head.playing = true; break;
                case Event::stop: head.playing = false; break;
                case Event::parameter: setParameter (processor, e.id, e.value); break;
            }
        }
        const int n = std::min (c.blockSize, numSamples - start);
        // The view points into audio rather than copying it, so processing happens in place and
        // audio ends up holding the output.
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), c.channels, start, n);
        processor.processBlock (view, midi);
        // The play head advances by the samples actually processed, so a short final block adds
        // only n.
        head.timeInSamples += n;
    }
    return audio;
}

// FNV-1a, 64-bit, over the bytes of each sample's bit pattern, channel by channel. Bit patterns
// count, so 0.0 and -0.0 hash differently.
juce::uint64 hash (const juce::AudioBuffer<float>& audio)
{
    juce::uint64 h = 14695981039346656037ull;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const float* data = audio.getReadPointer (ch);
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            juce::uint32 bits;
            // memcpy reads the float's bits without breaking aliasing rules.
            std::memcpy (&bits, data + i, sizeof (bits));
            for (int b = 0; b < 4; ++b)
            {
                // Bytes are taken low byte first by shifting the integer, so the hash does not
                // depend on the machine's byte order.
                h ^= (bits >> (8 * b)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    }
    return h;
}
} // namespace ReferenceRenders
