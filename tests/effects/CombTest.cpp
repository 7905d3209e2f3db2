#include "effects/ModulationTestRig.h"
#include "support/EffectSweep.h"

using namespace ModulationRig;

// Knob order: Rate, Mod, Delay, FB, D/W.
namespace
{
constexpr int rate = 48000;

// Lag of the strongest repetition in a stretch of signal.
int strongestPeriod (const std::vector<float>& signal, int start, int end, int minLag, int maxLag)
{
    int best = minLag;
    double bestSum = -1.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        for (int i = start; i + lag < end; ++i)
            sum += (double) signal[(size_t) i] * signal[(size_t) (i + lag)];
        if (sum > bestSum)
        {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
}
} // namespace

TEST (Comb, FullFeedbackRingsAtOneOverTheDelay)
{
    // Slowest LFO and least Mod: for the first quarter second the delay stays
    // within a sample of 10 % of 30 ms, i.e. 144 samples (333 Hz).
    struct Case
    {
        float fbKnob;
        double minRing, maxRing; // level 150..200 ms after the click, against its first 50 ms
    };
    for (const Case c : { Case { 0.0f, 0.0, 1.0e-6 }, Case { 1.0f, 0.2, 1.0 } })
    {
        SCOPED_TRACE (c.fbKnob);
        auto effect = makeSettled (comb, { 0.0f, 0.0f, 1.0f, c.fbKnob, 1.0f }, false);
        auto click = constant (rate / 4, 0.0f);
        click[0] = 1.0f;
        const auto out = run (*effect, both (click));

        const double ring = rms (out.left, 3 * rate / 20, rate / 5);
        EXPECT_GT (ring / rms (out.left, 0, rate / 20), c.minRing);
        EXPECT_LT (ring / rms (out.left, 0, rate / 20), c.maxRing);
        if (c.fbKnob == 1.0f)
        {
            EXPECT_NEAR (strongestPeriod (out.left, rate / 20, rate / 5, 50, 400), 144, 1);
        }
    }
}

TEST (Comb, FullFeedbackDoesNotBuildUpAnOffset)
{
    // 0.995 feedback around a plain loop would lift a steady 0.25 two hundred
    // times; the voice should carry it once, at its level of 1.2.
    auto effect = makeSettled (comb, { 0.5f, 1.0f, 0.5f, 1.0f, 1.0f }, true);
    const auto out = run (*effect, both (constant (2 * rate, 0.25f)));
    double sum = 0.0;
    for (int i = 3 * rate / 2; i < 2 * rate; ++i)
        sum += out.left[(size_t) i];
    EXPECT_NEAR (sum / (rate / 2), 0.25 * 1.2, 0.03);
    EXPECT_LT (peak (out.left, rate, 2 * rate), 0.5f);
}

TEST (Comb, FullFeedbackOnASweptDelayStaysBounded)
{
    // The swept read feeds energy into a loop at 0.995 faster than the loop
    // loses it; unguarded, this setting grows past a thousand times the input
    // within six seconds and runs to infinity later. The guard holds the loop
    // below +18 dBFS, and the swept read can overshoot that by a few dB.
    auto effect = makeSettled (comb, { 0.2f, 1.0f, 0.5f, 1.0f, 1.0f }, false, 44100.0);
    const auto out = run (*effect, { noise (6 * 44100, 15, 0.25f), noise (6 * 44100, 16, 0.25f) });
    EXPECT_LT (peak (out.left), 25.0f);
    EXPECT_LT (peak (out.right), 25.0f);
}

TEST (Comb, ResetRestoresDefaultsAndClearsTheDelay)
{
    expectResetRestoresDefaults (comb, { 0.3f, 0.5f, 0.5f, 0.5f, 0.5f }, false);
    expectSilentAfterReset (comb);
}

TEST (Comb, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (comb);
}
