#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <cmath>

namespace FlatResponseTestFile
{
// At the default settings the three bands sum back to the input with a flat
// magnitude: a stepped sine sweep from 20 Hz to 20 kHz comes out at one gain
// (the centred pan laws of the bands and the master) within 0.01 dB.
TEST (FlatResponse, SteppedSineSweepThroughTheDefaults)
{
    constexpr double rate = 48000.0;
    constexpr int window = 48000; // one second: every integer frequency fits whole cycles
    const float expectedGain = 1.05f * 0.75f * 1.35f;

    ProcessorHarness host (rate, 512);
    host.settle (60);

    for (double frequency = 20.0; frequency <= 20000.0; frequency *= 1.25)
    {
        const double f = std::round (frequency);
        juce::AudioBuffer<float> out (2, window);
        const juce::int64 settleSamples = 9600;
        const juce::int64 total = settleSamples + window;
        const juce::int64 start = host.position;
        for (juce::int64 done = 0; done < total; done += 480)
        {
            const auto block = host.process (480, [&] (int, juce::int64 i) { return sine (f, rate, i - start, 0.25f); });
            if (done >= settleSamples)
                for (int channel = 0; channel < 2; ++channel)
                    out.copyFrom (channel, (int) (done - settleSamples), block, channel, 0, 480);
        }

        double inPhase = 0.0, quadrature = 0.0;
        for (int i = 0; i < window; ++i)
        {
            const double phase = juce::MathConstants<double>::twoPi * f * i / rate;
            inPhase += out.getSample (0, i) * std::sin (phase);
            quadrature += out.getSample (0, i) * std::cos (phase);
        }
        const double amplitude = 2.0 * std::sqrt (inPhase * inPhase + quadrature * quadrature) / window;
        const double deviationDb = 20.0 * std::log10 (amplitude / (0.25 * expectedGain));
        EXPECT_NEAR (deviationDb, 0.0, 0.01) << f << " Hz";
    }
}

} // namespace FlatResponseTestFile
