#include "dsp/RoundHalfAway.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace RoundHalfAwayTestFile
{
bool sameBits (float a, float b)
{
    std::uint32_t x, y;
    std::memcpy (&x, &a, sizeof x);
    std::memcpy (&y, &b, sizeof y);
    return x == y;
}

// The inline form must give std::round's bits everywhere, signed zeros
// included, so swapping one for the other cannot change a render.
TEST (RoundHalfAway, GivesStdRoundsBitsForEveryKindOfFloat)
{
    const float cases[] = {
        0.0f, -0.0f, 0.3f, -0.3f, 0.5f, -0.5f, 0.49999997f, -0.49999997f, 1.5f, -2.5f, 2.4999998f,
        8388607.5f, -8388607.5f, 8388608.0f, 16777217.0f, 1.0e30f, -1.0e30f, 1.0e-40f, -1.0e-40f,
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    };
    for (float x : cases)
        EXPECT_TRUE (sameBits (roundHalfAway (x), std::round (x))) << x;
    EXPECT_TRUE (std::isnan (roundHalfAway (std::numeric_limits<float>::quiet_NaN())));

    // Every float bit pattern in steps that visit each exponent many times.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4099)
    {
        const auto pattern = (std::uint32_t) bits;
        float x;
        std::memcpy (&x, &pattern, sizeof x);
        if (std::isnan (x))
            continue;
        ASSERT_TRUE (sameBits (roundHalfAway (x), std::round (x))) << x << " (bits " << pattern << ")";
    }
}

// The four-lane form gives the scalar form's bits in every lane, whatever
// its neighbours hold (NaN and infinities included).
TEST (RoundHalfAway, FourLaneFormMatchesTheScalarOneLaneByLane)
{
    std::uint32_t lanesBits[4] {};
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4099)
    {
        for (int lane = 0; lane < 4; ++lane)
            lanesBits[lane] = (std::uint32_t) (bits * (std::uint64_t) (2 * lane + 1));
        Float4 x;
        std::memcpy (&x, lanesBits, sizeof x);
        const Float4 rounded = roundHalfAway (x);
        for (int lane = 0; lane < 4; ++lane)
        {
            const float expected = roundHalfAway (x[lane]);
            if (std::isnan (expected))
                ASSERT_TRUE (std::isnan (rounded[lane])) << x[lane];
            else
                ASSERT_TRUE (sameBits (rounded[lane], expected)) << x[lane] << " (bits " << lanesBits[lane] << ")";
        }
    }
}
} // namespace RoundHalfAwayTestFile
