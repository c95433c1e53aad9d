#include "ModuleUnderTest.h"

namespace
{
// The module's parameter prefix: "gate" of "gateFollow".
std::string prefixOf (int module)
{
    const std::string follow = parameterTable[(size_t) followIndexOfModule (module)].id;
    return follow.substr (0, follow.size() - std::string ("Follow").size());
}

// A module with one stand-in for the C runtime's generator offers it as getRandom(); one with
// more generators seeds them all through seedNoise().
template <typename Module, typename = void>
struct HasRandom : std::false_type {};
template <typename Module>
struct HasRandom<Module, std::void_t<decltype (std::declval<Module&>().getRandom().seed (1u))>> : std::true_type {};
template <typename Module, typename = void>
struct HasSeedNoise : std::false_type {};
template <typename Module>
struct HasSeedNoise<Module, std::void_t<decltype (std::declval<Module&>().seedNoise (1u))>> : std::true_type {};

template <typename Module>
ModuleUnderTest make (Module& m)
{
    return { prefixOf ((int) Module::id), (int) Module::id, &m.frame,
             [&m] (const juce::dsp::ProcessSpec& spec) { m.prepare (spec); },
             [&m] { m.reset(); },
             [&m] (float x, int ch, const SlicePosition& p) { return processOneSample (m, x, ch, p); },
             [&m] (std::uint32_t seed)
             {
                 if constexpr (HasSeedNoise<Module>::value)
                     m.seedNoise (seed);
                 else if constexpr (HasRandom<Module>::value)
                     m.getRandom().seed (seed);
                 else
                     juce::ignoreUnused (m, seed);
             } };
}
} // namespace

std::vector<ModuleUnderTest> allModules (EffectEngine& e)
{
    // Every entry of the chain, in its order; a per-block module gets one-sample blocks.
    std::vector<ModuleUnderTest> all;
    e.forEachModule ([&all] (auto& module) { all.push_back (make (module)); });
    return all;
}
