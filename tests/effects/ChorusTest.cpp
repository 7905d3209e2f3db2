#include "effects/ModulationTestRig.h"
#include "support/EffectSweep.h"

namespace ChorusTestFile
{
using namespace ModulationRig;

namespace
{
// Knob order: Rate, Mod, FB, Gain, D/W.
constexpr int rate = 48000;
constexpr int sevenMs = 336; // samples at 48 kHz
} // namespace

TEST (Chorus, DryWetEndsAreDryOnlyAndVoiceOnly)
{
    const auto input = both (noise (rate / 2, 7));

    auto dry = makeSettled (chorus, { 0.5f, 1.0f, 0.5f, 0.0f, 0.0f }, true);
    const auto dryOut = run (*dry, input);
    // The first block still fades the voice out from its start-up level.
    for (size_t i = 512; i < input.left.size(); ++i)
    {
        ASSERT_NEAR (dryOut.left[i], input.left[i], 1.0e-6f) << i;
        ASSERT_NEAR (dryOut.right[i], input.right[i], 1.0e-6f) << i;
    }

    // Fully wet, nothing comes out before the voice arrives 7 ms later.
    auto wet = makeSettled (chorus, { 0.5f, 1.0f, 0.5f, 0.0f, 1.0f }, true);
    const auto wetOut = run (*wet, input);
    EXPECT_LT (peak (wetOut.left, 0, sevenMs - 1), 1.0e-6f);
    EXPECT_GT (peak (wetOut.left, sevenMs + 2, 2 * sevenMs), 0.1f);

    // And the voice alone is what the half-way mix adds to 0.75 x dry.
    auto half = makeSettled (chorus, { 0.5f, 1.0f, 0.5f, 0.0f, 0.5f }, true);
    const auto halfOut = run (*half, input);
    for (size_t i = 512; i < input.left.size(); ++i)
        ASSERT_NEAR (halfOut.left[i], 0.75f * input.left[i] + 0.75f * wetOut.left[i], 1.0e-4f) << i;
}

TEST (Chorus, ModZeroHoldsTheDelayAtSevenMilliseconds)
{
    // Fastest rate, so three seconds cover more than two LFO cycles.
    auto effect = makeSettled (chorus, { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f }, true);
    const auto out = run (*effect, both (impulseTrain (3 * rate, 4800)));
    // Onsets rather than peaks: the 8 kHz input low-pass peaks a sample late.
    for (const auto& channel : { out.left, out.right })
        for (int arrival : onsets (channel, 4800, 0.2f))
            ASSERT_EQ (arrival, sevenMs);
}

TEST (Chorus, WidthMovesTheTwoDelaysInOppositeDirections)
{
    constexpr int period = 2400;
    const auto clicks = both (impulseTrain (2 * rate, period));

    auto wide = makeSettled (chorus, { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f }, true);
    const auto wideOut = run (*wide, clicks);
    const auto left = arrivals (wideOut.left, period);
    const auto right = arrivals (wideOut.right, period);

    int opposite = 0;
    for (size_t k = 1; k < left.size(); ++k)
    {
        const int leftMove = left[k] - left[k - 1];
        const int rightMove = right[k] - right[k - 1];
        // Small moves are within the read's one-sample jitter.
        if (std::abs (leftMove) > 2 && std::abs (rightMove) > 2)
        {
            EXPECT_LT (leftMove * rightMove, 0) << "click " << k;
            ++opposite;
        }
    }
    EXPECT_GT (opposite, 20);
    // Full Mod sweeps the whole 7 ms to 22 ms range.
    EXPECT_LE (*std::min_element (left.begin(), left.end()), sevenMs + 10);
    EXPECT_GE (*std::max_element (left.begin(), left.end()), 3 * sevenMs - 10);

    auto narrow = makeSettled (chorus, { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f }, false);
    const auto narrowOut = run (*narrow, clicks);
    EXPECT_EQ (arrivals (narrowOut.left, period), arrivals (narrowOut.right, period));
}

TEST (Chorus, OddBlockSizesLeaveTheDelayUndisturbed)
{
    const Stereo input { noise (rate, 8), noise (rate, 9) };
    const Knobs knobs { 1.0f, 1.0f, 1.0f, 0.3f, 0.5f };
    auto steady = makeSettled (chorus, knobs, true);
    auto ragged = makeSettled (chorus, knobs, true);
    // Same first block for both, so the start-up fade of the voice is identical.
    run (*steady, both (constant (512, 0.0f)));
    run (*ragged, both (constant (512, 0.0f)));

    const auto expected = run (*steady, input, { 512 });
    const auto actual = run (*ragged, input, { 1, 3, 5, 7, 13, 61, 250 });
    for (size_t i = 0; i < input.left.size(); ++i)
    {
        ASSERT_NEAR (actual.left[i], expected.left[i], 1.0e-6f) << i;
        ASSERT_NEAR (actual.right[i], expected.right[i], 1.0e-6f) << i;
    }
}

TEST (Chorus, ResetRestoresDefaultsAndClearsTheDelay)
{
    expectResetRestoresDefaults (chorus, { 0.3f, 0.5f, 0.0f, 0.0f, 0.5f }, true);
    expectSilentAfterReset (chorus);
}

TEST (Chorus, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (chorus);
}

} // namespace ChorusTestFile
