#include "support/EffectSweep.h"
#include "effects/DynamicsRig.h"

namespace GateTestFile
{
using namespace DynamicsRig;

namespace
{
constexpr int gateType = 20;
enum Control { thresh, attack, release, gain, mix };

// The default threshold, -27 dB, as the gate computes it.
const float defaultThreshold = (float) std::pow (10.0, (66.0 * 0.5 - 60.0) * 0.05);

// A gate at its default settings that has been closed for a while.
Rig closedGate()
{
    Rig rig (gateType);
    rig.settle (constant (0.0f));
    return rig;
}
} // namespace

TEST (GateTest, SignalBelowTheThresholdNeverOpensIt)
{
    auto rig = closedGate();
    const auto out = rig.run (44100, sine (440.0, 44100.0, 0.04f));
    EXPECT_LT (peak (out[0]), 1.0e-12f);
    EXPECT_LT (peak (out[1]), 1.0e-12f);
}

TEST (GateTest, LevelExactlyAtTheThresholdOpensItAndJustBelowDoesNot)
{
    const struct { float level; bool opens; } cases[] = {
        { defaultThreshold, true },
        { std::nextafter (defaultThreshold, 0.0f), false },
    };
    for (const auto& c : cases)
    {
        auto rig = closedGate();
        const auto out = rig.run (4096, constant (c.level));
        if (c.opens)
            EXPECT_FLOAT_EQ (out[0].back(), c.level);
        else
            EXPECT_LT (peak (out[0]), 1.0e-12f);
    }
}

TEST (GateTest, OneLoudChannelOpensBoth)
{
    // The quiet side alone stays below the threshold.
    for (const int quietSide : { 0, 1 })
        for (const float otherLevel : { 0.5f, 0.01f })
        {
            auto rig = closedGate();
            const auto out = rig.run (8192, quietSide == 0 ? constant (0.01f, otherLevel) : constant (otherLevel, 0.01f));
            const float quietGain = out[(size_t) quietSide].back() / 0.01f;
            if (otherLevel > defaultThreshold)
                EXPECT_NEAR (quietGain, 1.0f, 1.0e-6f) << "quiet side " << quietSide;
            else
                EXPECT_LT (quietGain, 1.0e-12f) << "quiet side " << quietSide;
        }
}

TEST (GateTest, ShortestAttackOpensFullyAfterHalfAMillisecond)
{
    // 0.5 ms: the gain climbs by 1 / 22.05 per sample at 44.1 kHz and is fully
    // open from the 23rd sample; the time follows the host's rate.
    const struct { double rate; float rampSamples; size_t fullyOpenFrom; } cases[] = {
        { 44100.0, 22.05f, 22 },
        { 96000.0, 48.0f, 49 },
    };
    for (const auto& c : cases)
    {
        // Set before the host's rate arrives, as the editor's defaults are.
        Rig rig (gateType);
        rig.set (attack, 0.0f);
        rig.effect->prepareToPlay (c.rate, rig.block);
        rig.settle (constant (0.0f));
        const auto out = rig.run (128, constant (0.5f));
        EXPECT_NEAR (out[0][0] / 0.5f, 1.0f / c.rampSamples, 1.0e-5f) << c.rate;
        EXPECT_NEAR (out[0][10] / 0.5f, 11.0f / c.rampSamples, 1.0e-5f) << c.rate;
        EXPECT_LT (out[0][c.fullyOpenFrom - 2] / 0.5f, 1.0f) << c.rate;
        for (size_t i = c.fullyOpenFrom; i < out[0].size(); ++i)
            EXPECT_FLOAT_EQ (out[0][i], 0.5f) << c.rate << " Hz, sample " << i;
    }
}

TEST (GateTest, HoldsForTheReleaseTimeThenClosesLinearly)
{
    // Rel 0.5: 122.47 ms, 5401 samples of hold, then the same length of release.
    const double releaseSamples = 0.12247449 * 44100.0;
    auto rig = closedGate();
    rig.run (2048, constant (0.5f));
    const auto out = rig.run (16384, constant (0.01f));
    std::vector<float> gains;
    for (const float sample : out[0])
        gains.push_back (sample / 0.01f);

    size_t held = 0;
    while (held < gains.size() && gains[held] == 1.0f)
        ++held;
    EXPECT_NEAR ((double) held, std::round (releaseSamples), 1.0);

    // Straight line from 1 to 0 over the release.
    double worst = 0.0;
    for (size_t j = 0; j < (size_t) releaseSamples - 1; ++j)
        worst = std::max (worst, std::abs ((double) gains[held + j] - (1.0 - (double) (j + 1) / releaseSamples)));
    EXPECT_LT (worst, 1.0e-3);
    for (size_t i = held + (size_t) releaseSamples + 2; i < gains.size(); ++i)
        ASSERT_LT (gains[i], 1.0e-12f) << "sample " << i;
}

TEST (GateTest, ResetRestoresDefaults)
{
    expectResetRestoresDefaults (gateType);
}

TEST (GateTest, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (gateType);
}

} // namespace GateTestFile
