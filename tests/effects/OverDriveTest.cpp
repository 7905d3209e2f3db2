#include "support/EffectSweep.h"
#include "dsp/SineFit.h"
#include "effects/DynamicsRig.h"
#include "effects/HeldLevel.h"

namespace OverDriveTestFile
{
using namespace DynamicsRig;

namespace
{
constexpr int overDriveType = 17;
enum Control { rect, drive, hicut, mix };

struct LevelCase
{
    const char* what;
    Controls controls;
    float input;
    float expected;
    float tolerance;
};

const LevelCase levelCases[] = {
    { "Drive 0 keeps +1 at +1",         {},                            1.0f,  1.0f,  1.0e-3f },
    { "Drive 0 keeps -1 at -1",         {},                           -1.0f, -1.0f,  1.0e-3f },
    { "Drive 0 lifts half scale a bit", {},                            0.5f,  0.53f, 0.02f },
    { "D/W 0 is the dry signal",        { { drive, 1.0f }, { mix, 0.0f } }, 0.7f, 0.7f, 1.0e-5f },
    // Rect 1 blends in all of |x|: -0.5 is shaped as +0.5.
    { "Rect 1 shapes -0.5 as +0.5",     { { rect, 1.0f } },           -0.5f,  0.53f, 0.02f },
    // The shaper's argument is wrapped only once: at full drive a full-scale
    // peak (4 pi) lands at 2 pi and comes out at -8. Kept as the sound of
    // the top of the Drive range.
    { "Drive 1 folds full scale to -8", { { drive, 1.0f } },           1.0f, -8.0f,  8.0e-3f },
};
} // namespace

TEST (OverDriveTest, HeldLevelsComeOutShaped)
{
    for (const auto& c : levelCases)
    {
        Rig rig (overDriveType);
        rig.set (c.controls);
        const auto levels = HeldLevel::shapedLevel (rig, c.input);
        EXPECT_NEAR (levels[0], c.expected, c.tolerance) << c.what;
        EXPECT_NEAR (levels[1], c.expected, c.tolerance) << c.what;
    }
}

TEST (OverDriveTest, LowestDriveKeepsAFullScaleSineAtFullScale)
{
    Rig rig (overDriveType);
    const auto source = sine (100.0, 44100.0, 1.0f);
    rig.settle (source);
    const auto out = rig.run (44100, source);
    EXPECT_NEAR (peak (out[0]), 1.0f, 0.005f);
}

TEST (OverDriveTest, FullRectDoublesASinesFrequency)
{
    const double cyclesPerSample = 441.0 / 44100.0;
    for (const float rectKnob : { 0.0f, 1.0f })
    {
        Rig rig (overDriveType);
        rig.set (rect, rectKnob);
        const auto source = sine (441.0, 44100.0, 0.5f);
        rig.settle (source);
        const auto out = rig.run (44100, source);
        const double fundamental = fitSine (out[0], 0, 44100, cyclesPerSample).amplitude;
        const double octave = fitSine (out[0], 0, 44100, 2.0 * cyclesPerSample).amplitude;
        if (rectKnob > 0.0f)
        {
            EXPECT_LT (fundamental, 1.0e-4);
            EXPECT_GT (octave, 0.1);
        }
        else
        {
            EXPECT_GT (fundamental, 0.4);
            EXPECT_LT (octave, 1.0e-3);
        }
    }
}

TEST (OverDriveTest, SilentBlockPassesUntouchedAndClearsTheFilter)
{
    // The filter's memory after loud audio would colour the next sound.
    Rig used (overDriveType), fresh (overDriveType);
    used.set (hicut, 0.7f);
    fresh.set (hicut, 0.7f);
    used.settle (constant (1.0f));

    const Source tiny = [] (int channel, long long t) { return channel == 0 && t % 2 == 0 ? 1.0e-7f : -1.0e-7f; };
    const auto passed = used.run (used.block, tiny);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < used.block; ++i)
            EXPECT_EQ (passed[(size_t) channel][(size_t) i], tiny (channel, used.position - used.block + i));

    // The fresh one reaches the same cutoff in silence, then both play the same.
    fresh.settle (constant (0.0f));
    const auto expected = fresh.run (fresh.block, constant (0.3f));
    const auto actual = used.run (used.block, constant (0.3f));
    for (int i = 0; i < used.block; ++i)
        EXPECT_NEAR (actual[0][(size_t) i], expected[0][(size_t) i], 1.0e-6f) << "sample " << i;

    // Silence counts only on both sides at once: a quiet side beside a loud one is processed.
    for (const int quietSide : { 0, 1 })
    {
        const auto mixed = used.run (used.block, [&] (int channel, long long) { return channel == quietSide ? -1.0e-7f : 0.5f; });
        EXPECT_NE (mixed[(size_t) quietSide], std::vector<float> ((size_t) used.block, -1.0e-7f)) << "quiet side " << quietSide;
    }
}

TEST (OverDriveTest, ResetRestoresDefaults)
{
    expectResetRestoresDefaults (overDriveType);
}

TEST (OverDriveTest, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (overDriveType);
}

} // namespace OverDriveTestFile
