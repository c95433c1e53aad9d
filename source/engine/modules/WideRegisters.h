#pragma once

// Most x86-64 processors of the last decade have 256-bit registers (AVX2), which run twice the
// lanes of the 128-bit ones a plain x86-64 build may assume. A function declared with
// TRELLION_WIDE_REGISTERS is compiled for them, with everything it calls inlined into it, and
// must be called only where wideRegisters() holds. It gives the same floats as the plain build:
// the operations are the same IEEE ones in wider lanes, and the build fuses no multiply-add.
// usePlainLanesOnly() makes wideRegisters() false from then on, so the plain build's code runs on
// any processor; only the test and tool programs call it, at the start of main, before any audio
// runs. The plug-in never does, and nothing outside it decides which code it runs.
#if (defined (__GNUC__) || defined (__clang__)) && (defined (__x86_64__) || defined (__i386__))
    #define TRELLION_WIDE_REGISTERS __attribute__ ((target ("avx2"), flatten))

namespace WideRegistersDetail
{
inline bool detect() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}
// Read once when the module loads, so the audio thread only loads a bool.
inline bool available = detect();
} // namespace WideRegistersDetail

inline bool wideRegisters() noexcept { return WideRegistersDetail::available; }
inline void usePlainLanesOnly() noexcept { WideRegistersDetail::available = false; }
#else
    #define TRELLION_WIDE_REGISTERS
inline bool wideRegisters() noexcept { return false; }
inline void usePlainLanesOnly() noexcept {}
#endif
