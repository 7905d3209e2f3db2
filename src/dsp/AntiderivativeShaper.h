#pragma once

#include <cmath>
#include <vector>

// First-order antiderivative anti-aliasing of a memoryless curve: each output
// is the curve's mean value between this input sample and the one before,
// (F(x1) - F(x0)) / (x1 - x0) with F the curve's integral. Edges the curve
// puts into the signal (clip corners, folds, steps) come out rounded off over
// one sample, which takes most of the energy out of the harmonics that would
// alias. Costs half a sample of delay and a gentle roll-off at the very top,
// which running at an oversampled rate keeps far above the audio band.
//
// Curve: double value (double x), double integral (double x), integral (0) == 0.
// Worked in double: the difference of two integrals of nearly equal inputs
// would lose most of its digits in float.
class AntiderivativeShaper
{
public:
    // Allocates room for blocks of up to maxSamples; not on the audio thread.
    explicit AntiderivativeShaper (int maxSamples) : integrals ((size_t) maxSamples) {}

    void reset() noexcept
    {
        previousInput = 0.0;
        previousIntegral = 0.0;
    }

    // Before a block whose curve settings may have changed: the previous
    // sample's integral is taken again from the curve now in force, so the
    // change itself makes no step.
    template <typename Curve>
    void follow (const Curve& curve) noexcept
    {
        previousIntegral = curve.integral (previousInput);
    }

    // numSamples <= maxSamples, in place.
    template <typename Curve>
    void process (const Curve& curve, float* samples, int numSamples) noexcept
    {
        // The integrals first, in a loop of their own that has no branches
        // and vectorises; the quotients after.
        double* integral = integrals.data();
        for (int i = 0; i < numSamples; ++i)
            integral[i] = curve.integral ((double) samples[i]);

        double x0 = previousInput, f0 = previousIntegral;
        for (int i = 0; i < numSamples; ++i)
        {
            const double x1 = samples[i];
            const double f1 = integral[i];
            const double dx = x1 - x0;
            // Closer inputs than this have a mean value the midpoint gives to
            // well below float resolution; the quotient would be all rounding.
            samples[i] = (float) (std::abs (dx) > closeInputs ? (f1 - f0) / dx : curve.value (0.5 * (x0 + x1)));
            x0 = x1;
            f0 = f1;
        }
        previousInput = x0;
        previousIntegral = f0;
    }

private:
    static constexpr double closeInputs = 1.0e-6;

    std::vector<double> integrals;
    double previousInput = 0.0;
    double previousIntegral = 0.0;
};
