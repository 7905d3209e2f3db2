#include "effects/EffectProbe.h"
#include "dsp/SineFit.h"
#include "support/EffectSweep.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace RingModTestFile
{
using namespace EffectProbe;

namespace
{
constexpr int ringMod = 11;
enum { rate, sinSqu, gain, dryWet, width = 5 };

float fractionAtLeast (const std::vector<float>& x, float threshold)
{
    return (float) std::count_if (x.begin(), x.end(), [=] (float v) { return v >= threshold; }) / (float) x.size();
}
} // namespace

// With a steady input the output is the carrier itself, so its pitch is the Rate.
TEST (RingModCarrier, RateKnobSetsTheCarrierFrequency)
{
    for (const auto& [knob, hz] : { std::pair { 0.3f, 39.81 }, { 0.5f, 100.0 }, { 1.0f, 1000.0 } })
    {
        SCOPED_TRACE (knob);
        Runner probe (ringMod);
        probe.set (rate, knob);
        probe.set (dryWet, 1.0f);
        probe.settle (constant (0.5f));
        const auto out = probe.run (1 << 16, constant (0.5f));
        EXPECT_NEAR (Spectrum (out[0], probe.rate, 15).peakHz (5.0, 5000.0), hz, hz * 0.005);
    }
}

// Sin/Squ saturates the ramp carrier: at full turn it reaches full level a
// quarter of the way through each cycle and holds it. Gain lifts the wet
// path by up to 12 dB on top of its fixed level of 1.4.
TEST (RingModCarrier, SinSquFlattensTheCarrierAndGainLiftsIt)
{
    struct Case { float shapeKnob, gainKnob, fractionAtTop, top; };
    for (const auto c : { Case { 0.0f, 0.0f, 0.0f, 1.4f }, Case { 0.5f, 0.0f, 0.5f, 1.4f },
                          Case { 1.0f, 0.0f, 0.75f, 1.4f }, Case { 1.0f, 1.0f, 0.75f, 1.4f * 3.981f } })
    {
        SCOPED_TRACE (c.shapeKnob);
        Runner probe (ringMod);
        probe.set (rate, 0.5f);
        probe.set (sinSqu, c.shapeKnob);
        probe.set (gain, c.gainKnob);
        probe.set (dryWet, 1.0f);
        probe.settle (constant (1.0f));
        const auto out = probe.run (44100, constant (1.0f));
        EXPECT_NEAR (*std::max_element (out[0].begin(), out[0].end()), c.top, c.top * 0.01f);
        EXPECT_NEAR (fractionAtLeast (out[0], c.top * 0.999f), c.fractionAtTop, 0.01f);
        EXPECT_GE (*std::min_element (out[0].begin(), out[0].end()), 0.0f);
    }
}

// Width moves the right carrier half a cycle from the left; off, both sides
// modulate together.
TEST (RingModCarrier, WidthPutsTheRightCarrierHalfACycleAway)
{
    constexpr double hz = 100.0, period = 441.0;
    for (const bool widthOn : { false, true })
    {
        SCOPED_TRACE (widthOn);
        Runner probe (ringMod);
        probe.set (rate, 0.5f);
        probe.set (dryWet, 1.0f);
        probe.set (width, widthOn ? 1.0f : 0.0f);
        probe.settle (constant (0.5f));
        const auto out = probe.run (100 * (int) period, constant (0.5f));
        const auto left = fitSine (out[0], 0, 100 * (int) period, hz / probe.rate);
        const auto right = fitSine (out[1], 0, 100 * (int) period, hz / probe.rate);
        const double apart = std::fmod (std::abs (right.delaySamples - left.delaySamples), period);
        EXPECT_NEAR (std::min (apart, period - apart), widthOn ? period / 2 : 0.0, 1.0);
        EXPECT_NEAR (left.amplitude, right.amplitude, 1.0e-3);
    }
}

TEST (RingModMix, DryWetZeroPassesTheInputOnceTheDryRampSettles)
{
    Runner probe (ringMod);
    probe.set (sinSqu, 1.0f);
    probe.set (gain, 1.0f);
    probe.set (dryWet, 0.0f);
    probe.set (width, 1.0f);
    const auto noise = monoNoise();
    probe.settle (noise, 18); // floor (0.0004 * 44100) = 17 blocks
    const long long from = probe.position;
    const auto out = probe.run (8192, noise);
    for (size_t i = 0; i < out[0].size(); ++i)
    {
        const float x = noise (0, from + (long long) i);
        ASSERT_EQ (out[0][i], x) << i;
        ASSERT_EQ (out[1][i], x) << i;
    }
}

// Back to Rate 0.3, Sin/Squ 0, Gain 0, D/W 0.5, Width off: a 39.8 Hz ramp
// carrier, mixed 0.75 dry and 0.75 wet, the same on both sides.
TEST (RingModReset, ReturnsEveryControlToItsDefault)
{
    Runner probe (ringMod);
    for (const auto& [index, value] : { std::pair { rate, 1.0f }, { sinSqu, 1.0f }, { gain, 1.0f }, { dryWet, 1.0f }, { width, 1.0f } })
        probe.set (index, value);
    probe.settle (monoNoise(), 20);
    probe.effect->reset();
    probe.settle (constant (1.0f));

    const auto out = probe.run (1 << 16, constant (1.0f));
    EXPECT_EQ (out[0], out[1]);
    EXPECT_NEAR (*std::min_element (out[0].begin(), out[0].end()), 0.75f, 0.01f);
    EXPECT_NEAR (*std::max_element (out[0].begin(), out[0].end()), 0.75f + 0.75f * 1.4f, 0.01f);
    EXPECT_NEAR (Spectrum (out[0], probe.rate, 15).peakHz (5.0, 5000.0), 39.81, 0.2);
}

TEST (RingModRobustness, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (ringMod);
}

} // namespace RingModTestFile
