/*
 * Tests the one-pole filter: its fifth-order tan approximation, its default coefficient, and its
 * settled lowpass and highpass gains against the exact prewarped bilinear one-pole. It also checks
 * that the two outputs add up to the input, that a cutoff change keeps the filter state, and that
 * a sample rate change or reset() clears it.
 */
#include "dsp/OnePoleTpt.h"
#include "dsp/SineFit.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <cmath>

namespace OnePoleTptTestFile
{
TEST (OnePoleTpt, TanApproxIsTheFifthOrderSeries)
{
    for (float x : { 0.0f, 0.1f, 0.5f, -0.5f, 1.0f })
    {
        // 0.333333 and 0.133333 are the x^3 and x^5 terms of the tan series, 1/3 and 2/15,
        // rounded.
        const float expected = x + 0.333333f * x * x * x + 0.133333f * x * x * x * x * x;
        EXPECT_FLOAT_EQ (tanApprox (x), expected) << x;
    }
    // Close to tan where the filters use it (half the cutoff angle, well under 0.3).
    EXPECT_NEAR (tanApprox (0.1f), std::tan (0.1f), 1.0e-6f);
}

TEST (OnePoleTpt, StartsAt20HzFor44100)
{
    // The value matches g / (1 + g) with g = tan(pi × 20 / 44100) ≈ 0.0014248.
    EXPECT_NEAR (OnePoleTpt().getCoefficient(), 0.001422732f, 1.0e-9f);
}

// Gains against the exact response of a pre-warped bilinear one-pole.
TEST (OnePoleTpt, ResponseAt1kHzCutoffMatchesTheBilinearOnePole)
{
    constexpr double sampleRate = 44100.0, cutoff = 1000.0;
    // The cutoff is prewarped as tan(pi × fc / fs), the same mapping applied to each test
    // frequency below.
    const double warpedCutoff = std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate);

    for (bool lowpass : { true, false })
    {
        for (double freq : { 0.0, 100.0, 1000.0, 10000.0 })
        {
            SCOPED_TRACE (testing::Message() << (lowpass ? "low" : "high") << "-pass at " << freq << " Hz");
            OnePoleTpt filter;
            filter.setSampleRate ((float) sampleRate);
            filter.setCutoff ((float) cutoff);

            const int numSamples = 44100;
            // Frequency 0 stands for DC and uses a constant input of 1.
            std::vector<float> in = freq > 0.0 ? makeSine (numSamples, freq / sampleRate)
                                               : std::vector<float> ((size_t) numSamples, 1.0f);
            std::vector<float> out (in.size());
            for (size_t i = 0; i < in.size(); ++i)
                out[i] = lowpass ? filter.processLowpass (in[i]) : filter.processHighpass (in[i]);

            const double ratio = std::tan (juce::MathConstants<double>::pi * freq / sampleRate) / warpedCutoff;
            // With r the warped ratio, the lowpass gain is 1/sqrt(1 + r²) and the highpass gain is
            // r/sqrt(1 + r²). At the cutoff r = 1 and both gains are 0.7071. At DC the gains are 1
            // and 0.
            const double expected = (lowpass ? 1.0 : ratio) / std::sqrt (1.0 + ratio * ratio);
            // A sine fit needs a frequency, so the DC gain is read from the last, settled sample
            // instead.
            const double gain = freq > 0.0 ? fitSine (out, numSamples - 4410, 4410, freq / sampleRate).amplitude
                                           : std::abs (out.back());
            EXPECT_NEAR (gain, expected, 1.0e-3);
        }
    }
}

TEST (OnePoleTpt, LowpassAndHighpassSumToTheInput)
{
    OnePoleTpt low, high;
    for (auto* f : { &low, &high })
    {
        f->setSampleRate (48000.0f);
        f->setCutoff (700.0f);
    }
    juce::Random noise (7);
    for (int i = 0; i < 4800; ++i)
    {
        const float x = noise.nextFloat() * 2.0f - 1.0f;
        // Both filters share the same settings and input, so their outputs must add back to x.
        EXPECT_NEAR (low.processLowpass (x) + high.processHighpass (x), x, 1.0e-6f);
    }
}

// A moving cutoff must not click, while a new sample rate starts from silence.
TEST (OnePoleTpt, SampleRateChangeAndResetClearTheStateCutoffChangeKeepsIt)
{
    enum class Change { cutoff, sampleRate, reset };
    for (Change change : { Change::cutoff, Change::sampleRate, Change::reset })
    {
        SCOPED_TRACE ((int) change);
        OnePoleTpt filter;
        filter.setCutoff (1000.0f);
        // 20000 samples of constant 1 settle the lowpass output at 1.
        for (int i = 0; i < 20000; ++i)
            filter.processLowpass (1.0f);

        if (change == Change::cutoff)
            filter.setCutoff (2000.0f);
        else if (change == Change::sampleRate)
            filter.setSampleRate (48000.0f);
        else
            filter.reset();

        const float coefficient = filter.getCoefficient();
        const float next = filter.processLowpass (1.0f);
        if (change == Change::cutoff)
            EXPECT_NEAR (next, 1.0f, 1.0e-4f);
        else
            EXPECT_NEAR (next, coefficient, 1.0e-7f); // first step out of an empty state
    }

    OnePoleTpt at48k, reference;
    at48k.setCutoff (1000.0f);
    at48k.setSampleRate (48000.0f);
    reference.setSampleRate (48000.0f);
    reference.setCutoff (1000.0f);
    // Setting the cutoff before the sample rate must give the same coefficient as setting them the
    // other way round.
    EXPECT_EQ (at48k.getCoefficient(), reference.getCoefficient()) << "setSampleRate keeps the stored cutoff";
}

} // namespace OnePoleTptTestFile
