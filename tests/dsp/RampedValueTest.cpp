/*
 * Tests the linear ramp. After setValue, it reaches the target in equal steps over the set step
 * count, and zero steps jumps there at once. isSmoothing stays true until the last step, and
 * reset(sampleRate, seconds) turns the ramp time into a whole step count by truncation.
 */
#include "dsp/RampedValue.h"

#include <gtest/gtest.h>

namespace RampedValueTestFile
{
TEST (RampedValue, ZeroStepsJumpsToTheNewTargetAtOnce)
{
    RampedValue value (0.2f);
    value.setSteps (0);
    value.setValue (0.9f);
    EXPECT_FLOAT_EQ (value.getNextValue(), 0.9f);
    EXPECT_FALSE (value.isSmoothing());
}

TEST (RampedValue, ReachesTheTargetAfterExactlyNEqualSteps)
{
    for (int steps : { 1, 3, 64 })
    {
        SCOPED_TRACE (steps);
        RampedValue value (0.0f);
        value.setSteps (steps);
        value.setValue (2.0f);

        for (int k = 1; k <= steps; ++k)
        {
            EXPECT_TRUE (value.isSmoothing());
            // Step k is k/steps of the way to the target. With 3 steps toward 2 the values are
            // 0.667, 1.333 and 2.
            EXPECT_NEAR (value.getNextValue(), 2.0f * (float) k / (float) steps, 1.0e-5f);
        }
        EXPECT_FALSE (value.isSmoothing());
        // Once landed, the value is the target exactly, not a near miss from summing steps.
        EXPECT_EQ (value.getNextValue(), 2.0f);
    }
}

TEST (RampedValue, RampSecondsAreTruncatedToWholeSteps)
{
    RampedValue value (0.0f);
    value.reset (1000.0, 0.0049); // 4.9 steps -> 4
    value.setValue (1.0f);
    // Steps 1 to 3 stay below the target, and the fourth step lands on it exactly.
    for (int k = 1; k < 4; ++k)
        EXPECT_LT (value.getNextValue(), 1.0f);
    EXPECT_EQ (value.getNextValue(), 1.0f);
}

} // namespace RampedValueTestFile
