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

    // numSamples <= maxSamples, from input to a different output.
    template <typename Curve>
    void process (const Curve& curve, const float* input, float* output, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;
        // The integrals first, the quotients after, each in a loop of its
        // own with no branches and no carried state, so both vectorise.
        double* integral = integrals.data();
        for (int i = 0; i < numSamples; ++i)
            integral[i] = curve.integral ((double) input[i]);

        output[0] = quotient (curve, previousInput, input[0], previousIntegral, integral[0]);
        const double lastInput = input[numSamples - 1];
        const double lastIntegral = integral[numSamples - 1];
        for (int i = 1; i < numSamples; ++i)
            output[i] = quotient (curve, input[i - 1], input[i], integral[i - 1], integral[i]);
        previousInput = lastInput;
        previousIntegral = lastIntegral;
    }

private:
    static constexpr double closeInputs = 1.0e-6;

    template <typename Curve>
    static float quotient (const Curve& curve, double x0, double x1, double f0, double f1) noexcept
    {
        const double dx = x1 - x0;
        // Closer inputs than closeInputs have a mean value the midpoint gives
        // to well below float resolution; the quotient would be all rounding.
        // Both are worked out and one chosen, so the loop has no branch.
        const bool apart = std::abs (dx) > closeInputs;
        const double mean = (f1 - f0) / (apart ? dx : 1.0);
        const double middle = curve.value (0.5 * (x0 + x1));
        return (float) (apart ? mean : middle);
    }

    std::vector<double> integrals;
    double previousInput = 0.0;
    double previousIntegral = 0.0;
};
