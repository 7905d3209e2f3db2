/*
 * Tests the fractional delay line by reading before writing each sample, as runDelay does, and
 * checking the output against shifted copies of seeded noise, against the analytic first-order
 * allpass phase delay, or against a second line driven another way. Whole-sample delays must
 * return the input exactly shifted. Fractional delays must keep unit gain and land between the
 * neighbouring samples. Out-of-range and NaN delays must behave like the nearest clamped delay,
 * and unallocated or tiny lines must stay finite. Fixed-delay runs must match per-sample calls bit
 * for bit, and clear() or a same-size allocate must leave no stale sample behind.
 */
#include "dsp/AllpassFracDelay.h"
#include "dsp/SineFit.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <cmath>
#include <complex>
#include <limits>

namespace AllpassFracDelayTestFile
{
namespace
{
// Read first, then write, as every effect does per sample.
std::vector<float> runDelay (AllpassFracDelay& line, const std::vector<float>& in, float delaySamples)
{
    std::vector<float> out (in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        // The read comes before the write, so a delay of d returns the input from d samples
        // earlier. With d = 1, out[1] is in[0], which is what the expected value in the first test
        // assumes.
        out[i] = line.readFractional (delaySamples);
        line.write (in[i]);
    }
    return out;
}

std::vector<float> makeNoise (int numSamples, juce::int64 seed)
{
    // The generator is seeded, so every run of a test sees the same noise, scaled into -1 to 1.
    juce::Random random (seed);
    std::vector<float> s ((size_t) numSamples);
    for (auto& x : s)
        x = random.nextFloat() * 2.0f - 1.0f;
    return s;
}
} // namespace

TEST (AllpassFracDelay, WholeSampleDelayReproducesTheInputShifted)
{
    AllpassFracDelay line;
    line.allocate (0.05f, 44100.0f);
    // A ring of 0.05 s at 44100 Hz holds 0.05 × 44100 = 2205 samples.
    ASSERT_EQ (line.getLength(), 2205);

    // Three ring lengths of input make the write position wrap the ring at least twice during each
    // delay.
    const auto in = makeNoise (3 * line.getLength(), 11);
    // getLength() - 1 = 2204 is the longest whole delay a 2205-sample ring can give.
    for (int delay : { 1, 2, 37, 441, line.getLength() - 1 })
    {
        SCOPED_TRACE (delay);
        // Each delay starts from an empty line, so the first delay samples of output must be zero.
        line.clear();
        const auto out = runDelay (line, in, (float) delay);
        for (size_t t = 0; t < out.size(); ++t)
        {
            const float expected = t >= (size_t) delay ? in[t - (size_t) delay] : 0.0f;
            ASSERT_NEAR (out[t], expected, 1.0e-4f) << "sample " << t;
        }
    }
}

// The allpass keeps the level and puts the delay between the two neighbouring
// whole samples, growing with the fraction.
TEST (AllpassFracDelay, FractionalDelayLandsBetweenNeighboursAtUnityGain)
{
    constexpr int whole = 20;
    // 441 Hz at 44100 Hz is 0.01 cycles per sample, so one period is 100 samples.
    constexpr double cyclesPerSample = 441.0 / 44100.0;
    const auto in = makeSine (8820, cyclesPerSample);

    double previousDelay = -1.0;
    for (float fraction : { 0.0f, 0.25f, 0.5f, 0.75f })
    {
        SCOPED_TRACE (fraction);
        AllpassFracDelay line;
        // 0.01 s gives a 441-sample ring, long enough for the largest delay here, 20.75.
        line.allocate (0.01f, 44100.0f);
        const auto out = runDelay (line, in, (float) whole + fraction);
        // The fit covers samples 4400 to 8799, which is 44 whole periods, after the allpass
        // start-up transient has died away.
        const SineFit fit = fitSine (out, 4400, 4400, cyclesPerSample);

        // eta is the reference allpass coefficient. At fraction 0, eta = 1 and H = (1 + z1) / (1 +
        // z1) = 1, so the expected delay is exactly 20 whole samples.
        const double eta = 1.0 - fraction;
        const double omega = 2.0 * juce::MathConstants<double>::pi * cyclesPerSample;
        const auto z1 = std::polar (1.0, -omega);
        // The phase delay of H(z) = (eta + z^-1) / (1 + eta z^-1) at omega is minus its phase
        // angle divided by omega.
        const double allpassDelay = -std::arg ((eta + z1) / (1.0 + eta * z1)) / omega;

        EXPECT_NEAR (fit.amplitude, 1.0, 1.0e-3);
        EXPECT_NEAR (fit.delaySamples, whole + allpassDelay, 1.0e-3);
        EXPECT_GE (fit.delaySamples, whole - 1.0e-3);
        EXPECT_LT (fit.delaySamples, whole + 1.0);
        // The delay must grow strictly with the fraction. previousDelay starts at -1 so that the
        // first case always passes.
        EXPECT_GT (fit.delaySamples, previousDelay);
        previousDelay = fit.delaySamples;
    }
}

TEST (AllpassFracDelay, OutOfRangeDelaysReadLikeTheNearestEndOfTheRing)
{
    AllpassFracDelay probe;
    probe.allocate (0.01f, 44100.0f);
    // The longest delay is getLength() - 1 = 440 for this 441-sample ring.
    const float longest = (float) (probe.getLength() - 1);

    // Negative and NaN requests must act as delay 0. Anything past the end, infinity included,
    // must act as the longest delay.
    const struct { float requested, clampedTo; } cases[] = {
        { -5.0f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { longest + 1.0f, longest },
        { 1.0e9f, longest },
        { std::numeric_limits<float>::infinity(), longest },
    };
    const auto in = makeNoise (2000, 3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        // Both fresh lines get the same noise, so exact equality shows that the requested delay
        // was clamped to the same value.
        AllpassFracDelay wild, tame;
        wild.allocate (0.01f, 44100.0f);
        tame.allocate (0.01f, 44100.0f);
        const auto wildOut = runDelay (wild, in, c.requested);
        const auto tameOut = runDelay (tame, in, c.clampedTo);
        for (size_t t = 0; t < in.size(); ++t)
            ASSERT_EQ (wildOut[t], tameOut[t]) << "sample " << t;
    }
}

TEST (AllpassFracDelay, UnallocatedOrTinyLinesStaySafe)
{
    AllpassFracDelay unallocated;
    // An unallocated line reads as silence, and the write after it must not fail.
    EXPECT_EQ (unallocated.readFractional (10.0f), 0.0f);
    unallocated.write (1.0f);

    AllpassFracDelay tiny;
    // Even a zero-length request must give a ring of at least two samples. A delay of 100 on that
    // ring must still read finite values.
    tiny.allocate (0.0f, 44100.0f);
    EXPECT_GE (tiny.getLength(), 2);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_TRUE (std::isfinite (tiny.readFractional (100.0f)));
        tiny.write (1.0f);
    }
}

TEST (AllpassFracDelay, ClearSilencesTheLineAndItsAllpassMemory)
{
    AllpassFracDelay line;
    line.allocate (0.01f, 44100.0f);
    // The 10.5-sample delay fills the allpass state as well as the ring, so the zero output after
    // clear() shows that both were emptied.
    runDelay (line, makeNoise (1000, 5), 10.5f);
    line.clear();
    for (float y : runDelay (line, std::vector<float> (1000, 0.0f), 10.5f))
        ASSERT_NEAR (y, 0.0f, 1.0e-20f);
}

// A fixed-delay run is the same line as readFractional/write pairs: the same
// outputs bit for bit at every delay (clamped ones too), across the ring's
// wrap and from run to run, and afterwards clear() still finds everything
// the runs wrote.
TEST (AllpassFracDelay, FixedDelayRunsMatchReadThenWrite)
{
    // 440 = 0.01 × 44100 - 1, which the ASSERT_EQ below confirms.
    const float longest = 440.0f;
    // The delays cover zero, fractions, the longest delay, a delay past it and NaN, so runs go
    // through the clamping paths too.
    const float delays[] = { 0.0f, 0.37f, 1.0f, 7.5f, longest, longest + 3.0f,
                             std::numeric_limits<float>::quiet_NaN(), 129.25f };
    // Six run lengths against eight delays pair each delay with different lengths. The runs of 300
    // and 441 cross the wrap of the 441-sample ring.
    const int runLengths[] = { 1, 13, 300, 57, 441, 2 };
    const auto in = makeNoise (3000, 7);

    AllpassFracDelay perSample, inRuns;
    perSample.allocate (0.01f, 44100.0f);
    inRuns.allocate (0.01f, 44100.0f);
    ASSERT_EQ ((float) perSample.getLength() - 1.0f, longest);

    size_t done = 0;
    for (size_t runIndex = 0; done < in.size(); ++runIndex)
    {
        const float delay = delays[runIndex % std::size (delays)];
        // The last run is cut short to the samples that are left.
        const size_t length = std::min ((size_t) runLengths[runIndex % std::size (runLengths)], in.size() - done);
        // Runs begin and end strictly in turn, and endFixedDelayRun is called before the next
        // begin.
        auto run = inRuns.beginFixedDelayRun (delay);
        for (size_t i = done; i < done + length; ++i)
        {
            const float expected = perSample.readFractional (delay);
            perSample.write (in[i]);
            // perSample is read before its write, in the same order the run uses, so both outputs
            // stand for the same step.
            ASSERT_EQ (run.read(), expected) << "sample " << i << ", delay " << delay;
            run.write (in[i]);
        }
        inRuns.endFixedDelayRun (run);
        done += length;
    }
    // A fresh delay that neither line has used yet must still agree after the runs, so each
    // endFixedDelayRun must have handed its position and allpass state back to the line.
    EXPECT_EQ (inRuns.readFractional (3.5f), perSample.readFractional (3.5f));

    inRuns.clear();
    // Reading every delay from 0 to length - 1 covers every slot the runs could have written.
    for (int i = 0; i < inRuns.getLength(); ++i)
    {
        ASSERT_LT (std::abs (inRuns.readFractional ((float) i)), 1.0e-20f) << "read " << i;
        inRuns.write (0.0f);
    }
}

// clear() zeroes only what was written since the last clear; whatever was
// written before (a part of the ring, the whole ring once or several times
// over), and whether a same-size allocate or clear() empties it, every read
// afterwards finds silence.
TEST (AllpassFracDelay, ClearLeavesNothingWhateverWasWritten)
{
    const auto noise = makeNoise (5000, 3);
    // The write counts cover nothing, one sample, part of the ring, one short of the ring, exactly
    // the ring, one past it, and more than twice round.
    for (bool throughAllocate : { false, true })
        for (int written : { 0, 1, 700, 2204, 2205, 2206, 4999 })
        {
            SCOPED_TRACE (testing::Message() << "written " << written << (throughAllocate ? ", allocate" : ", clear"));
            AllpassFracDelay line;
            line.allocate (0.05f, 44100.0f);
            for (int twice = 0; twice < 2; ++twice) // the second round starts from a cleared, once-used line
            {
                for (int i = 0; i < written; ++i)
                    line.write (noise[(size_t) i]);
                if (throughAllocate)
                    line.allocate (0.05f, 44100.0f);
                else
                    line.clear();
            }
            // A same-size allocate must keep the 2205-sample length.
            ASSERT_EQ (line.getLength(), 2205);
            // Two laps with i % length check every read position while zeros are written in.
            for (int i = 0; i < 2 * line.getLength(); ++i)
            {
                // Below 1e-20: the interpolator's anti-denormal offset, not a stale sample.
                ASSERT_LT (std::abs (line.readFractional ((float) (i % line.getLength()))), 1.0e-20f) << "read " << i;
                line.write (0.0f);
            }
        }
}

} // namespace AllpassFracDelayTestFile
