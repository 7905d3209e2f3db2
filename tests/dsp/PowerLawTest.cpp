#include "dsp/PowerLaw.h"

#include <gtest/gtest.h>
#include <cmath>

namespace PowerLawTestFile
{
// The Compressor's curve: levels from -100 dB to +100 dB and exponents from
// 0 down to -1 (ratios from 1 to a limiter), against the library's pow.
TEST (PowerLaw, WithinOneMillionthOfStdPowOverTheCompressorsRange)
{
    double worst = 0.0;
    for (double decibels = -100.0; decibels <= 100.0; decibels += 0.37)
        for (float y = 0.0f; y >= -1.0f; y -= 0.0625f)
        {
            const float x = (float) std::pow (10.0, decibels / 20.0);
            const Float4 lanes = powerOfPositive (Float4 { x, x * 1.01f, x * 0.99f, x * 1.5f }, y);
            const float inputs[] = { x, x * 1.01f, x * 0.99f, x * 1.5f };
            for (int lane = 0; lane < 4; ++lane)
            {
                const double exact = std::pow ((double) inputs[lane], (double) y);
                worst = std::max (worst, std::abs (lanes[lane] - exact) / exact);
            }
        }
    EXPECT_LT (worst, 1.0e-6);
}

TEST (PowerLaw, ExponentZeroGivesExactlyOne)
{
    const Float4 ones = powerOfPositive (Float4 { 1.0e-30f, 0.5f, 3.0f, 1.0e30f }, 0.0f);
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_EQ (ones[lane], 1.0f);
}
} // namespace PowerLawTestFile
