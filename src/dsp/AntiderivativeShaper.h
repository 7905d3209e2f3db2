#pragma once

#include <cmath>
#include <vector>

// Two doubles in one register, for curves written once for double and Double2.
using Double2 = double __attribute__ ((vector_size (16)));

// Lane-wise helpers that read the same for double and Double2. Ternaries on
// vectors are blends, which is what lets a curve's pieces vectorise: the
// compiler will not turn branches between floating-point pieces into selects
// by itself, since either piece could trap.
namespace CurveLanes
{
template <typename V>
inline V splat (double c) noexcept { return V {} + c; }

template <typename V>
inline V minOf (V a, V b) noexcept { return a < b ? a : b; }

template <typename V>
inline V maxOf (V a, V b) noexcept { return a > b ? a : b; }

template <typename V>
inline V absOf (V a) noexcept { return a < splat<V> (0.0) ? -a : a; }

// floor () for arguments well inside the int range (clamped there first),
// through a 32-bit integer, which SSE2 converts two lanes at a time.
inline double floorOf (double v) noexcept
{
    const double clamped = std::min (std::max (v, -1.0e9), 1.0e9);
    const double truncated = (double) (int) clamped;
    return truncated > clamped ? truncated - 1.0 : truncated;
}

inline Double2 floorOf (Double2 v) noexcept
{
    using Int2 = int __attribute__ ((vector_size (8)));
    const Double2 clamped = minOf (maxOf (v, splat<Double2> (-1.0e9)), splat<Double2> (1.0e9));
    const Double2 truncated = __builtin_convertvector (__builtin_convertvector (clamped, Int2), Double2);
    return truncated > clamped ? truncated - 1.0 : truncated;
}
} // namespace CurveLanes

// First-order antiderivative anti-aliasing of a memoryless curve: each output
// is the curve's mean value between this input sample and the one before,
// (F(x1) - F(x0)) / (x1 - x0) with F the curve's integral. Edges the curve
// puts into the signal (clip corners, folds, steps) come out rounded off over
// one sample, which takes most of the energy out of the harmonics that would
// alias. Costs half a sample of delay and a gentle roll-off at the very top,
// which running at an oversampled rate keeps far above the audio band.
//
// Curve: template <typename V> V value (V x) and V integral (V x), for V
// double and Double2, with integral (0) == 0.
// Worked in double: the difference of two integrals of nearly equal inputs
// would lose most of its digits in float.
class AntiderivativeShaper
{
public:
    // Allocates room for blocks of up to maxSamples; not on the audio thread.
    explicit AntiderivativeShaper (int maxSamples) : integrals ((size_t) maxSamples + 1) {}

    void reset() noexcept
    {
        previousInput = 0.0;
        previousIntegral = 0.0;
    }

    // Takes up where another shaper stands, so both can run on from the same
    // audio, one with the curve before a change and one with the curve after.
    void continueFrom (const AntiderivativeShaper& other) noexcept
    {
        previousInput = other.previousInput;
        previousIntegral = other.previousIntegral;
    }

    // Before a block whose curve settings may have changed: the previous
    // sample's integral is taken again from the curve now in force, so the
    // change itself makes no step.
    template <typename Curve>
    void follow (const Curve& curve) noexcept
    {
        previousIntegral = curve.integral (previousInput);
    }

    // numSamples <= maxSamples, from input to a different output.
    template <typename Curve>
    void process (const Curve& curve, const float* input, float* output, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;
        // integral[i + 1] belongs to input[i]; integral[0] to the sample before the block.
        double* integral = integrals.data();
        integral[0] = previousIntegral;
        int i = 0;
        for (; i + 1 < numSamples; i += 2)
        {
            const Double2 f = curve.integral (Double2 { input[i], input[i + 1] });
            integral[i + 1] = f[0];
            integral[i + 2] = f[1];
        }
        for (; i < numSamples; ++i)
            integral[i + 1] = curve.integral ((double) input[i]);

        output[0] = (float) quotient (curve, previousInput, (double) input[0], integral[0], integral[1]);
        i = 1;
        for (; i + 1 < numSamples; i += 2)
        {
            const Double2 q = quotient (curve, Double2 { input[i - 1], input[i] }, Double2 { input[i], input[i + 1] },
                                        Double2 { integral[i], integral[i + 1] },
                                        Double2 { integral[i + 1], integral[i + 2] });
            output[i] = (float) q[0];
            output[i + 1] = (float) q[1];
        }
        for (; i < numSamples; ++i)
            output[i] = (float) quotient (curve, (double) input[i - 1], (double) input[i], integral[i], integral[i + 1]);
        previousInput = input[numSamples - 1];
        previousIntegral = integral[numSamples];
    }

private:
    static constexpr double closeInputs = 1.0e-6;

    template <typename Curve, typename V>
    static V quotient (const Curve& curve, V x0, V x1, V f0, V f1) noexcept
    {
        using namespace CurveLanes;
        const V dx = x1 - x0;
        // Closer inputs than closeInputs have a mean value the midpoint gives
        // to well below float resolution; the quotient would be all rounding.
        // That is rare in audio, so the curve itself is only read when some
        // lane needs it, and the division is done on a safe divisor either way.
        const auto apart = absOf (dx) > splat<V> (closeInputs);
        const V mean = (f1 - f0) / (apart ? dx : splat<V> (1.0));
        if (allApart (apart))
            return mean;
        return apart ? mean : curve.value ((x0 + x1) * 0.5);
    }

    static bool allApart (bool apart) noexcept { return apart; }

    template <typename Mask>
    static bool allApart (Mask apart) noexcept
    {
        return (apart[0] & apart[1]) != 0;
    }

    std::vector<double> integrals;
    double previousInput = 0.0;
    double previousIntegral = 0.0;
};
