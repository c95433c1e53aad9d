#pragma once

#include <new>
#include <type_traits>
#include "Vst3Sdk.h"

// The module's VST3 entries run through these so that no exception leaves them: a host process
// that meets one at the boundary aborts. JUCE's wrapper and the plug-in behind it allocate in
// most of what a host asks (buffers for the block size it names, states, parameter texts,
// views), and an allocation may fail.
namespace GuardedCall
{
// What call answers, or failed when it threw.
template <class Call, class Answer>
Answer answer (Call&& call, Answer outOfMemory, Answer failed) noexcept
{
    try
    {
        return call();
    }
    catch (const std::bad_alloc&)
    {
        return outOfMemory;
    }
    catch (...)
    {
        return failed;
    }
}

// An entry that answers a result code: kOutOfMemory when memory ran out, kInternalError for
// any other exception.
template <class Call>
Steinberg::tresult result (Call&& call) noexcept
{
    return answer (call, Steinberg::tresult (Steinberg::kOutOfMemory), Steinberg::tresult (Steinberg::kInternalError));
}

// An entry that answers a count, a value or an object: none (zero, null) when it failed; one
// that answers nothing does nothing more.
template <class Call>
auto value (Call&& call) noexcept
{
    using Answer = decltype (call());
    if constexpr (std::is_void_v<Answer>)
        answer ([&call] { call(); return true; }, false, false);
    else
        return answer (call, Answer {}, Answer {});
}
} // namespace GuardedCall
