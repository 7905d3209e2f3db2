/*
 * Tests the TremoloPan effect on a constant full-scale input. The Mod knob sets how low the level
 * dips, and button 1 puts the channels in opposite phase, so one peaks where the other bottoms
 * out. Reset and random-knob sweeps are checked through shared helpers. Each test builds a settled
 * effect with makeSettled and feeds it through run.
 */
#include "effects/ModulationTestRig.h"
#include "support/EffectSweep.h"

namespace TremoloPanTestFile
{
using namespace ModulationRig;

// Knob order: Rate, Mod, Sin/Squ, Gain, D/W.
namespace
{
// Used as a length in samples: every test runs 48000 samples of constant input.
constexpr int rate = 48000;
}

TEST (TremoloPan, ModSetsHowDeepTheLevelDips)
{
    struct Case
    {
        float modKnob;
        float floor; // 1.3 x (1 - depth)
    };
    // At Mod 0 the level still dips to 35 % of its 1.3 peak (depth 0.65); at Mod 1 it falls to
    // silence.
    for (const Case c : { Case { 0.0f, 0.35f * 1.3f }, Case { 1.0f, 0.0f } })
    {
        SCOPED_TRACE (c.modKnob);
        auto effect = makeSettled (tremoloPan, { 1.0f, c.modKnob, 0.0f, 0.0f, 1.0f }, false);
        const auto out = run (*effect, both (constant (rate, 1.0f)));
        // 12 Hz: a second holds twelve dips.
        EXPECT_NEAR (*std::min_element (out.left.begin(), out.left.end()), c.floor, 2.0e-3f);
        EXPECT_NEAR (*std::max_element (out.left.begin(), out.left.end()), 1.3f, 2.0e-3f);
    }
}

TEST (TremoloPan, WidthMakesLeftLoudestWhereRightIsQuietest)
{
    // With button 1 on and Mod at 1, the right channel sits at its floor of 0 where the left
    // peaks, and the left reaches 1.3 where the right is quietest.
    auto wide = makeSettled (tremoloPan, { 0.5f, 1.0f, 0.0f, 0.0f, 1.0f }, true);
    const auto out = run (*wide, both (constant (rate, 1.0f)));
    const auto loudestLeft = std::max_element (out.left.begin(), out.left.end()) - out.left.begin();
    const auto quietestRight = std::min_element (out.right.begin(), out.right.end()) - out.right.begin();
    EXPECT_NEAR (out.right[(size_t) loudestLeft], 0.0f, 1.0e-3f);
    EXPECT_NEAR (out.left[(size_t) quietestRight], 1.3f, 1.0e-3f);

    // The same knobs with button 1 off must give bit-identical channels.
    auto narrow = makeSettled (tremoloPan, { 0.5f, 1.0f, 0.0f, 0.0f, 1.0f }, false);
    const auto together = run (*narrow, both (constant (rate, 1.0f)));
    EXPECT_EQ (together.left, together.right);
}

TEST (TremoloPan, ResetRestoresDefaults)
{
    expectResetRestoresDefaults (tremoloPan, { 0.3f, 1.0f, 0.0f, 0.0f, 1.0f }, false);
}

TEST (TremoloPan, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (tremoloPan);
}

} // namespace TremoloPanTestFile
