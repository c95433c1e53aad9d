#pragma once

#include <tuple>
#include <utility>

#include "modules/GateModule.h"
#include "modules/SidechainModule.h"
#include "modules/FadeModule.h"
#include "modules/LopassModule.h"
#include "modules/HipassModule.h"
#include "modules/TelephoneModule.h"
#include "modules/SaturationModule.h"
#include "modules/DistortionModule.h"
#include "modules/ExciterModule.h"
#include "modules/BitcrusherModule.h"
#include "modules/LofiModule.h"
#include "modules/VinylModule.h"
#include "modules/VibratoModule.h"
#include "modules/TremoloModule.h"
#include "modules/TapesimModule.h"
#include "modules/ChorusModule.h"
#include "modules/FlangerModule.h"
#include "modules/PhaserModule.h"
#include "modules/DeesserModule.h"
#include "modules/DelayModule.h"
#include "modules/ReverbModule.h"
#include "modules/SpreadModule.h"
#include "modules/CompressorModule.h"
#include "modules/LimiterModule.h"

// The effect chain in EffectModuleId order: the engine holds one of each by value and walks the
// list at compile time. A module is a class with a ModuleFrame `frame`, a static `id`,
// prepare / reset, and either process (run) or, after the chain, processBlock (block, after).
using ModuleChain = std::tuple<GateModule, SidechainModule, FadeModule, LopassModule, HipassModule, TelephoneModule,
                               SaturationModule, DistortionModule, ExciterModule, BitcrusherModule, LofiModule,
                               VinylModule, VibratoModule, TremoloModule, TapesimModule, ChorusModule, FlangerModule,
                               PhaserModule, DeesserModule, DelayModule, ReverbModule, SpreadModule,
                               CompressorModule, LimiterModule>;

namespace detail
{
template <std::size_t... I>
constexpr bool chainFollowsModuleOrder (std::index_sequence<I...>)
{
    return ((std::tuple_element_t<I, ModuleChain>::id == (EffectModuleId) I) && ...);
}
} // namespace detail

static_assert (std::tuple_size_v<ModuleChain> == numEffectModules, "one chain entry per module");
static_assert (detail::chainFollowsModuleOrder (std::make_index_sequence<numEffectModules>()),
               "the chain lists the modules in EffectModuleId order");
