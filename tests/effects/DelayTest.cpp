#include "support/EffectSweep.h"
#include "effects/TimeEffectRig.h"
#include "dsp/DelaySyncTable.h"
#include "dsp/SineFit.h"

#include <gtest/gtest.h>

namespace DelayTestFile
{
using namespace TimeEffectRig;

namespace
{
enum Control { timeKnob, feedbackKnob, hicutKnob, panKnob, levelKnob, syncButton };
constexpr int delayType = 1;

// A Delay with single repeats at full level and no high cut, settled.
Rig plainDelay (float timeKnobValue, bool synced = false, juce::AudioPlayHead* host = nullptr)
{
    Rig rig (delayType);
    if (host != nullptr)
        rig.effect->setPlayHead (host);
    rig.set (timeKnob, timeKnobValue);
    rig.set (syncButton, synced ? 1.0f : 0.0f);
    rig.set (feedbackKnob, 0.0f);
    rig.set (hicutKnob, 0.0f);
    rig.set (panKnob, 0.5f);
    rig.set (levelKnob, 1.0f);
    rig.silence (2.0); // the glide from the start-up time settles
    return rig;
}
} // namespace

TEST (DelayRepeats, LandOnceAtTheTimeOfTheKnobFreeOrSynced)
{
    const struct { float knob; bool synced; double hostBpm, seconds; } cases[] = {
        { 0.0f, false, 0.0, 0.03 },    // free: 30 ms ..
        { 1.0f, false, 0.0, 4.0 },     // .. 4 s
        { 1.0f, true, 0.0, 1.0 },      // synced without a host tempo: 120 bpm, a half note
        { 0.0f, true, 0.0, 0.0625 },   // 1/32
        { 1.0f, true, 60.0, 2.0 },     // the host's tempo
        { 0.5f, true, 90.0, 30.0 / 90.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "knob " << c.knob << (c.synced ? " synced" : " free") << " host " << c.hostBpm);
        TempoPlayHead host (c.hostBpm);
        Rig rig = plainDelay (c.knob, c.synced, c.hostBpm > 0.0 ? &host : nullptr);

        const int expected = rig.samples (c.seconds);
        const Stereo in = impulse (2 * expected + 2000, 1.0f, 1.0f);
        const Stereo out = rig.process (in);
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto wet = minus (out[channel], in[channel]);
            const int repeat = loudestSample (wet, 0, wet.size() > 0 ? (int) wet.size() : 0);
            EXPECT_NEAR (repeat, expected, glideToleranceSamples (c.seconds, rig.rate));

            // Lev 1 at centre pan: 1.2 * 0.75; and with FB 0 nothing comes back.
            const double first = energy (wet, repeat - 64, repeat + 64);
            EXPECT_NEAR (first, 0.9 * 0.9, 0.02);
            EXPECT_LT (energy (wet, 2 * repeat - 64, 2 * repeat + 64), 1.0e-6 * first);
        }
    }
}

TEST (DelayRepeats, PanPlacesThemBetweenTheSides)
{
    const struct { float pan; double left, right; } cases[] = {
        { 0.0f, 1.2, 0.0 }, { 0.5f, 0.9, 0.9 }, { 1.0f, 0.0, 1.2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pan);
        Rig rig = plainDelay (0.0f);
        rig.set (panKnob, c.pan);
        rig.silence (0.5);

        const Stereo in = impulse (rig.samples (0.1), 1.0f, 1.0f);
        const Stereo out = rig.process (in);
        EXPECT_NEAR (std::sqrt (energy (minus (out.left, in.left), 0, in.size())), c.left, 0.01);
        EXPECT_NEAR (std::sqrt (energy (minus (out.right, in.right), 0, in.size())), c.right, 0.01);
    }
}

TEST (DelayRepeats, OutputIsTheInputBitForBitOnceTheyHaveDied)
{
    Rig rig (delayType, 44100.0, 256);
    rig.set (timeKnob, 0.0f); // 1323 samples
    rig.set (feedbackKnob, 0.5f);
    rig.set (hicutKnob, 0.5f);
    rig.silence (0.5);
    rig.process (impulse (rig.samples (3.0), 1.0f, 1.0f)); // 100 repeats at 0.75: far below 1e-7

    Stereo sine (2048);
    for (int i = 0; i < sine.size(); ++i)
        sine.left[(size_t) i] = sine.right[(size_t) i] = 0.5f * std::sin (0.03f * (float) i);
    const Stereo out = rig.process (sine);

    // Five whole blocks before the first repeat of the sine comes back ...
    for (int i = 0; i < 5 * 256; ++i)
        ASSERT_EQ (out.left[(size_t) i], sine.left[(size_t) i]) << i;
    // ... and then it does.
    EXPECT_GT (rms (minus (out.left, sine.left), 1400, 2048), 0.05);
}

