#include "dsp/SineOfPhase.h"

#include <gtest/gtest.h>
#include <cmath>

namespace SineOfPhaseTestFile
{
// Against the double-precision sine over the LFOs' range (0 to 1) and well
// beyond it both ways, including the folds at the quarters.
TEST (SineOfPhase, WithinFourTenMillionthsOfTheTrueSine)
{
    double worst = 0.0;
    for (double start : { 0.0, -3.0, 17.0, 1000.0 })
        for (int i = 0; i <= 400000; i += 4)
        {
            Float4 phases;
            for (int lane = 0; lane < 4; ++lane)
                phases[lane] = (float) (start + (i + lane) / 200000.0);
            const Float4 sines = sineOfPhase (phases);
            for (int lane = 0; lane < 4; ++lane)
                worst = std::max (worst, std::abs (sines[lane] - std::sin (6.283185307179586 * (double) phases[lane])));
        }
    EXPECT_LT (worst, 4.0e-7);

    const Float4 quarters = sineOfPhase (Float4 { 0.0f, 0.25f, 0.5f, 0.75f });
    EXPECT_EQ (quarters[0], 0.0f);
    EXPECT_NEAR (quarters[1], 1.0f, 2.0e-7f);
    EXPECT_NEAR (quarters[2], 0.0f, 2.0e-7f);
    EXPECT_NEAR (quarters[3], -1.0f, 2.0e-7f);
}
} // namespace SineOfPhaseTestFile
