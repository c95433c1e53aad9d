#include "ModuleUnderTest.h"

namespace
{
// The module's parameter prefix: "gate" of "gateFollow".
std::string prefixOf (int module)
{
    const std::string follow = parameterTable[(size_t) followIndexOfModule (module)].id;
    return follow.substr (0, follow.size() - std::string ("Follow").size());
}

template <typename Module>
ModuleUnderTest make (Module& m)
{
    return { prefixOf ((int) Module::id), (int) Module::id, &m.frame,
             [&m] (const juce::dsp::ProcessSpec& spec) { m.prepare (spec); },
             [&m] { m.reset(); },
             [&m] (float x, int ch, const SlicePosition& p) { return processOneSample (m, x, ch, p); } };
}
} // namespace

std::vector<ModuleUnderTest> allModules (EffectEngine& e)
{
    // Every entry of the chain, in its order; a per-block module gets one-sample blocks.
    std::vector<ModuleUnderTest> all;
    e.forEachModule ([&all] (auto& module) { all.push_back (make (module)); });
    return all;
}
