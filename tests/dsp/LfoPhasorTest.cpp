/*
 * Tests the LFO phase accumulator. Each next() or fill adds the increment to a phase that starts
 * at 0 and drops by one only once it goes above 1. setRateKnob maps a 0 to 1 knob geometrically
 * between the setRange ends for the current sample rate. The tests also check the default rate,
 * that setSampleRate restarts the phase, and that the stereo fills give the mono phase on the left
 * and, on the right, the phase offset ahead and wrapped into 0 to 1.
 */
#include "dsp/LfoPhasor.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace LfoPhasorTestFile
{
TEST (LfoPhasor, AdvancesByTheIncrementFromZero)
{
    LfoPhasor lfo;
    lfo.setIncrement (0.01f);
    float out[5];
    lfo.fillMono (out, 5);
    // Each output is the phase after it advances, so the first value is 0.01, not 0.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (out[i], 0.01f * (float) (i + 1), 1.0e-6f);
}

TEST (LfoPhasor, WrapsOnlyWhenAboveOne)
{
    const struct { float startPhase, increment, expected; } cases[] = {
        { 0.995f, 0.01f, 0.005f },
        { 0.75f, 0.25f, 1.0f }, // landing exactly on 1 is not a wrap
        { 0.5f, 0.5f, 1.0f },
        { 1.0f, 0.25f, 0.25f },
    };
    for (const auto& c : cases)
    {
        LfoPhasor lfo;
        lfo.setPhase (c.startPhase);
        lfo.setIncrement (c.increment);
        EXPECT_NEAR (lfo.next(), c.expected, 1.0e-6f) << c.startPhase << " + " << c.increment;
    }
}

TEST (LfoPhasor, RateKnobSweepsExponentiallyAcrossTheRange)
{
    // The rate is minHz × (maxHz / minHz)^knob. At knob 0.5 in 0.05 to 20 Hz this gives sqrt(0.05
    // × 20) = 1 Hz.
    const struct { float minHz, maxHz, knob, sampleRate, expectedHz; } cases[] = {
        { 0.05f, 20.0f, 0.0f, 44100.0f, 0.05f },
        { 0.05f, 20.0f, 1.0f, 44100.0f, 20.0f },
        { 0.05f, 20.0f, 0.5f, 44100.0f, 1.0f }, // geometric mean of the ends
        { 0.05f, 20.0f, 1.0f, 48000.0f, 20.0f },
        { 0.5f, 8.0f, 1.0f, 44100.0f, 8.0f },
        { 0.5f, 8.0f, 0.0f, 96000.0f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.minHz << ".." << c.maxHz << " Hz, knob " << c.knob << ", " << c.sampleRate << " Hz");
        LfoPhasor lfo;
        lfo.setSampleRate (c.sampleRate);
        lfo.setRange (c.minHz, c.maxHz);
        lfo.setRateKnob (c.knob);
        // The increment is in cycles per sample, so multiplying by the sample rate gives Hz.
        EXPECT_NEAR (lfo.getIncrement() * c.sampleRate, c.expectedHz, 1.0e-4f * c.expectedHz);

        // Over 3.5 cycles of real time the output wraps exactly three times.
        const int numSamples = (int) (3.5f / c.expectedHz * c.sampleRate);
        std::vector<float> phases ((size_t) numSamples);
        lfo.fillMono (phases.data(), numSamples);
        int wraps = 0;
        // A wrap shows as a drop from one phase to the next. Starting at 0, 3.5 cycles pass 1
        // three times.
        for (size_t i = 1; i < phases.size(); ++i)
            wraps += phases[i] < phases[i - 1] ? 1 : 0;
        EXPECT_EQ (wraps, 3);
    }
}

TEST (LfoPhasor, DefaultsAndSampleRateChangeRestartTheCycle)
{
    LfoPhasor lfo;
    // The default is 0.05 × (20 / 0.05)^0.3, which is the formula at knob 0.3 in a 0.05 to 20 Hz
    // range at 44100 Hz.
    EXPECT_NEAR (lfo.getIncrement() * 44100.0f, 0.05f * std::pow (400.0f, 0.3f), 1.0e-5f);

    float out[100];
    lfo.fillMono (out, 100);
    EXPECT_GT (lfo.getPhase(), 0.0f);
    lfo.setSampleRate (48000.0f);
    EXPECT_EQ (lfo.getPhase(), 0.0f);
}

TEST (LfoPhasor, RightChannelRunsAheadByTheOffsetWrapped)
{
    constexpr int numSamples = 200;
    for (float offset : { 0.5f, 0.25f, 0.9f, 0.0f })
    {
        SCOPED_TRACE (offset);
        LfoPhasor mono, stereo;
        mono.setIncrement (0.013f);
        stereo.setIncrement (0.013f);

        float expectedLeft[numSamples], left[numSamples], right[numSamples];
        mono.fillMono (expectedLeft, numSamples);
        // The 0.5 case goes through fillStereo, so it has to meet the same checks as
        // fillStereoOffset with a 0.5 offset.
        if (offset == 0.5f)
            stereo.fillStereo (left, right, numSamples);
        else
            stereo.fillStereoOffset (left, right, offset, numSamples);

        int wrappedRight = 0;
        for (int i = 0; i < numSamples; ++i)
        {
            EXPECT_EQ (left[i], expectedLeft[i]);
            EXPECT_GE (right[i], 0.0f);
            EXPECT_LE (right[i], 1.0f);
            const float lead = right[i] - left[i];
            // A negative lead means the right phase has wrapped. For example, left 0.7 with offset
            // 0.5 gives right 0.2 and a lead of 0.5 - 1 = -0.5.
            if (lead < 0.0f)
            {
                ++wrappedRight;
                EXPECT_NEAR (lead, offset - 1.0f, 1.0e-6f);
            }
            else
            {
                EXPECT_NEAR (lead, offset, 1.0e-6f);
            }
        }
        // With a zero offset the right phase equals the left one and never needs to wrap.
        if (offset > 0.0f)
        {
            EXPECT_GT (wrappedRight, 0);
        }
    }
}

} // namespace LfoPhasorTestFile
