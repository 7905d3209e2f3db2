#pragma once

#include "dsp/Float4.h"

// x^y for positive normal floats x and |y ln x| below about 87, four lanes
// at a time, for curves evaluated every sample (the Compressor's static
// curve). The library's pow is a call per sample; this is a short ln series
// and a short exp series with no branches, within 1e-6 of std::pow relative
// (about ten float steps), and exactly 1 for y = 0. Beyond that range the
// result stays a finite positive number.
inline Float4 powerOfPositive (Float4 x, float y) noexcept
{
    constexpr float ln2Hi = 0.693145751953125f; // few enough bits that n ln2Hi is exact
    constexpr float ln2Lo = 1.428606765330187e-06f;
    constexpr float log2e = 1.44269504088896341f;
    constexpr float roundingShift = 12582912.0f; // adding and taking away 1.5 * 2^23 rounds to an integer

    // x = 2^k m with m in [sqrt(1/2), sqrt(2)).
    const Int4 bits = (Int4) x;
    Int4 k = ((bits >> 23) & 0xFF) - 127;
    Float4 m = (Float4) ((bits & 0x007FFFFF) | 0x3F800000);
    const Int4 upperHalf = m > 1.41421356f; // -1 in the lanes where it holds
    m = upperHalf ? m * 0.5f : m;
    k -= upperHalf;
    const Float4 kf = __builtin_convertvector (k, Float4);

    // ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172.
    const Float4 s = (m - 1.0f) / (m + 1.0f);
    const Float4 s2 = s * s;
    const Float4 lnM = 2.0f * s * (1.0f + s2 * (1.0f / 3.0f + s2 * (1.0f / 5.0f + s2 * (1.0f / 7.0f + s2 * (1.0f / 9.0f)))));
    Float4 z = y * (kf * ln2Hi + (kf * ln2Lo + lnM));
    // Kept where 2^n is a normal float, so the exponent built below is
    // always valid, even for an infinite x.
    z = z < -87.0f ? Float4 { -87.0f, -87.0f, -87.0f, -87.0f } : z;
    z = z > 88.0f ? Float4 { 88.0f, 88.0f, 88.0f, 88.0f } : z;

    // e^z = 2^n e^r with n the nearest integer to z / ln 2, |r| <= ln 2 / 2.
    const Float4 n = (z * log2e + roundingShift) - roundingShift;
    const Float4 r = (z - n * ln2Hi) - n * ln2Lo;
    const Float4 expR = 1.0f + r * (1.0f + r * (0.5f + r * (1.0f / 6.0f + r * (1.0f / 24.0f + r * (1.0f / 120.0f
                        + r * (1.0f / 720.0f + r * (1.0f / 5040.0f)))))));
    const Int4 twoToN = (__builtin_convertvector (n, Int4) + 127) << 23;
    return expR * (Float4) twoToN;
}
