#pragma once

#include "dsp/Float4.h"

// Eight floats in one register where the CPU has AVX2, for the few
// throughput-bound curves worth a second compiled form. The arithmetic is
// IEEE float lane by lane, and the AVX2 form leaves out FMA (which rounds
// differently), so it gives the same bits as the four-lane form.
//
// Eight-lane values live only inside functions marked ZUTRIAX_AVX2_FUNCTION
// and in what those inline (always, by reference): a vector passed by value
// between code built for different CPUs would not be passed the same way.
using Float8 = float __attribute__ ((vector_size (32)));
using Int8 = int __attribute__ ((vector_size (32)));

#if defined(__x86_64__) || defined(__i386__)
 #define ZUTRIAX_HAS_AVX2_FORM 1
 #define ZUTRIAX_AVX2_FUNCTION __attribute__ ((target ("avx2")))
 // For a serial recursion where one rounding fewer is worth its (bounded)
 // difference: a fused multiply-add is one step on the chain, not two. The
 // build never contracts a multiply and an add by itself (-ffp-contract=off),
 // so only std::fma fuses, even in these functions.
 #define ZUTRIAX_FMA_FUNCTION __attribute__ ((target ("avx2,fma")))
#else
 #define ZUTRIAX_HAS_AVX2_FORM 0
 #define ZUTRIAX_AVX2_FUNCTION
 #define ZUTRIAX_FMA_FUNCTION
#endif

namespace WideLanesDetail
{
// Asked once, while the library loads, so the audio thread never meets a
// first-use guard. Anything that asks before then gets false, the four-lane
// form, with the same bits.
#if ZUTRIAX_HAS_AVX2_FORM
inline const bool cpuHasAvx2 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();
inline const bool cpuHasFma = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0 && __builtin_cpu_supports ("fma") != 0;
}();
#else
inline const bool cpuHasAvx2 = false;
inline const bool cpuHasFma = false;
#endif
} // namespace WideLanesDetail

// Whether this CPU runs the AVX2 forms.
inline bool cpuHasAvx2() noexcept { return WideLanesDetail::cpuHasAvx2; }
// Whether this CPU runs the fused forms (ZUTRIAX_FMA_FUNCTION).
inline bool cpuHasFma() noexcept { return WideLanesDetail::cpuHasFma; }

// Whether any lane of a comparison's result holds.
__attribute__ ((always_inline)) inline bool anyLane (const Int8& mask) noexcept
{
    Int4 low, high;
    std::memcpy (&low, &mask, sizeof (low));
    std::memcpy (&high, reinterpret_cast<const char*> (&mask) + sizeof (low), sizeof (high));
    return anyLane (low | high);
}
