#include "support/EffectSweep.h"
#include "effects/DynamicsRig.h"
#include "effects/HeldLevel.h"

#include <utility>

namespace LofiTestFile
{
using namespace DynamicsRig;

namespace
{
constexpr int lofiType = 16;
enum Control { rate, mod, lofi, hicut, mix, width };
} // namespace

// The wet path ends in a DC blocker, so a held input does not stay held; the
// level it is rounded to is read back from the blocker's decay.
TEST (LofiTest, FullCrushRoundsHeldInputsToFiveLevels)
{
    // The step is 0.9 on the doubled signal, so the levels are 0, +-0.45 and
    // +-0.9, with the thresholds half way at +-0.225 and +-0.675.
    const std::pair<float, float> cases[] = {
        { 1.0f, 0.9f },    { 0.7f, 0.9f },    { 0.65f, 0.45f },   { 0.25f, 0.45f },   { 0.2f, 0.0f },
        { -1.0f, -0.9f },  { -0.7f, -0.9f },  { -0.65f, -0.45f }, { -0.25f, -0.45f }, { -0.2f, 0.0f },
    };
    for (const auto& [input, expected] : cases)
    {
        Rig rig (lofiType);
        rig.set (lofi, 1.0f);
        if (expected == 0.0f)
        {
            rig.settle (constant (0.0f));
            const auto out = rig.run (4096, constant (input));
            EXPECT_LT (peak (out[0]), 1.0e-6f) << input;
            EXPECT_LT (peak (out[1]), 1.0e-6f) << input;
            continue;
        }
        const auto levels = HeldLevel::shapedLevel (rig, input);
        EXPECT_NEAR (levels[0], expected, 1.0e-5) << input;
        EXPECT_NEAR (levels[1], expected, 1.0e-5) << input;
    }
}

TEST (LofiTest, NoCrushStaysWithinHalfATenThousandthOfTheInput)
{
    for (const float input : { 0.123456f, -0.77777f, 0.00003f, 0.5f, -1.0f })
    {
        Rig rig (lofiType);
        rig.set (lofi, 0.0f);
        rig.set (mod, 0.0f);
        const auto levels = HeldLevel::shapedLevel (rig, input);
        EXPECT_NEAR (levels[0], input, 0.00005f + 1.0e-6f) << input;
        EXPECT_NEAR (levels[1], input, 0.00005f + 1.0e-6f) << input;
    }
}

TEST (LofiTest, ModSweepsTheCrushAndWidthOffsetsTheSides)
{
    // With Mod 1 the step swings from 0.0001 to 0.81 on the doubled signal,
    // so the error on the input's scale swings from nothing to about 0.2.
    // The error is read against the same effect with no crush, so the
    // hicut and the DC blocker, which both runs share, drop out.
    // The step changes once per block: the worst error of each block.
    constexpr size_t block = 64;
    auto blockErrors = [] (bool stereo)
    {
        const auto render = [stereo] (float modKnob)
        {
            Rig rig (lofiType, 44100.0, (int) block);
            rig.set (rate, 1.0f); // 10 Hz
            rig.set (mod, modKnob);
            rig.set (hicut, 0.0f);
            rig.set (width, stereo ? 1.0f : 0.0f);
            const auto slowSine = sine (3.0, 44100.0, 0.5f);
            rig.settle (slowSine, 600); // the Mod knob glides for 441 blocks
            return rig.run (44100, slowSine);
        };
        const auto out = render (1.0f), clean = render (0.0f);
        std::array<std::vector<float>, 2> errors;
        for (size_t start = 0; start + block <= out[0].size(); start += block)
            for (size_t channel = 0; channel < 2; ++channel)
            {
                float worst = 0.0f;
                for (size_t i = start; i < start + block; ++i)
                    worst = std::max (worst, std::abs (out[channel][i] - clean[channel][i]));
                errors[channel].push_back (worst);
            }
        return errors;
    };

    const auto mono = blockErrors (false);
    EXPECT_GT (*std::max_element (mono[0].begin(), mono[0].end()), 0.15f);
    EXPECT_LT (*std::min_element (mono[0].begin(), mono[0].end()), 0.01f);
    EXPECT_EQ (mono[0], mono[1]);

    // Half a cycle apart: where one side is crushed hardest the other is nearly clean.
    const auto stereo = blockErrors (true);
    const auto loudest = std::max_element (stereo[0].begin(), stereo[0].end()) - stereo[0].begin();
    EXPECT_GT (stereo[0][(size_t) loudest], 0.15f);
    EXPECT_LT (stereo[1][(size_t) loudest], 0.05f);
}

TEST (LofiTest, ResetRestoresDefaults)
{
    expectResetRestoresDefaults (lofiType);
}

TEST (LofiTest, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (lofiType);
}

} // namespace LofiTestFile
