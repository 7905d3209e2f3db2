#pragma once

#include "dsp/Float4.h"

// x^y for positive normal floats x and |y ln x| below about 87, in place,
// four or eight lanes at a time, for curves evaluated every sample (the
// Compressor's static curve). The library's pow is a call per sample; this
// is a short ln series and a short exp series with no branches, within 1e-6
// of std::pow relative (about ten float steps), and exactly 1 for y = 0.
// Beyond that range the result stays a finite positive number.
//
// Always inlined and written with operators only, no calls: an AVX2 caller
// then compiles all of it as AVX2, and no eight-lane vector is ever passed
// between code compiled for different CPUs.
template <typename Floats>
__attribute__ ((always_inline)) inline void raiseToPowerInPlace (Floats& x, float y) noexcept
{
    using Ints = decltype (x < x);
    const Floats zero {};
    const Ints noBits {};
    const Floats one = zero + 1.0f;
    const Floats ln2Hi = zero + 0.693145751953125f; // few enough bits that n ln2Hi is exact
    const Floats ln2Lo = zero + 1.428606765330187e-06f;
    const Floats roundingShift = zero + 12582912.0f; // adding and taking away 1.5 * 2^23 rounds to an integer

    // x = 2^k m with m in [sqrt(1/2), sqrt(2)).
    const Ints bits = (Ints) x;
    Ints k = ((bits >> 23) & 0xFF) - 127;
    Floats m = (Floats) ((bits & (noBits + 0x007FFFFF)) | (noBits + 0x3F800000));
    const Ints upperHalf = m > zero + 1.41421356f; // -1 in the lanes where it holds
    m = upperHalf ? m * 0.5f : m;
    k -= upperHalf;
    const Floats kf = __builtin_convertvector (k, Floats);

    // ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172.
    const Floats s = (m - one) / (m + one);
    const Floats s2 = s * s;
    const Floats lnM = (s + s) * (one + s2 * (1.0f / 3.0f + s2 * (1.0f / 5.0f + s2 * (1.0f / 7.0f + s2 * (1.0f / 9.0f)))));
    Floats z = y * (kf * ln2Hi + (kf * ln2Lo + lnM));
    // Kept where 2^n is a normal float, so the exponent built below is
    // always valid, even for an infinite x.
    z = z < zero - 87.0f ? zero - 87.0f : z;
    z = z > zero + 88.0f ? zero + 88.0f : z;

    // e^z = 2^n e^r with n the nearest integer to z / ln 2, |r| <= ln 2 / 2.
    const Floats n = (z * 1.44269504088896341f + roundingShift) - roundingShift;
    const Floats r = (z - n * ln2Hi) - n * ln2Lo;
    const Floats expR = one + r * (one + r * (0.5f + r * (1.0f / 6.0f + r * (1.0f / 24.0f + r * (1.0f / 120.0f
                        + r * (1.0f / 720.0f + r * (1.0f / 5040.0f)))))));
    const Ints twoToN = (__builtin_convertvector (n, Ints) + 127) << 23;
    x = expR * (Floats) twoToN;
}

inline Float4 powerOfPositive (Float4 x, float y) noexcept
{
    raiseToPowerInPlace (x, y);
    return x;
}
