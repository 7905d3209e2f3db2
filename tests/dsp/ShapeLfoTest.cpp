/*
 * Tests ShapeLfo, which turns a phase into the current shape's table value and eases its output
 * towards that value on every call. Each test builds a fresh LFO, sets polarity, shape and
 * sometimes a seed, then feeds value() chosen phases. Most checks hold a phase until the smoother
 * settles, so the table value can be read directly. Sample and hold is checked against a
 * juce::Random given the same seed. values() is checked against a twin LFO that gets the same
 * phases one value() call at a time.
 */
#include "dsp/ShapeLfo.h"

#include <gtest/gtest.h>
#include <cmath>
#include <iterator>
#include <vector>

namespace ShapeLfoTestFile
{
namespace
{
// These are plain ints passed to setShape, from sine as 0 to sampleAndHold as 5, so any case value
// below 0 or above 5 is not one of these shapes.
enum Shape { sine, triangle, sawUp, sawDown, square, sampleAndHold };

// Holds one phase until the output smoother has converged on the table value.
float settledValue (ShapeLfo& lfo, float phase)
{
    float y = 0.0f;
    // Each call closes 5 % of the gap, so after 600 calls the gap left is 0.95^600, about 4e-14 of
    // the start, which is far below float resolution near 1.
    for (int i = 0; i < 600; ++i)
        y = lfo.value (phase);
    return y;
}
} // namespace

TEST (ShapeLfo, ShapesReadTheirTables)
{
    // Unipolar values are not the bipolar ones rescaled: unipolar sine reads 0 at phase 0 and
    // peaks at phase 0.5, where bipolar sine peaks at 0.25. The 2e-3 tolerance covers reading
    // between table entries.
    const struct { bool bipolar; int shape; float phase, expected; } cases[] = {
        { true, sine, 0.0f, 0.0f },       { true, sine, 0.25f, 1.0f },     { true, sine, 0.75f, -1.0f },
        { true, triangle, 0.25f, 1.0f },  { true, triangle, 0.5f, 0.0f },  { true, triangle, 0.75f, -1.0f },
        { true, sawUp, 0.0f, -1.0f },     { true, sawUp, 0.5f, 0.0f },
        { true, sawDown, 0.0f, 1.0f },    { true, sawDown, 0.5f, 0.0f },
        { true, square, 0.25f, 1.0f },    { true, square, 0.75f, -1.0f },
        { false, sine, 0.0f, 0.0f },      { false, sine, 0.5f, 1.0f },
        { false, triangle, 0.0f, 0.0f },  { false, triangle, 0.5f, 1.0f },  { false, triangle, 0.25f, 0.1433f },
        { false, sawUp, 0.5f, 0.5f },     { false, sawDown, 0.25f, 0.75f },
        { false, square, 0.25f, 1.0f },   { false, square, 0.75f, 0.0f },
        // phase 1 reads mostly entry 256; stray phases clamp to the ends
        { true, square, 1.0f, 0.998f },   { true, sawUp, 1.0f, 0.001f },
        { true, square, 1.5f, 0.998f },   { true, sawUp, -0.5f, -1.0f },
    };
    for (const auto& c : cases)
    {
        // A new LFO for each case, so the smoother starts from its initial state and no case
        // inherits the value settled by the one before.
        ShapeLfo lfo;
        lfo.setBipolar (c.bipolar);
        lfo.setShape (c.shape);
        EXPECT_NEAR (settledValue (lfo, c.phase), c.expected, 2.0e-3f)
            << (c.bipolar ? "bipolar" : "unipolar") << " shape " << c.shape << " at phase " << c.phase;
    }
}

TEST (ShapeLfo, StartsUnipolar)
{
    ShapeLfo lfo;
    lfo.setShape (square);
    // With no setBipolar call, square at phase 0.75 settles on the unipolar low of 0, and only
    // after switching does it read -1.
    EXPECT_NEAR (settledValue (lfo, 0.75f), 0.0f, 1.0e-6f);
    lfo.setBipolar (true);
    EXPECT_NEAR (settledValue (lfo, 0.75f), -1.0f, 1.0e-6f);
}

TEST (ShapeLfo, OutputClosesFivePercentOfTheGapPerCall)
{
    ShapeLfo lfo;
    lfo.setShape (square); // 1 over the first half cycle
    for (int k = 1; k <= 100; ++k)
    {
        // Phases 0.004k stay below 0.4, inside the square's high half, so the target is always 1
        // and the output after k calls is 1 - 0.95^k: 0.05, then 0.0975.
        const float y = lfo.value (0.004f * (float) k);
        EXPECT_NEAR (y, 1.0f - std::pow (0.95f, (float) k), 1.0e-5f) << "call " << k;
    }
}

// The held value is recovered from the smoothed output by inverting
// y = (19 y' + w) / 20, and checked against the same generator.
TEST (ShapeLfo, SampleAndHoldDrawsOnlyWhenTheCycleRestarts)
{
    const float phases[] = { 0.1f, 0.4f, 0.7f, 0.2f, 0.5f, 0.5f, 0.9f, 0.95f };
    // A value is drawn on the first call and whenever the phase does not rise past the one before:
    // 0.2 after 0.7 and 0.5 after 0.5 both draw, but 0.9 after 0.5 does not.
    const bool drawsAt[] = { true, false, false, true, false, true, false, false }; // start, wrap, stalled phase

    for (bool bipolar : { false, true })
    {
        SCOPED_TRACE (bipolar ? "bipolar" : "unipolar");
        ShapeLfo lfo;
        lfo.setSeed (1234);
        lfo.setBipolar (bipolar);
        lfo.setShape (sampleAndHold);
        // Same seed as the LFO, so each reference draw should equal the LFO's next held value.
        juce::Random reference (1234);

        float previousY = 0.0f, expectedHeld = 0.0f;
        for (size_t k = 0; k < std::size (phases); ++k)
        {
            if (drawsAt[k])
            {
                const float r = reference.nextFloat();
                // Bipolar spreads the draw over -1 to 1: r = 0.25 holds -0.5.
                expectedHeld = bipolar ? 2.0f * r - 1.0f : r;
            }
            const float y = lfo.value (phases[k]);
            EXPECT_NEAR (20.0f * y - 19.0f * previousY, expectedHeld, 1.0e-5f) << "call " << k;
            previousY = y;
        }
    }
}

TEST (ShapeLfo, UnknownShapesFadeToExactZeroWithoutDenormals)
{
    const struct { int shape; bool bipolar; float startPhase; } cases[] = {
        { 6, false, 0.25f }, // from +1
        { -1, true, 0.75f }, // from -1
        { 100, true, 0.25f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shape);
        ShapeLfo lfo;
        lfo.setBipolar (c.bipolar);
        lfo.setShape (square);
        // The fade must start from full scale, so the test stops here unless square has settled at
        // magnitude 1.
        ASSERT_NEAR (std::abs (settledValue (lfo, c.startPhase)), 1.0f, 1.0e-6f);

        lfo.setShape (c.shape);
        float y = 1.0f;
        for (int k = 0; k < 600; ++k)
        {
            y = lfo.value ((float) k / 600.0f);
            // Each output is either exactly 0 or larger than 1e-8 in magnitude, so the decay never
            // leaves a tiny leftover tail on its way to zero.
            ASSERT_TRUE (y == 0.0f || std::abs (y) > 1.0e-8f) << "unflushed " << y << " at call " << k;
        }
        EXPECT_EQ (y, 0.0f);
    }
}

} // namespace ShapeLfoTestFile

