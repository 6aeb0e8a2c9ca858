#pragma once
// Watching the processor's AVX upper-half state from a test: XGETBV with ECX = 1 reports which
// register states are in use, bit 2 being the upper halves of the YMM registers. Tests dirty
// that state on purpose and check that the code under test leaves it clean. On processors that
// cannot report it (or other architectures) canObserveUpperState() is false and tests skip.

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <cstdint>

inline bool canObserveUpperState()
{
#if defined(__x86_64__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 27)) || !(c & (1u << 28))) // OSXSAVE, AVX
        return false;
    if (!__get_cpuid_count(0xD, 1, &a, &b, &c, &d))
        return false;
    return (a & (1u << 2)) != 0; // XGETBV with ECX = 1 is supported
#else
    return false;
#endif
}

// True when the upper halves of the YMM registers are marked in use. Only after
// canObserveUpperState().
inline bool upperStateInUse()
{
#if defined(__x86_64__)
    std::uint32_t lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & (1u << 2)) != 0;
#else
    return false;
#endif
}

// Leaves the upper halves in use, as Qt's drawing code does. Only after canObserveUpperState().
inline void dirtyUpperState()
{
#if defined(__x86_64__)
    asm volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
#endif
}
