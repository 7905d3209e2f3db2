#include "support/EffectSweep.h"
#include "effects/DynamicsRig.h"

#include <set>

namespace LofiTestFile
{
using namespace DynamicsRig;

namespace
{
constexpr int lofiType = 16;
enum Control { rate, mod, lofi, hicut, mix, width };
} // namespace

TEST (LofiTest, FullCrushQuantisesAFullScaleSineToFiveLevels)
{
    Rig rig (lofiType);
    rig.set (lofi, 1.0f);
    // Slow enough that the hicut settles on every level between the steps.
    const auto source = sine (5.0, 44100.0, 1.0f);
    rig.settle (source);
    const auto out = rig.run (44100, source);

    const float levels[] = { -0.9f, -0.45f, 0.0f, 0.45f, 0.9f };
    std::set<float> visited;
    int onALevel = 0;
    for (const float sample : out[0])
        for (const float level : levels)
            if (std::abs (sample - level) < 1.0e-4f)
            {
                visited.insert (level);
                ++onALevel;
            }
    EXPECT_EQ (visited.size(), 5u);
    EXPECT_GT (onALevel, (int) (0.99 * (double) out[0].size()));
}

TEST (LofiTest, NoCrushStaysWithinHalfATenThousandthOfTheInput)
{
    for (const float input : { 0.123456f, -0.77777f, 0.00003f, 0.5f, -1.0f })
    {
        Rig rig (lofiType);
        rig.set (lofi, 0.0f);
        rig.set (mod, 0.0f);
        rig.settle (constant (input));
        const auto out = rig.run (rig.block, constant (input));
        EXPECT_NEAR (out[0].back(), input, 0.00005f + 1.0e-7f) << input;
    }
}

TEST (LofiTest, ModSweepsTheCrushAndWidthOffsetsTheSides)
{
    // With Mod 1 the step swings from 0.0001 to 0.81 on the doubled signal,
    // so the error on the input's scale swings from nothing to about 0.2.
    auto blockErrors = [] (bool stereo)
    {
        Rig rig (lofiType);
        rig.set (rate, 1.0f); // 10 Hz
        rig.set (mod, 1.0f);
        rig.set (hicut, 0.0f);
        rig.set (width, stereo ? 1.0f : 0.0f);
        const auto slowSine = sine (3.0, 44100.0, 0.5f);
        rig.settle (slowSine, 600); // the Mod knob glides for 441 blocks
        const auto out = rig.run (44100, slowSine);
        std::array<std::vector<float>, 2> errors;
        for (size_t start = 0; start + (size_t) rig.block <= out[0].size(); start += (size_t) rig.block)
            for (int channel = 0; channel < 2; ++channel)
            {
                float worst = 0.0f;
                for (size_t i = start; i < start + (size_t) rig.block; ++i)
                    worst = std::max (worst, std::abs (out[(size_t) channel][i] - slowSine (channel, rig.position - 44100 + (long long) i)));
                errors[(size_t) channel].push_back (worst);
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
