#include "effects/EffectProbe.h"
#include "support/EffectSweep.h"

#include <gtest/gtest.h>

namespace FormantTestFile
{
using namespace EffectProbe;

namespace
{
constexpr int formant = 12;
enum { rate, mod, vowelKnob, gain, dryWet, width = 5 };

// The filter's response as white noise shows it.
Response noiseResponse (Runner& probe)
{
    const long long from = probe.position;
    const auto out = probe.run (1 << 18, monoNoise());
    std::vector<float> in (out[0].size());
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = monoNoise() (0, from + (long long) i);
    return Response (in, out[0], probe.rate, 14);
}

Runner& settledVowelFilter (Runner& probe, float vowel)
{
    probe.set (mod, 0.0f);
    probe.set (vowelKnob, vowel);
    probe.set (dryWet, 1.0f);
    probe.settle (monoNoise());
    return probe;
}
} // namespace

// Vowel 0: formants at 375, 1810 and 2500 Hz at -3, -23 and -27 dB, with the
// wet path's fixed gain of 3 (+9.5 dB) on top. The bands overlap: the second
// and third pull each other's peaks apart by a few percent, and the second's
// skirt lifts the third by about 2 dB.
TEST (FormantVowels, FirstVowelResonatesAtItsThreeFormants)
{
    Runner probe (formant);
    const auto response = noiseResponse (settledVowelFilter (probe, 0.0f));

    EXPECT_NEAR (response.peakHz (250.0, 800.0), 375.0, 375.0 * 0.01);
    EXPECT_NEAR (response.peakHz (1500.0, 2100.0), 1810.0, 1810.0 * 0.03);
    EXPECT_NEAR (response.peakHz (2300.0, 2800.0), 2500.0, 2500.0 * 0.03);

    const double first = response.gainDb (375.0);
    EXPECT_NEAR (first, 20.0 * std::log10 (3.0) - 3.0, 0.5);
    EXPECT_NEAR (response.gainDb (1810.0) - first, -20.0, 1.0);
    EXPECT_NEAR (response.gainDb (2500.0) - first, -23.0, 1.5);
    // Well away from the formants the band-passes let little through.
    EXPECT_LT (response.gainDb (8000.0) - first, -30.0);
}

// The Vowel knob picks one of five rows in quarter turns; only the very end
// reaches the last. Each vowel has its own first formant.
TEST (FormantVowels, VowelKnobSelectsTheRowByQuarterTurns)
{
    for (const auto& [knob, firstFormantHz] : { std::pair { 0.249f, 375.0 }, { 0.25f, 530.0 }, { 0.5f, 700.0 },
                                               { 0.75f, 350.0 }, { 0.999f, 350.0 }, { 1.0f, 500.0 } })
    {
        SCOPED_TRACE (knob);
        Runner probe (formant);
        const auto response = noiseResponse (settledVowelFilter (probe, knob));
        EXPECT_NEAR (response.peakHz (250.0, 800.0), firstFormantHz, firstFormantHz * 0.01);
    }
}

// With Mod up the LFO steps through the vowels; Width gives each side its own
// position in that walk, without it both sides move together.
TEST (FormantVowels, WidthLetsTheSidesWalkThroughTheVowelsApart)
{
    for (const bool widthOn : { false, true })
    {
        SCOPED_TRACE (widthOn);
        Runner probe (formant);
        probe.set (rate, 1.0f);
        probe.set (mod, 1.0f);
        probe.set (dryWet, 1.0f);
        probe.set (width, widthOn ? 1.0f : 0.0f);
        probe.settle (monoNoise(), 10);
        const auto out = probe.run (1 << 16, monoNoise());
        double difference = 0.0, level = 0.0;
        for (size_t i = 0; i < out[0].size(); ++i)
        {
            difference += std::abs (out[0][i] - out[1][i]);
            level += std::abs (out[0][i]);
        }
        if (widthOn)
            EXPECT_GT (difference, 0.2 * level);
        else
            EXPECT_EQ (difference, 0.0);
    }
}

TEST (FormantMix, DryWetZeroPassesTheInputOnceTheDryRampSettles)
{
    Runner probe (formant);
    probe.set (gain, 1.0f);
    probe.set (dryWet, 0.0f);
    probe.settle (monoNoise(), 18);
    const long long from = probe.position;
    const auto out = probe.run (8192, monoNoise());
    for (size_t i = 0; i < out[0].size(); ++i)
        ASSERT_EQ (out[0][i], monoNoise() (0, from + (long long) i)) << i;
}

// Back to Vowel 0, Mod 0, Gain 0, fully wet, Width off.
TEST (FormantReset, ReturnsEveryControlToItsDefault)
{
    Runner probe (formant);
    for (const auto& [index, value] : { std::pair { rate, 1.0f }, { mod, 1.0f }, { vowelKnob, 0.6f }, { gain, 1.0f },
                                       { dryWet, 0.3f }, { width, 1.0f } })
        probe.set (index, value);
    probe.settle (monoNoise(), 20);
    probe.effect->reset();
    probe.settle (monoNoise());

    // Both sides alike again (their filters differ only by rounding left
    // over from the time they ran apart).
    const auto out = probe.run (8192, monoNoise());
    EXPECT_LT (maxDifference (out[0], out[1]), 1.0e-4f);
    const auto response = noiseResponse (probe);
    EXPECT_NEAR (response.peakHz (250.0, 800.0), 375.0, 375.0 * 0.01);
    EXPECT_NEAR (response.gainDb (375.0), 20.0 * std::log10 (3.0) - 3.0, 0.5);
    EXPECT_LT (response.gainDb (8000.0), -25.0);
}

// A rate change lands the bands on their vowel even while they are still
// gliding there (a new instance glides up from 0 Hz over its first blocks).
TEST (FormantRate, RateChangeDuringAGlideStillLandsOnTheVowel)
{
    Runner probe (formant);
    probe.set (dryWet, 1.0f);
    probe.run (5 * probe.block, monoNoise());
    probe.effect->prepareToPlay (48000.0, probe.block);
    probe.rate = 48000.0;
    probe.settle (monoNoise());
    const auto response = noiseResponse (probe);
    EXPECT_NEAR (response.peakHz (100.0, 800.0), 375.0, 375.0 * 0.01);
    EXPECT_NEAR (response.peakHz (1500.0, 2100.0), 1810.0, 1810.0 * 0.03);
}

TEST (FormantRobustness, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (formant);
}

} // namespace FormantTestFile
