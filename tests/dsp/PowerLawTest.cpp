#include "dsp/PowerLaw.h"
#include "dsp/WideLanes.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <juce_core/juce_core.h>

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
#if ZUTRIAX_HAS_AVX2_FORM
namespace
{
ZUTRIAX_AVX2_FUNCTION void raiseEightInPlace (float* values, float y) noexcept
{
    Float8 lanes;
    std::memcpy (&lanes, values, sizeof (lanes));
    raiseToPowerInPlace (lanes, y);
    std::memcpy (values, &lanes, sizeof (lanes));
}
} // namespace

// Where the CPU has AVX2, the curve runs eight lanes at a time: it must give
// the four-lane bits exactly, including at the clamps and for odd inputs.
TEST (PowerLaw, EightLaneFormGivesTheFourLaneBits)
{
    if (! cpuHasAvx2())
        GTEST_SKIP() << "no AVX2 on this CPU";
    juce::Random random (19);
    int mismatches = 0;
    for (int round = 0; round < 20000; ++round)
    {
        const float y = round % 7 == 0 ? 0.0f : -random.nextFloat();
        float values[8];
        for (auto& v : values)
            v = (float) std::pow (10.0, (random.nextDouble() - 0.5) * (round % 5 == 0 ? 80.0 : 10.0));
        if (round == 0)
        {
            values[1] = std::numeric_limits<float>::infinity();
            values[2] = std::numeric_limits<float>::max();
            values[3] = std::numeric_limits<float>::min();
        }
        float expected[8];
        for (int half = 0; half < 2; ++half)
        {
            const Float4 four = powerOfPositive (loadFloat4 (values + 4 * half), y);
            storeFloat4 (expected + 4 * half, four);
        }
        raiseEightInPlace (values, y);
        mismatches += std::memcmp (values, expected, sizeof (values)) != 0;
    }
    EXPECT_EQ (mismatches, 0);
}
#endif
} // namespace PowerLawTestFile