// Turning Time with the repeats running bends their pitch instead of jumping.
// A 100 Hz sine of 0.5 moves at most 0.0071 per sample. The glide reads the
// line at most 1 + 0.27 s * ln 2 / 80 ms = 3.3 times faster, so the repeats
// (gain 1.2 * 0.75) move at most 0.021 per sample, and the fractional read,
// fed samples up to 3.3 apart, can add as much again: 0.05 in all. A jump of
// the read position would step by up to 0.9.
TEST (DelayRepeats, TurningTimeGlidesWithoutClicks)
{
    Rig rig = plainDelay (0.5f); // 0.346 s
    constexpr double cyclesPerSample = 100.0 / 44100.0;
    const auto sine = makeSine (rig.samples (3.0), cyclesPerSample, 0.5f);
    Stereo in (rig.samples (1.0)), later (rig.samples (2.0));
    for (int i = 0; i < in.size(); ++i)
        in.left[(size_t) i] = in.right[(size_t) i] = sine[(size_t) i];
    for (int i = 0; i < later.size(); ++i)
        later.left[(size_t) i] = later.right[(size_t) i] = sine[(size_t) (i + in.size())];

    rig.process (in);
    rig.set (timeKnob, 0.2f);
    const Stereo out = rig.process (later);

    float largestStep = 0.0f;
    for (size_t i = 1; i < out.left.size(); ++i)
        largestStep = std::max (largestStep, std::abs (out.left[i] - out.left[i - 1]));
    EXPECT_LT (largestStep, 0.05f);

    // And the repeats did arrive at the new time (modulo the 441-sample period).
    std::vector<float> wet (sine.size(), 0.0f);
    for (int i = 0; i < later.size(); ++i)
        wet[(size_t) (i + in.size())] = out.left[(size_t) i] - later.left[(size_t) i];
    const SineFit fit = fitSine (wet, rig.samples (2.5), 40 * 441, cyclesPerSample);
    EXPECT_NEAR (fit.amplitude, 0.5 * 1.2 * 0.75, 0.01);
    const double expected = freeDelaySeconds (0.2f, 4.0f) * rig.rate;
    EXPECT_NEAR (std::remainder (fit.delaySamples - expected, 441.0), 0.0, 2.0);
}

TEST (DelayRepeats, FullFeedbackHoldsWithoutGrowing)
{
    expectFullFeedbackHoldsWithoutGrowing (delayType, timeKnob, feedbackKnob);
}

TEST (DelayReset, ReturnsToTheDefaultSettingsWithAnEmptyLine)
{
    expectResetForgetsThePast (delayType);

    // Defaults: Time 0.5 free (0.346 s), FB 0.5 (0.75), Hicut off, Pan 0.5, Lev 0.5.
    Rig rig (delayType);
    rig.set (timeKnob, 1.0f);
    rig.set (syncButton, 1.0f);
    rig.set (feedbackKnob, 0.0f);
    rig.set (hicutKnob, 1.0f);
    rig.set (panKnob, 0.0f);
    rig.set (levelKnob, 1.0f);
    rig.silence (1.0);
    rig.effect->reset();

    const double seconds = std::sqrt (0.03 * 4.0);
    const Stereo in = impulse (rig.samples (2.5 * seconds), 1.0f, 1.0f);
    const Stereo out = rig.process (in);
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto wet = minus (out[channel], in[channel]);
        const int repeat = loudestSample (wet, 0, (int) wet.size());
        EXPECT_NEAR (repeat, seconds * rig.rate, 1.0);
        const double first = energy (wet, repeat - 64, repeat + 64);
        EXPECT_NEAR (std::sqrt (first), 1.2 * 0.5 * 0.75, 0.005); // no high cut takes energy away
        EXPECT_NEAR (std::sqrt (energy (wet, 2 * repeat - 64, 2 * repeat + 64) / first), 0.75, 0.01);
    }
}

TEST (DelayRobustness, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (delayType);
}

} // namespace DelayTestFile
