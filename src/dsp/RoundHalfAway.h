#pragma once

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
