#include "dsp/FastSqrt.h"
#include "effects/ModulationTestRig.h"
#include "support/EffectSweep.h"

namespace RandomPanTestFile
{
using namespace ModulationRig;

// Knob order: Rate, Range, Smooth, Gain, D/W.
namespace
{
constexpr int rate = 48000;
constexpr int block = 512;

struct PanReading
{
    float position;
    float mismatch; // how far the left gain is from the equal-power partner of the right one
};

// The pan law is fastSqrt(1 - p) left, fastSqrt(p) right; p is recovered
// from the right gain, and the left gain must then agree with it.
PanReading readPan (float leftGain, float rightGain)
{
    float low = 0.0f, high = 1.0f;
    for (int step = 0; step < 40; ++step)
    {
        const float middle = 0.5f * (low + high);
        (fastSqrt (middle) < rightGain ? low : high) = middle;
    }
    const float position = 0.5f * (low + high);
    return { position, std::abs (fastSqrt (1.0f - position) - leftGain) };
}

// Pan readings at the end of each block for a steady input of 1, with the
// wet copy scaled by wetGain and the given dry gain added.
std::vector<PanReading> panPerBlock (const Stereo& out, float dryGain = 0.0f, float wetGain = 1.0f, int skipSamples = block)
{
    std::vector<PanReading> readings;
    for (size_t end = (size_t) (skipSamples + block - 1); end < out.left.size(); end += block)
        readings.push_back (readPan ((out.left[end] - dryGain) / wetGain, (out.right[end] - dryGain) / wetGain));
    return readings;
}

int countMoves (const std::vector<PanReading>& readings)
{
    int moves = 0;
    for (size_t i = 1; i < readings.size(); ++i)
        moves += std::abs (readings[i].position - readings[i - 1].position) > 1.0e-5f ? 1 : 0;
    return moves;
}

std::pair<float, float> positionSpan (const std::vector<PanReading>& readings)
{
    const auto [lowest, highest] = std::minmax_element (readings.begin(), readings.end(),
                                                        [] (auto& a, auto& b) { return a.position < b.position; });
    return { lowest->position, highest->position };
}
} // namespace

TEST (RandomPan, RangeSetsTheSpreadOfPositions)
{
    struct Case
    {
        float rangeKnob;
        float lowestAllowed, highestAllowed; // every position inside
        float lowestReached, highestReached; // and the extremes reached
    };
    for (const Case c : { Case { 0.0f, 0.45f, 0.55f, 0.47f, 0.53f }, Case { 1.0f, 0.0f, 1.0f, 0.1f, 0.9f } })
    {
        SCOPED_TRACE (c.rangeKnob);
        auto effect = makeSettled (randomPan, { 1.0f, c.rangeKnob, 0.0f, 0.0f, 1.0f }, false);
        // The first 50 ms still hold the start-up centre.
        const auto readings = panPerBlock (run (*effect, both (constant (10 * rate, 1.0f)))) ;
        const std::vector<PanReading> drawn (readings.begin() + 10, readings.end());
        const auto [lowest, highest] = positionSpan (drawn);
        EXPECT_GE (lowest, c.lowestAllowed);
        EXPECT_LE (highest, c.highestAllowed);
        EXPECT_LT (lowest, c.lowestReached);
        EXPECT_GT (highest, c.highestReached);
    }
}

TEST (RandomPan, DryWetEndsAreDryOnlyAndPannedCopyOnly)
{
    const auto input = noise (rate, 12);
    auto dry = makeSettled (randomPan, { 1.0f, 1.0f, 0.0f, 0.0f, 0.0f }, false);
    const auto dryOut = run (*dry, both (input));
    // The first block still fades the copy out from its start-up level.
    for (size_t i = block; i < input.size(); ++i)
        ASSERT_NEAR (dryOut.left[i], input[i], 1.0e-6f) << i;

    auto wet = makeSettled (randomPan, { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f }, false);
    const auto readings = panPerBlock (run (*wet, both (constant (2 * rate, 1.0f))));
    for (size_t i = 10; i < readings.size(); ++i)
        ASSERT_LT (readings[i].mismatch, 1.0e-4f) << "block " << i;
}

TEST (RandomPan, TwoInstancesDrawDifferentSequences)
{
    auto first = makeSettled (randomPan, { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f }, false);
    auto second = makeSettled (randomPan, { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f }, false);
    const auto input = both (constant (2 * rate, 1.0f));
    const auto a = panPerBlock (run (*first, input));
    const auto b = panPerBlock (run (*second, input));
    int differing = 0;
    for (size_t i = 10; i < a.size(); ++i)
        differing += std::abs (a[i].position - b[i].position) > 0.01f ? 1 : 0;
    EXPECT_GT (differing, (int) a.size() / 2);
    EXPECT_GT (countMoves (a), 30);
}

TEST (RandomPan, SmoothGlidesBetweenPositions)
{
    struct Case
    {
        float smoothKnob;
        bool jumps;
    };
    for (const Case c : { Case { 0.0f, true }, Case { 1.0f, false } })
    {
        SCOPED_TRACE (c.smoothKnob);
        // About four moves a second, so ten seconds give plenty of far-apart positions.
        auto effect = makeSettled (randomPan, { 0.7f, 1.0f, c.smoothKnob, 0.0f, 1.0f }, false);
        const auto out = run (*effect, both (constant (10 * rate, 1.0f)));
        float largestStep = 0.0f;
        for (size_t i = 1; i < out.left.size(); ++i)
            largestStep = std::max (largestStep, std::abs (out.left[i] - out.left[i - 1]));
        if (c.jumps)
            EXPECT_GT (largestStep, 0.1f);
        else
            EXPECT_LT (largestStep, 1.0e-3f);
        // Gliding or not, the positions are still reached.
        EXPECT_GT (peak (out.left) - *std::min_element (out.left.begin(), out.left.end()), 0.3f);
    }
}

TEST (RandomPan, RateMeansTheSameAfterASampleRateChange)
{
    // Made at 44.1 kHz, played at 96 kHz: still 20 moves a second.
    auto effect = makeSettled (randomPan, { 1.0f, 1.0f, 0.0f, 0.0f, 1.0f }, false, 96000.0);
    const auto readings = panPerBlock (run (*effect, both (constant (5 * 96000, 1.0f))));
    EXPECT_NEAR (countMoves (readings), 100, 2);
}

TEST (RandomPan, ResetRestoresDefaults)
{
    auto effect = makeSettled (randomPan, { 0.9f, 0.1f, 0.9f, 0.9f, 0.1f }, false);
    run (*effect, { noise (rate, 13), noise (rate, 14) });
    effect->reset();
    effect->prepareToPlay (44100.0, block);

    // D/W 0.5 (0.75 each way), +6 dB on the copy, Range 0.5 and 1.41 moves a second.
    const float dryGain = 0.75f;
    const float wetGain = 0.75f * std::pow (10.0f, 6.0f / 20.0f);
    const auto readings = panPerBlock (run (*effect, both (constant (10 * 44100, 1.0f))), dryGain, wetGain);
    for (const auto& reading : readings)
        ASSERT_LT (reading.mismatch, 1.0e-3f);
    const auto [lowest, highest] = positionSpan (readings);
    EXPECT_GE (lowest, 0.5f - 0.55f / 2.0f - 1.0e-3f);
    EXPECT_LE (highest, 0.5f + 0.55f / 2.0f + 1.0e-3f);
    EXPECT_NEAR (countMoves (readings), 14, 1);
}

TEST (RandomPan, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (randomPan);
}

} // namespace RandomPanTestFile
