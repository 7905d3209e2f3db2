/*
 * Tests InputSanitiser::sanitise, which changes samples in place through an array of channel
 * pointers and returns whether it changed any of them. Well-formed samples pass through untouched,
 * including subnormals, negative zero and ±ceiling. NaN and infinities become 0, and finite values
 * beyond the ceiling are held at ±ceiling.
 */
#include "dsp/InputSanitiser.h"

#include <gtest/gtest.h>
#include <cstring>
#include <limits>
#include <vector>

namespace InputSanitiserTestFile
{
namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
} // namespace

TEST (InputSanitiser, LeavesEveryWellFormedSampleAsItIs)
{
    // Loud, quiet, subnormal, negative zero and the ceiling itself.
    std::vector<float> left { 0.5f, -1.0f, 1000.0f, 1.0e-40f, -0.0f, InputSanitiser::ceiling, -InputSanitiser::ceiling };
    // The right channel holds the same values in reverse, so every value is checked at two
    // positions.
    std::vector<float> right (left.rbegin(), left.rend());
    const auto leftBefore = left, rightBefore = right;
    float* channels[] = { left.data(), right.data() };

    EXPECT_FALSE (InputSanitiser::sanitise (channels, 2, (int) left.size()));
    // memcmp compares bits, so it also catches -0.0 turning into 0.0, which a float equality check
    // would let through.
    EXPECT_EQ (0, std::memcmp (left.data(), leftBefore.data(), left.size() * sizeof (float)));
    EXPECT_EQ (0, std::memcmp (right.data(), rightBefore.data(), right.size() * sizeof (float)));
}

TEST (InputSanitiser, SilencesNonFiniteSamplesAndHoldsHugeOnesAtTheCeiling)
{
    constexpr float c = InputSanitiser::ceiling;
    struct Case
    {
        float in, out;
    };
    // -notANumber is a NaN with its sign bit set, and it must be silenced the same way as a plain
    // NaN.
    for (const Case k : { Case { notANumber, 0.0f }, Case { -notANumber, 0.0f }, Case { infinity, 0.0f }, Case { -infinity, 0.0f },
                          Case { 1.0e30f, c }, Case { -1.0e30f, -c }, Case { std::numeric_limits<float>::max(), c } })
    {
        SCOPED_TRACE (k.in);
        // The bad sample sits among good ones in one channel; the other channel is clean.
        std::vector<float> left { 0.25f, k.in, -0.5f }, right { 0.1f, 0.2f, 0.3f };
        float* channels[] = { left.data(), right.data() };
        // A single bad sample is enough for sanitise to report a change.
        EXPECT_TRUE (InputSanitiser::sanitise (channels, 2, 3));
        EXPECT_EQ (left, (std::vector<float> { 0.25f, k.out, -0.5f }));
        EXPECT_EQ (right, (std::vector<float> { 0.1f, 0.2f, 0.3f }));
    }
}

} // namespace InputSanitiserTestFile
