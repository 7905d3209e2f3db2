#include "support/EffectSweep.h"
#include "effects/DynamicsRig.h"
#include "dsp/SineFit.h"
#include "effects/HeldLevel.h"

namespace ClipperTestFile
{
using namespace DynamicsRig;

namespace
{
constexpr int clipperType = 15;
enum Control { thresh, bias, hicut, gain, mix, fold, invertBias };

struct LevelCase
{
    const char* what;
    Controls controls;
    float input;
    float expected;
};

// Held levels, so the hicut has settled and the shaper's own output shows
// (as the level the output steps to before the DC blocker lets it go).
const LevelCase levelCases[] = {
    { "Thresh 1 passes +1",                { { thresh, 1.0f } },                                1.0f,   1.0f },
    { "Thresh 1 passes -1",                { { thresh, 1.0f } },                               -1.0f,  -1.0f },
    { "Thresh 0 clips at +0.1",            { { thresh, 0.0f } },                                0.7f,   0.1f },
    { "Thresh 0 clips at -0.1",            { { thresh, 0.0f } },                               -0.7f,  -0.1f },
    { "Fold reflects 0.25 at 0.1",         { { thresh, 0.0f }, { fold, 1.0f } },                0.25f, -0.05f },
    { "Fold reflects -0.25 at -0.1",       { { thresh, 0.0f }, { fold, 1.0f } },               -0.25f,  0.05f },
    { "Fold reflects twice",               { { thresh, 0.0f }, { fold, 1.0f } },                0.45f,  0.05f },
    { "Fold leaves the inside alone",      { { thresh, 0.0f }, { fold, 1.0f } },                0.08f,  0.08f },
    { "Bias 1 adds 0.33",                  { { bias, 1.0f } },                                  0.2f,   0.53f },
    { "Button2 subtracts the bias",        { { bias, 1.0f }, { invertBias, 1.0f } },            0.2f,  -0.13f },
    { "Bias is clipped with the signal",   { { thresh, 0.0f }, { bias, 1.0f } },               -0.2f,   0.1f },
    { "Gain 1 is +16 dB",                  { { gain, 1.0f } },                                  0.1f,   0.630957f },
    { "D/W 0 is the dry signal",           { { thresh, 0.0f }, { mix, 0.0f } },                 0.7f,   0.7f },
};
} // namespace

TEST (ClipperTest, HeldLevelsComeOutShaped)
{
    for (const auto& c : levelCases)
    {
        Rig rig (clipperType);
        rig.set (c.controls);
        const auto levels = HeldLevel::shapedLevel (rig, c.input);
        EXPECT_NEAR (levels[0], c.expected, 1.0e-3) << c.what;
        EXPECT_NEAR (levels[1], c.expected, 1.0e-3) << c.what;
    }
}

// A session restored into a plug-in that is already prepared sets Fold after
// the rate: it must sound from the first sample as one set before it.
TEST (ClipperTest, FoldSetBeforeTheFirstBlockIsInPlaceAtOnce)
{
    for (const double rate : { 48000.0, 96000.0 })
    {
        const auto source = sine (1000.0, rate, 1.5f);
        Rig setAfterRate (clipperType, rate, 512);
        setAfterRate.set (fold, 1.0f);

        Rig setBeforeRate (clipperType, rate, 512);
        setBeforeRate.effect = EffectCatalogue::createEffect (clipperType);
        setBeforeRate.set (fold, 1.0f);
        setBeforeRate.effect->prepareToPlay (rate, 512);

        const auto expected = setBeforeRate.run ((int) (rate * 0.06), source);
        const auto actual = setAfterRate.run ((int) (rate * 0.06), source);
        EXPECT_EQ (actual[0], expected[0]) << rate;
        EXPECT_EQ (actual[1], expected[1]) << rate;
    }
}

TEST (ClipperTest, LowestThresholdTurnsASineIntoASquareOfAmplitudeOneTenth)
{
    Rig rig (clipperType);
    rig.set (thresh, 0.0f);
    const auto source = sine (100.0, 44100.0, 1.0f);
    rig.settle (source);
    const auto out = rig.run (44100, source);

    // As a square wave of amplitude 0.1 would: a fundamental of 4 / pi times
    // 0.1 and odd harmonics falling as 1 / n. A unit sine spends 6.4 % of its
    // time between -0.1 and 0.1, which costs the fundamental 0.2 % and the
    // fifth harmonic 4 %. (Its plateaus are not flat: the DC blocker tilts
    // them by a few percent, which no one hears.)
    const double cyclesPerSample = 100.0 / 44100.0;
    const double fundamental = fitSine (out[0], 0, 44100, cyclesPerSample).amplitude;
    EXPECT_NEAR (fundamental, 4.0 / juce::MathConstants<double>::pi * 0.1, 1.0e-3);
    for (const int n : { 3, 5 })
        EXPECT_NEAR (fitSine (out[0], 0, 44100, n * cyclesPerSample).amplitude * n / fundamental, 1.0, 0.05) << n;
    EXPECT_LT (fitSine (out[0], 0, 44100, 2.0 * cyclesPerSample).amplitude, 1.0e-4);
}

TEST (ClipperTest, BiasLeavesQuietSignalsSilentInEitherDirection)
{
    for (const float inverted : { 0.0f, 1.0f })
    {
        Rig rig (clipperType);
        rig.set (bias, 1.0f);
        rig.set (invertBias, inverted);
        // Below -40 dB: no offset reaches the wet path, so no DC step either.
        const auto source = sine (220.0, 44100.0, 0.0099f);
        rig.settle (source);
        const auto out = rig.run (8192, source);
        EXPECT_LT (peak (out[0]), 1.0e-12f) << "Button2 " << inverted;
        EXPECT_LT (peak (out[1]), 1.0e-12f) << "Button2 " << inverted;
    }
}

// The gain moves in a straight line over 10 ms (441 samples at 44.1 kHz)
// whatever the blocks, then holds.
TEST (ClipperTest, GainMoveFadesInOverTenMilliseconds)
{
    // Two clippers on the same tone, one of them turned up: the ratio of
    // their outputs is the gain fade.
    Rig steady (clipperType), moved (clipperType);
    const auto source = sine (220.0, 44100.0, 0.1f);
    steady.settle (source);
    moved.settle (source);
    moved.set (gain, 1.0f);
    constexpr int fadeSamples = 441, measured = 8 * 64;
    const auto reference = steady.run (measured, source);
    const auto fading = moved.run (measured, source);
    const float target = 6.309573f;
    for (int i = 0; i < measured; ++i)
    {
        const float expected = i < fadeSamples ? 1.0f + (target - 1.0f) * (float) i / (float) fadeSamples : target;
        if (std::abs (reference[0][(size_t) i]) > 0.01f)
            EXPECT_NEAR (fading[0][(size_t) i] / reference[0][(size_t) i], expected, 1.0e-4f) << "sample " << i;
    }
}

TEST (ClipperTest, ResetRestoresDefaults)
{
    // Bias on both afterwards shows whether Button2 went back to off.
    expectResetRestoresDefaults (clipperType, {}, { { bias, 0.5f } });
}

TEST (ClipperTest, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (clipperType);
}

} // namespace ClipperTestFile
