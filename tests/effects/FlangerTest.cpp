#include "effects/ModulationTestRig.h"
#include "support/EffectSweep.h"

namespace FlangerTestFile
{
using namespace ModulationRig;

// Knob order: Rate, Mod, FB, Gain, D/W.

TEST (Flanger, FullFeedbackRingsLongButDiesAway)
{
    constexpr int rate = 48000;
    struct Case
    {
        float fbKnob;
        double minRing, maxRing; // level 50..150 ms after the input stops, against the level during it
    };
    for (const Case c : { Case { 0.0f, 0.0, 0.01 }, Case { 1.0f, 0.1, 1.0 } })
    {
        SCOPED_TRACE (c.fbKnob);
        auto effect = makeSettled (flanger, { 0.5f, 0.5f, c.fbKnob, 0.0f, 1.0f }, false);
        auto input = noise (rate / 2, 10);
        input.resize ((size_t) (4 * rate), 0.0f);
        const auto out = run (*effect, both (input));

        const double during = rms (out.left, rate / 4, rate / 2);
        const double ring = rms (out.left, rate / 2 + rate / 20, rate / 2 + 3 * rate / 20);
        EXPECT_GT (ring / during, c.minRing);
        EXPECT_LT (ring / during, c.maxRing);
        // 0.97 feedback holds the resonance below 1 / (1 - 0.97) of the input.
        EXPECT_LT (peak (out.left), 0.5f * 1.2f * 33.0f);
        EXPECT_LT (rms (out.left, 3 * rate, 4 * rate), 1.0e-3 * during);
    }
}

TEST (Flanger, DelayNeverFallsBelowTwoMillisecondsPlusOneSample)
{
    for (const int rate : { 48000, 96000 })
    {
        SCOPED_TRACE (rate);
        const int shortest = rate / 500 + 1;
        // Full Mod sweeps the shortest range; a rate unrelated to the click
        // spacing lands clicks all over the LFO cycle.
        auto effect = makeSettled (flanger, { 0.8f, 1.0f, 0.0f, 0.0f, 1.0f }, true, rate);
        const int period = rate / 80;
        const auto out = run (*effect, both (impulseTrain (3 * rate, period)));
        for (const auto& channel : { out.left, out.right })
        {
            const auto times = arrivals (channel, period);
            EXPECT_GE (*std::min_element (times.begin(), times.end()), shortest);
            EXPECT_LE (*std::min_element (times.begin(), times.end()), shortest + 3);
            EXPECT_GE (*std::max_element (times.begin(), times.end()), 9 * rate / 1000 - 3);
        }
    }
}

TEST (Flanger, ResetRestoresDefaultsAndClearsTheDelay)
{
    expectResetRestoresDefaults (flanger, { 0.3f, 0.5f, 0.5f, 0.0f, 0.5f }, false);
    expectSilentAfterReset (flanger);
}

TEST (Flanger, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (flanger);
}

} // namespace FlangerTestFile