namespace ShapeLfoRunsTestFile
{
// A run of values in one call gives what as many value() calls give, for
// every shape, either polarity, both smoothers, across wraps and with a
// stride, and leaves the LFO where they leave it.
TEST (ShapeLfo, ValuesInOneCallMatchValueByValue)
{
    // The range runs one past sampleAndHold, so an unknown shape is covered as well.
    for (int shape = 0; shape <= ShapeLfo::sampleAndHold + 1; ++shape)
        for (bool bipolar : { false, true })
            for (float timeScale : { 1.0f, 0.3f })
            {
                SCOPED_TRACE (testing::Message() << "shape " << shape << (bipolar ? " bipolar" : "") << " scale " << timeScale);
                ShapeLfo one, run;
                for (auto* lfo : { &one, &run })
                {
                    lfo->setShape (shape);
                    lfo->setBipolar (bipolar);
                    lfo->setSmoothingTimeScale (timeScale);
                    lfo->setSeed (7);
                    // Both LFOs get the same settings in the same order, so any difference can
                    // only come from values().
                    lfo->reset();
                }
                std::vector<float> phases;
                for (int i = 0; i < 600; ++i)
                    phases.push_back (std::fmod (0.013f * (float) i + 0.9f, 1.0f));
                phases[17] = 1.0f; // the last entry is read, not past it

                constexpr int stride = 5;
                // The second start continues on both LFOs from where the first left them, so it
                // also checks that values() leaves the same state that value() calls leave.
                for (int start : { 0, 300 })
                {
                    const int count = 60;
                    std::vector<float> expected, actual ((size_t) count);
                    for (int k = 0; k < count; ++k)
                        expected.push_back (one.value (phases[(size_t) (start + k * stride)]));
                    run.values (phases.data() + start, count, stride, actual.data());
                    ASSERT_EQ (actual, expected) << "from " << start;
                }
            }
}
} // namespace ShapeLfoRunsTestFile
