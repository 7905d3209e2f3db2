#include "effects/ModulationEffect.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>

namespace FeedbackLimitTestFile
{
// The feedback guard of the swept-delay loops: linear up to the knee, then
// bending towards twice it, and the vector form (both sides in lanes) gives
// the scalar form's bits in every lane, odd values included (an infinite
// value gives NaN in both, as it always has: the input never carries one).
TEST (FeedbackLimit, LanesMatchTheScalarFormAndStayBelowTwiceTheKnee)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float values[] = { 0.0f, -0.0f, 1.0e-30f, 0.5f, -3.9f, 4.0f, -4.0f, 4.0000005f, 5.0f, -17.0f,
                             1.0e6f, -1.0e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN() };
    for (size_t i = 0; i < std::size (values); i += 4)
    {
        Float4 lanes {};
        for (size_t lane = 0; lane < 4 && i + lane < std::size (values); ++lane)
            lanes[lane] = values[i + lane];
        const Float4 limited = ModulationLaws::limitFeedback (lanes);
        for (size_t lane = 0; lane < 4 && i + lane < std::size (values); ++lane)
        {
            const float x = values[i + lane];
            const float expected = ModulationLaws::limitFeedback (x);
            const float actual = limited[lane];
            EXPECT_EQ (std::memcmp (&expected, &actual, sizeof (float)), 0) << "at " << x;
            if (std::abs (x) <= 4.0f)
            {
                EXPECT_EQ (actual, x);
            }
            else if (std::isfinite (x))
            {
                EXPECT_LE (std::abs (actual), 8.0f) << "at " << x;
            }
        }
    }
}
} // namespace FeedbackLimitTestFile
