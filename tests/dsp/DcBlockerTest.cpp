/*
 * Tests the DC blocker by feeding it one second of a 1 kHz sine with a constant offset. The last
 * 4410 samples must average to zero and keep the sine's 0.5 amplitude, and reset() must forget
 * earlier input.
 */
#include "dsp/DcBlocker.h"
#include "dsp/SineFit.h"

#include <gtest/gtest.h>
#include <numeric>

namespace DcBlockerTestFile
{
TEST (DcBlocker, DrainsAnOffsetAndPassesA1kHzSine)
{
    constexpr double cyclesPerSample = 1000.0 / 44100.0;
    for (float offset : { 0.5f, -1.0f })
    {
        SCOPED_TRACE (offset);
        DcBlocker blocker;
        auto signal = makeSine (44100, cyclesPerSample, 0.5f);
        for (auto& x : signal)
            x = blocker.process (x + offset);

        // 4410 samples is 100 periods of 44.1 samples, so the sine averages out and the mean
        // measures only the offset that is left.
        const int window = 4410; // whole periods of 1 kHz
        const auto tail = signal.end() - window;
        EXPECT_NEAR (std::accumulate (tail, signal.end(), 0.0) / window, 0.0, 1.0e-4);
        EXPECT_NEAR (fitSine (signal, 44100 - window, window, cyclesPerSample).amplitude, 0.5, 0.005);
    }
}

TEST (DcBlocker, ResetForgetsThePreviousSignal)
{
    DcBlocker blocker;
    for (int i = 0; i < 10; ++i)
        blocker.process (0.5f);
    blocker.reset();
    // After reset, a zero input must give exactly zero, with no trace of the earlier 0.5 input.
    EXPECT_EQ (blocker.process (0.0f), 0.0f);
}

} // namespace DcBlockerTestFile
