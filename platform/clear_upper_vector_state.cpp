/*
 * Issues VZEROUPPER only when the running processor reports AVX; on other architectures
 * clearUpperVectorState is empty.
 */
#include "platform/clear_upper_vector_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void zeroUpperHalves()
{
    _mm256_zeroupper();
}

bool processorHasAvx()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

} // namespace

void clearUpperVectorState()
{
    // A function-local static, so the processor is queried on the first call only.
    static const bool hasAvx = processorHasAvx();
    if (hasAvx)
        zeroUpperHalves();
}

#else

void clearUpperVectorState() {}

#endif
