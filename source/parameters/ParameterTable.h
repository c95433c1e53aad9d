/*
 * Turns the parameter lists into a host-order index enum and a compile-time table of ParamSpec
 * rows, one per parameter, with currentPresetIndex placed first by hand. The enum and the table
 * expand the lists in the same order and emit the same number of entries per row, so
 * parameterTable[ParamIndex::x] is the row for x. slotOf and applyEngineClamp read that row.
 */
#pragma once

#include <array>
#include <cstddef>
#include "ParameterList.h"

// Host order index of every parameter, generated from the one parameter list.
namespace ParamIndex
{
#define TRELLION_INDEX_GLOBAL(id, ...) id,
#define TRELLION_INDEX_FOLLOW(m, M) m##Follow,
#define TRELLION_INDEX_KNOB(m, M, W, ...) m##W, m##W##Range,
#define TRELLION_INDEX_WHOLE(m, M, W, ...) m##W,
enum : int
{
    // Index 0 comes ahead of the globals, matching the first row buildParameterTable writes;
    // pageNum is therefore 1 and gateFollow 11.
    currentPresetIndex,
    TRELLION_GLOBAL_PARAMETERS (TRELLION_INDEX_GLOBAL, TRELLION_INDEX_GLOBAL, TRELLION_INDEX_GLOBAL)
    TRELLION_MODULE_PARAMETERS (TRELLION_INDEX_FOLLOW, TRELLION_INDEX_KNOB, TRELLION_INDEX_WHOLE)
    count
};
#undef TRELLION_INDEX_GLOBAL
#undef TRELLION_INDEX_FOLLOW
#undef TRELLION_INDEX_KNOB
#undef TRELLION_INDEX_WHOLE
} // namespace ParamIndex

enum class ParamKind { Int, Bool, Choice, Float };
enum class ParamRole { Global, Follow, Knob, Twin, Whole };
enum class EngineClamp { Range, None, Flag };

struct ParamSpec
{
    const char* id = "";
    const char* name = "";
    ParamKind kind = ParamKind::Float;
    ParamRole role = ParamRole::Global;
    int module = -1;       // EffectModuleId, -1 for the globals
    float minimum = 0.0f;
    float maximum = 1.0f;
    float step = 0.0f;     // 0 for the log ranges
    float defaultValue = 0.0f;
    bool logRange = false;
    EngineClamp clamp = EngineClamp::None;
    float clampLow = 0.0f;
    float clampHigh = 0.0f;
    int slot = -1;         // position inside the module block after Follow: the stored-value slot

    // Range clamps to clampLow..clampHigh, so phaser Order 0 becomes 1 and reverb Tail 15 becomes
    // 10. Flag maps to 0 or 1, so 0.5 gives 0. None returns the value untouched.
    constexpr float applyEngineClamp (float value) const noexcept
    {
        switch (clamp)
        {
            case EngineClamp::Range: return value < clampLow ? clampLow : (clampHigh < value ? clampHigh : value);
            case EngineClamp::Flag:  return value > 0.5f ? 1.0f : 0.0f;
            case EngineClamp::None:  break;
        }
        return value;
    }
};

namespace detail
{
constexpr std::array<ParamSpec, ParamIndex::count> buildParameterTable()
{
    std::array<ParamSpec, ParamIndex::count> t {};
    std::size_t i = 0;
    int module = -1, slot = 0;

    // Written by hand because the lists leave this parameter out: Int kind, range -1..1000, step 1
    // and default -1.
    t[i++] = ParamSpec { "currentPresetIndex", "Current Preset Index", ParamKind::Int, ParamRole::Global, -1, -1.0f, 1000.0f, 1.0f, -1.0f };

#define TRELLION_ROW_INT(id, name, lo, hi, def) \
    t[i++] = ParamSpec { #id, name, ParamKind::Int, ParamRole::Global, -1, lo, hi, 1.0f, def };
#define TRELLION_ROW_BOOL(id, name) \
    t[i++] = ParamSpec { #id, name, ParamKind::Bool, ParamRole::Global, -1, 0.0f, 1.0f, 1.0f, 1.0f };
#define TRELLION_ROW_FLOAT(id, name, lo, hi, step, def) \
    t[i++] = ParamSpec { #id, name, ParamKind::Float, ParamRole::Global, -1, lo, hi, step, def };
// Each FOLLOW starts a new block: the module number rises by one from -1, so gate is 0, and slot
// numbering restarts at 0. The Follow row itself gets a Range clamp of 0..2 and no slot.
#define TRELLION_ROW_FOLLOW(m, M) \
    ++module; slot = 0; \
    t[i++] = ParamSpec { #m "Follow", #M " Follow", ParamKind::Choice, ParamRole::Follow, module, 0.0f, 2.0f, 1.0f, 0.0f, false, EngineClamp::Range, 0.0f, 2.0f };
// The knob and its twin share range, default and clamp, and take consecutive slots, so a knob at
// slot n has its twin at n+1.
#define TRELLION_ROW_KNOB(m, M, W, word, lo, hi, step, log, def, cl, clo, chi) \
    t[i++] = ParamSpec { #m #W, #M " " word, ParamKind::Float, ParamRole::Knob, module, lo, hi, step, def, log, EngineClamp::cl, clo, chi, slot++ }; \
    t[i++] = ParamSpec { #m #W "Range", #M " " word " Range", ParamKind::Float, ParamRole::Twin, module, lo, hi, step, def, log, EngineClamp::cl, clo, chi, slot++ };
#define TRELLION_ROW_WHOLE(m, M, W, word, lo, hi, def, cl, clo, chi) \
    t[i++] = ParamSpec { #m #W, #M " " word, ParamKind::Float, ParamRole::Whole, module, lo, hi, 1.0f, def, false, EngineClamp::cl, clo, chi, slot++ };

    TRELLION_GLOBAL_PARAMETERS (TRELLION_ROW_INT, TRELLION_ROW_BOOL, TRELLION_ROW_FLOAT)
    TRELLION_MODULE_PARAMETERS (TRELLION_ROW_FOLLOW, TRELLION_ROW_KNOB, TRELLION_ROW_WHOLE)

#undef TRELLION_ROW_INT
#undef TRELLION_ROW_BOOL
#undef TRELLION_ROW_FLOAT
#undef TRELLION_ROW_FOLLOW
#undef TRELLION_ROW_KNOB
#undef TRELLION_ROW_WHOLE
    return t;
}
} // namespace detail

inline constexpr std::array<ParamSpec, ParamIndex::count> parameterTable = detail::buildParameterTable();

// Compressor has seven knobs, each with a twin, giving 14; this number must grow by hand if any
// block outgrows it.
inline constexpr int numModuleSlots = 14; // the largest module block (compressor) after Follow

// Stored-value slot of a module parameter, for use inside the module's own code.
constexpr int slotOf (int paramIndex) { return parameterTable[(std::size_t) paramIndex].slot; }

// Index of a module's Follow parameter: the start of its block.
int followIndexOfModule (int module) noexcept;
