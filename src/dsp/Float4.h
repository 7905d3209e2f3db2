#pragma once

#include <cstring>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// Four floats in one register, so a stereo pair (or two stereo sections with
// the same coefficients) runs through one instruction stream. GCC and clang
// lower it to SSE on x86-64 and NEON on ARM, and to plain scalar code on CPUs
// with neither. The arithmetic is IEEE float lane by lane, so a kernel written
// once for float and Float4 gives the same bits in each lane as the float form.
using Float4 = float __attribute__ ((vector_size (16)));

using Int4 = int __attribute__ ((vector_size (16)));

// Unaligned moves between float arrays and lanes.
inline Float4 loadFloat4 (const float* source) noexcept
{
    Float4 v;
    std::memcpy (&v, source, sizeof (v));
    return v;
}

inline void storeFloat4 (float* destination, Float4 v) noexcept { std::memcpy (destination, &v, sizeof (v)); }

// std::abs lane by lane: clears the sign bit, as the scalar one does.
inline Float4 absFloat4 (Float4 v) noexcept
{
    return (Float4) ((Int4) v & Int4 { 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff });
}

// Whether any lane of a comparison's result holds: one instruction on SSE.
__attribute__ ((always_inline)) inline bool anyLane (Int4 mask) noexcept
{
#if defined(__SSE2__)
    return _mm_movemask_ps ((__m128) mask) != 0;
#else
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
#endif
}
