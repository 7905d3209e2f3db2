#pragma once

#include "dsp/Float4.h"

// sin (2 pi phase), four lanes at a time, for LFOs that need a sine every
// sample. The library's sine is a call per sample; this folds the phase to
// within a quarter cycle of 0 and sums the odd series to the 11th power,
// within 4e-7 of the true sine for phases below 2^22 in size (the float
// steps near 1 are 6e-8).
inline Float4 sineOfPhase (Float4 phase) noexcept
{
    constexpr float roundingShift = 12582912.0f; // adding and taking away 1.5 * 2^23 rounds to an integer
    // The phase less its nearest whole number: -0.5 to 0.5 cycles.
    Float4 q = phase - ((phase + roundingShift) - roundingShift);
    // The outer quarters mirror the inner ones: sin (pi - x) = sin x.
    q = q > 0.25f ? 0.5f - q : q;
    q = q < -0.25f ? -0.5f - q : q;
    const Float4 x = q * 6.28318531f;
    const Float4 x2 = x * x;
    return x * (1.0f + x2 * (-1.0f / 6.0f + x2 * (1.0f / 120.0f + x2 * (-1.0f / 5040.0f + x2 * (1.0f / 362880.0f
                + x2 * (-1.0f / 39916800.0f))))));
}
