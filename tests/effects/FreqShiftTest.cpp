#include "effects/EffectProbe.h"
#include "support/EffectSweep.h"

#include <gtest/gtest.h>
#include <numeric>

namespace FreqShiftTestFile
{
using namespace EffectProbe;

namespace
{
constexpr int freqShift = 13;
enum { shift, offset, feedback, gain, dryWet };

double correlation (const std::vector<float>& a, const std::vector<float>& b)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ab += (double) a[i] * b[i];
        aa += (double) a[i] * a[i];
        bb += (double) b[i] * b[i];
    }
    return ab / std::sqrt (aa * bb + 1e-30);
}

void expectUntouched (const Stereo& out, const Source& source, long long from)
{
    for (int channel = 0; channel < 2; ++channel)
        for (size_t i = 0; i < out[(size_t) channel].size(); ++i)
            ASSERT_EQ (out[(size_t) channel][i], source (channel, from + (long long) i)) << "channel " << channel << ", sample " << i;
}

Source stereoNoise()
{
    return [] (int channel, long long t) { return 0.5f * noiseAt (t, channel == 0 ? 7u : 8u); };
}
} // namespace

// Shift 0 switches the effect off: the audio passes bit for bit whatever the
// other knobs say, also after the effect has been running.
TEST (FreqShiftOff, ShiftZeroLeavesTheInputExactly)
{
    Runner probe (freqShift);
    for (const auto& [index, value] : { std::pair { offset, 1.0f }, { feedback, 1.0f }, { gain, 1.0f }, { dryWet, 0.4f } })
        probe.set (index, value);
    const auto input = stereoNoise();

    long long from = probe.position;
    expectUntouched (probe.run (20 * probe.block, input), input, from);

    probe.set (shift, 0.6f);
    from = probe.position;
    const auto shifted = probe.run (20 * probe.block, input);
    double change = 0.0;
    for (size_t i = 0; i < shifted[0].size(); ++i)
        change += std::abs (shifted[0][i] - input (0, from + (long long) i));
    EXPECT_GT (change / (double) shifted[0].size(), 0.05);

    // Turned off, the shifter fades out (within the first block here),
    // then the input passes exactly again.
    probe.set (shift, 0.0f);
    probe.run (probe.block, input);
    from = probe.position;
    expectUntouched (probe.run (20 * probe.block, input), input, from);
}

// The wet path is the input times a 200 Hz carrier: a 1 kHz tone comes out
// as its two sidebands, with the tone itself gone.
TEST (FreqShiftSound, ShiftOneMovesAOneKilohertzToneToEightHundredAndTwelveHundred)
{
    Runner probe (freqShift);
    probe.set (shift, 1.0f);
    probe.set (dryWet, 1.0f);
    const auto tone = sine (1000.0, probe.rate);
    probe.settle (tone);
    const Spectrum spectrum (probe.run (1 << 16, tone)[0], probe.rate, 14);

    EXPECT_NEAR (spectrum.peakHz (500.0, 950.0), 800.0, 2.0);
    EXPECT_NEAR (spectrum.peakHz (1050.0, 1500.0), 1200.0, 2.0);
    const double lower = spectrum.levelDb (800.0, 10.0);
    EXPECT_NEAR (spectrum.levelDb (1200.0, 10.0), lower, 1.0);
    EXPECT_LT (spectrum.levelDb (1000.0, 10.0), lower - 30.0);
    EXPECT_LT (spectrum.levelDb (2200.0, 300.0), lower - 30.0);
}

// Offset 1 runs the right carrier half a cycle behind the left: on a mono
// input the two wet signals are each other's negative. Offset 0 keeps them equal.
TEST (FreqShiftSound, OffsetOneGivesOppositePolarityOnAMonoInput)
{
    for (const float offsetKnob : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (offsetKnob);
        Runner probe (freqShift);
        probe.set (shift, 0.5f);
        probe.set (offset, offsetKnob);
        probe.set (dryWet, 1.0f);
        probe.settle (monoNoise(), 20);
        const auto out = probe.run (1 << 15, monoNoise());
        if (offsetKnob > 0.0f)
            EXPECT_LT (correlation (out[0], out[1]), -0.99);
        else
            EXPECT_EQ (out[0], out[1]);
    }
}

// The feedback loop is one block long: sample i of a block feeds sample i of
// the next. An impulse's response differs with FB from without it exactly
// one block after the impulse, and not before.
TEST (FreqShiftFeedback, FeedbackPathIsOneBlockLong)
{
    for (const int blockSize : { 256, 512 })
    {
        SCOPED_TRACE (blockSize);
        constexpr long long impulseAt = 10;
        Stereo responses[2];
        for (const bool withFeedback : { false, true })
        {
            Runner probe (freqShift, 44100.0, blockSize);
            probe.set (shift, 0.5f);
            probe.set (feedback, withFeedback ? 1.0f : 0.0f);
            probe.set (dryWet, 1.0f);
            probe.settle (constant (0.0f), 40);
            const long long start = probe.position;
            responses[withFeedback] = probe.run (4 * blockSize, [=] (int, long long t) { return t == start + impulseAt ? 1.0f : 0.0f; });
        }

        const auto& without = responses[0][0];
        const auto& with = responses[1][0];
        const size_t echo = (size_t) (blockSize + impulseAt);
        for (size_t i = 0; i < echo; ++i)
            ASSERT_EQ (with[i], without[i]) << i;
        double difference = 0.0;
        for (size_t i = echo; i < echo + 64; ++i)
            difference += std::abs (with[i] - without[i]);
        EXPECT_GT (difference, 1.0e-3);
    }
}

// Back to Shift 0 (off), Offset 0, FB 0, Gain 0, fully wet: the effect passes
// the input untouched, and raising Shift alone gives the plain fully wet shift.
TEST (FreqShiftReset, ReturnsEveryControlToItsDefault)
{
    Runner probe (freqShift);
    for (const auto& [index, value] : { std::pair { shift, 0.7f }, { offset, 1.0f }, { feedback, 1.0f }, { gain, 1.0f },
                                       { dryWet, 0.4f } })
        probe.set (index, value);
    probe.settle (monoNoise(), 20);
    probe.effect->reset();

    const auto input = stereoNoise();
    const long long from = probe.position;
    expectUntouched (probe.run (20 * probe.block, input), input, from);

    probe.set (shift, 1.0f);
    const auto tone = sine (1000.0, probe.rate);
    probe.settle (tone);
    // Both carriers in step again (up to rounding left from the offset).
    const auto out = probe.run (1 << 15, tone);
    EXPECT_LT (maxDifference (out[0], out[1]), 1.0e-4f);
    const Spectrum spectrum (out[0], probe.rate, 14);
    EXPECT_LT (spectrum.levelDb (1000.0, 10.0), spectrum.levelDb (800.0, 10.0) - 30.0);

    // Fully wet at unity gain: each sideband carries 1.2 x the carrier level
    // (about a third of full at 200 Hz) of the 0.5 tone.
    double peak = 0.0;
    for (const float v : out[0])
        peak = std::max (peak, (double) std::abs (v));
    EXPECT_GT (peak, 0.5 * 1.2 * 0.25);
    EXPECT_LT (peak, 0.5 * 2.4 * 0.45);
}

TEST (FreqShiftRobustness, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (freqShift);
}

} // namespace FreqShiftTestFile
