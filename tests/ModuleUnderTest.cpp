#include "ModuleUnderTest.h"

namespace
{
template <typename Module, typename Call>
ModuleUnderTest make (const char* name, Module& m, Call call)
{
    return { name, (int) m.frame.getId(), &m.frame,
             [&m] (const juce::dsp::ProcessSpec& spec) { m.prepare (spec); },
             [&m] { m.reset(); },
             [&m, call] (float x, int ch, const SlicePosition& pos) { return call (m, x, ch, pos); } };
}

const auto perSample = [] (auto& m, float x, int ch, const SlicePosition& p)
{
    return m.processSample (x, ch, p.stutterPos, p.stutterLen, p.refreshPos, p.refreshLen);
};
} // namespace

std::vector<ModuleUnderTest> allModules (EffectEngine& e)
{
    auto sidechainCall = [] (SidechainModule& m, float x, int ch, const SlicePosition& p)
    { return m.processSample (x, ch, p.stutterPos, p.stutterLen, p.refreshPos, p.refreshLen, true, p.stutterLen, p.refreshLen); };
    auto vinylCall = [] (VinylModule& m, float x, int ch, const SlicePosition& p)
    { return m.processSample (x, ch, p.stutterPos, p.stutterLen, p.refreshPos, p.refreshLen, 0); };
    // The limiter works on blocks: one sample of one channel is a one-sample block.
    auto limiterCall = [] (LimiterModule& m, float x, int, const SlicePosition& p)
    {
        float sample = x;
        float* channels[1] = { &sample };
        juce::AudioBuffer<float> block (channels, 1, 1);
        m.process (block, p.stutterPos, p.stutterLen, p.refreshPos, p.refreshLen);
        return sample;
    };

    return {
        make ("gate", e.gate, perSample), make ("sidechain", e.sidechain, sidechainCall), make ("fade", e.fade, perSample),
        make ("lopass", e.lopass, perSample), make ("hipass", e.hipass, perSample), make ("telephone", e.telephone, perSample),
        make ("saturation", e.saturation, perSample), make ("distortion", e.distortion, perSample), make ("exciter", e.exciter, perSample),
        make ("bitcrusher", e.bitcrusher, perSample), make ("lofi", e.lofi, perSample), make ("vinyl", e.vinyl, vinylCall),
        make ("vibrato", e.vibrato, perSample), make ("tremolo", e.tremolo, perSample), make ("tapesim", e.tapesim, perSample),
        make ("chorus", e.chorus, perSample), make ("flanger", e.flanger, perSample), make ("phaser", e.phaser, perSample),
        make ("deesser", e.deesser, perSample), make ("delay", e.delay, perSample), make ("reverb", e.reverb, perSample),
        make ("spread", e.spread, perSample), make ("compressor", e.compressor, perSample), make ("limiter", e.limiter, limiterCall),
    };
}
