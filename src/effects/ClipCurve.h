#pragma once

#include "dsp/AntiderivativeShaper.h"

// The Clipper's curve.
namespace ClipperCurve
{
// Samples this close to zero (-40 dB) get no bias, so silence and low noise
// stay silent instead of jumping to a DC offset.
constexpr float biasGateLevel = 0.01f;
} // namespace ClipperCurve

// Bias gate, bias and clip or fold as one curve of the input, so the
// anti-aliasing sees the gate's steps as well as the shaper's corners.
// Written with selects rather than branches, for double and Double2 alike.
template <bool fold>
struct ClipCurve
{
    double threshold = 1.0, offset = 0.0;
    // The shaper's integral at the gate's two edges, which the gate's steps start from.
    double gateIntegralAbove = shapeIntegral (ClipperCurve::biasGateLevel + offset);
    double gateIntegralBelow = shapeIntegral (-ClipperCurve::biasGateLevel + offset);

    bool operator== (const ClipCurve& other) const noexcept
    {
        return threshold == other.threshold && offset == other.offset;
    }

    template <typename V>
    V shape (V w) const noexcept
    {
        using namespace CurveLanes;
        const double t = threshold;
        if constexpr (! fold)
            return minOf (maxOf (w, splat<V> (-t)), splat<V> (t));
        // Reflect at +-t, as often as it takes: a triangle wave of period 4t
        // in the input, which never leaves +-t.
        const double period = 4.0 * t;
        const V u = (w + t) - period * floorOf ((w + t) * (1.0 / period));
        return u <= splat<V> (2.0 * t) ? u - t : 3.0 * t - u;
    }

    // The integral of shape from 0.
    template <typename V>
    V shapeIntegral (V w) const noexcept
    {
        using namespace CurveLanes;
        const double t = threshold;
        if constexpr (! fold)
        {
            const V a = absOf (w);
            return a <= splat<V> (t) ? 0.5 * w * w : t * a - 0.5 * t * t;
        }
        // One period of the triangle from its trough at w = -t.
        const double period = 4.0 * t;
        const V u = (w + t) - period * floorOf ((w + t) * (1.0 / period));
        const V fromTrough = u <= splat<V> (2.0 * t) ? 0.5 * u * u - t * u : -0.5 * u * u + 3.0 * t * u - 4.0 * t * t;
        return fromTrough + 0.5 * t * t;
    }

    // With no bias there is no gate either.
    template <typename V>
    V value (V x) const noexcept
    {
        using namespace CurveLanes;
        if (offset == 0.0)
            return shape (x);
        return absOf (x) > splat<V> (ClipperCurve::biasGateLevel) ? shape (x + offset) : splat<V> (0.0);
    }

    template <typename V>
    V integral (V x) const noexcept
    {
        using namespace CurveLanes;
        if (offset == 0.0)
            return shapeIntegral (x);
        const V edge = x > splat<V> (0.0) ? splat<V> (gateIntegralAbove) : splat<V> (gateIntegralBelow);
        return absOf (x) > splat<V> (ClipperCurve::biasGateLevel) ? shapeIntegral (x + offset) - edge : splat<V> (0.0);
    }
};
