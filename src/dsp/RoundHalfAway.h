#pragma once

#include "dsp/Float4.h"

#include <cmath>

// std::round, inline and exact, for per-sample loops: without SSE4.1 the
// library's round is a call per sample. The whole part keeps the sign (so
// -0.3 gives -0); twice the rest, truncated, is the step away from zero (1
// exactly where the rest is a half or more). No branches: on noise the
// half-or-more test is a coin toss no predictor can learn, and the loop can
// vectorise. Floats of 2^23 and beyond are whole already; NaN and infinities
// pass through.
inline float roundHalfAway (float x) noexcept
{
    const bool small = std::abs (x) < 8388608.0f;
    // Large values convert as 0, so no conversion ever leaves int's range.
    const float inRange = small ? x : 0.0f;
    const float whole = std::copysign ((float) (int) inRange, x);
    const float away = std::copysign ((float) (int) (2.0f * (inRange - whole)), x);
    return small ? whole + away : x;
}

// The same, four lanes at a time, step for step, so each lane gives the
// scalar form's bits (the compiler does not vectorise the scalar one).
inline Float4 roundHalfAway (Float4 x) noexcept
{
    const Int4 signBit = { (int) 0x80000000, (int) 0x80000000, (int) 0x80000000, (int) 0x80000000 };
    const Int4 sign = (Int4) x & signBit;
    const Int4 small = absFloat4 (x) < 8388608.0f;
    const Float4 inRange = small ? x : Float4 {};
    const auto withSignOfX = [sign, signBit] (Float4 magnitude) noexcept
    {
        return (Float4) (((Int4) magnitude & ~signBit) | sign);
    };
    const Float4 whole = withSignOfX (__builtin_convertvector (__builtin_convertvector (inRange, Int4), Float4));
    const Float4 away = withSignOfX (
        __builtin_convertvector (__builtin_convertvector (2.0f * (inRange - whole), Int4), Float4));
    return small ? whole + away : x;
}
