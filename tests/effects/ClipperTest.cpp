#include "support/EffectSweep.h"
#include "effects/DynamicsRig.h"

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

// Held levels, so the hicut has settled and the shaper's own output shows.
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
        rig.settle (constant (c.input));
        const auto out = rig.run (rig.block, constant (c.input));
        EXPECT_NEAR (out[0].back(), c.expected, 1.0e-5f) << c.what;
        EXPECT_NEAR (out[1].back(), c.expected, 1.0e-5f) << c.what;
    }
}

TEST (ClipperTest, LowestThresholdTurnsASineIntoASquareOfAmplitudeOneTenth)
{
    Rig rig (clipperType);
    rig.set (thresh, 0.0f);
    const auto source = sine (100.0, 44100.0, 1.0f);
    rig.settle (source);
    const auto out = rig.run (44100, source);

    // The hicut rings by about 1 % at each edge.
    EXPECT_NEAR (peak (out[0]), 0.1f, 2.0e-3f);
    int flat = 0;
    for (const float sample : out[0])
        flat += std::abs (std::abs (sample) - 0.1f) < 1.0e-3f ? 1 : 0;
    // A unit sine spends 93.6 % of its time beyond +-0.1.
    EXPECT_GT (flat, (int) (0.92 * (double) out[0].size()));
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

TEST (ClipperTest, GainMoveFadesInAcrossOneBlock)
{
    Rig rig (clipperType);
    rig.settle (constant (0.1f));
    rig.set (gain, 1.0f);
    const auto fading = rig.run (rig.block, constant (0.1f));
    const float target = 0.1f * 6.309573f;
    for (int i = 0; i < rig.block; ++i)
        EXPECT_NEAR (fading[0][(size_t) i], 0.1f + (target - 0.1f) * (float) i / (float) rig.block, 1.0e-5f) << "sample " << i;
    EXPECT_NEAR (rig.run (rig.block, constant (0.1f))[0].front(), target, 1.0e-5f);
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
