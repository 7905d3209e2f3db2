#pragma once

#include "dsp/AntiderivativeShaper.h"

namespace DriveCurveShape
{
constexpr double pi = (double) 3.1415927f;
constexpr double twoPi = (double) 6.2831855f;

// The integral of the parabolic sine from 0: even, and continuous across the
// wrap at +-pi, where the sine is 0 on both sides.
template <typename V>
inline V parabolicSineIntegral (V u) noexcept
{
    const V a = CurveLanes::absOf (u);
    return 0.5 * 1.2732395 * a * a - (0.40528473 / 3.0) * a * a * a;
}

template <typename V>
inline V wrapOnce (V v) noexcept
{
    using namespace CurveLanes;
    return v + (v < splat<V> (-pi) ? splat<V> (twoPi) : splat<V> (0.0))
             - (v > splat<V> (pi) ? splat<V> (twoPi) : splat<V> (0.0));
}
} // namespace DriveCurveShape

// Rect blend and shaper as one curve of the input, for the anti-aliasing:
// the rectifier's corner at zero is an edge like any other. The blend is x
// above zero and (1 - 2 r) x below it. Written with selects rather than
// branches, for double and Double2 alike.
struct DriveCurve
{
    double angle = 1.0, normalise = 1.0, negativeSlope = 1.0;

    bool operator== (const DriveCurve& other) const noexcept
    {
        return angle == other.angle && normalise == other.normalise && negativeSlope == other.negativeSlope;
    }

    template <typename V>
    V value (V x) const noexcept
    {
        using namespace CurveLanes;
        const V w = x >= splat<V> (0.0) ? x : negativeSlope * x;
        const V v = DriveCurveShape::wrapOnce<V> (angle * w);
        return (v >= splat<V> (0.0) ? 1.2732395 * v - 0.40528473 * v * v : 0.40528473 * v * v + 1.2732395 * v) * normalise;
    }

    template <typename V>
    V integral (V x) const noexcept
    {
        using namespace CurveLanes;
        const auto above = x >= splat<V> (0.0);
        const V slope = above ? splat<V> (1.0) : splat<V> (negativeSlope);
        // Below zero, the integral of f ((1 - 2 r) x) is F ((1 - 2 r) x) / (1 - 2 r),
        // and 0 where the blend is flat (Rect 0.5).
        const V scale = above ? splat<V> (1.0) : splat<V> (negativeScale);
        return DriveCurveShape::parabolicSineIntegral<V> (DriveCurveShape::wrapOnce<V> (angle * slope * x)) * scale * (normalise / angle);
    }

    double negativeScale = negativeSlope != 0.0 ? 1.0 / negativeSlope : 0.0;
};
