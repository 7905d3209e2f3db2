#include "dsp/FastSqrt.h"

#include <gtest/gtest.h>

namespace FastSqrtTestFile
{
// The pan and dry/wet laws rely on these exact points: 0.75 at a centred control.
TEST (FastSqrt, ExactAtPowersOfFourAndThreeQuartersAtHalf)
{
    const struct { float in, out; } cases[] = {
        { 0.5f, 0.75f }, { 0.25f, 0.5f }, { 1.0f, 1.0f }, { 4.0f, 2.0f }, { 16.0f, 4.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fastSqrt (c.in), c.out) << "fastSqrt(" << c.in << ")";
}

TEST (FastSqrt, ZeroGivesATinyPositiveNumber)
{
    const float atZero = fastSqrt (0.0f);
    EXPECT_GT (atZero, 0.0f);
    EXPECT_LT (atZero, 1.0e-18f);
}

} // namespace FastSqrtTestFile
