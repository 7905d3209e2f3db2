#pragma once

#include <cmath>

// Knob-to-quantity laws shared by the distortion and dynamics effects.
namespace KnobLaws
{
// (20^x - 1) / 19: 0 at 0, 1 at 1, with most of the travel spent on small
// values, where a little bias, crushing or drive is already plainly audible.
inline float skewed (float knob) noexcept
{
    constexpr float ln20 = 2.9957323f;
    return (std::exp (ln20 * knob) - 1.0f) / 19.0f;
}

// Hicut knobs: 18 kHz at 0 (practically open), 3371 Hz at 0.5, 100 Hz at 1.
inline float hicutHz (float knob) noexcept
{
    return 18000.0f - (1.0f - skewed (1.0f - knob)) * 17900.0f;
}

// Linear gain of a level in dB, computed in double so the knob end points land
// on the exact gains.
inline float decibelsToGain (double decibels) noexcept
{
    return (float) std::pow (10.0, decibels * 0.05);
}
// Knob 0..1 to lowest..highest on an exponential (equal-ratio) scale.
inline float exponentialKnob (float knob, float lowest, float highest) noexcept
{
    const float logLowest = std::log (lowest);
    return std::exp (logLowest + (std::log (highest) - logLowest) * knob);
}
} // namespace KnobLaws
