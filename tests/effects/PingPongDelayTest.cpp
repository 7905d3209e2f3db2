/*
 * Checks the ping-pong delay by firing a click into the left input only and finding each repeat on
 * its own side. The left delay follows Time, the right delay is the left one scaled by Offset, and
 * at feedback 0.5 each bounce halves. The band-pass is measured as the ratio of a tone's wet level
 * with the switch on to its level with the switch off. Reset, full feedback and random knobs go
 * through shared helpers.
 */
#include "support/EffectSweep.h"
#include "effects/TimeEffectRig.h"

#include <gtest/gtest.h>

namespace PingPongDelayTestFile
{
using namespace TimeEffectRig;

namespace
{
enum Control { timeKnob, offsetKnob, feedbackKnob, bandPassKnob, levelKnob, syncButton, bandPassButton = 8 };
constexpr int pingPongType = 3;

struct Repeat
{
    int channel;
    double seconds;
    double level;
};

// Each expected repeat lands on its side at its time with its level, and the
// other side is silent there; nothing reaches the right before its first.
void expectRepeats (Rig& rig, const std::vector<Repeat>& repeats)
{
    // Repeats must be listed in time order with at least one on the right. The last repeat's time
    // plus 2000 samples sets the length, and the final check looks up the first channel-1 entry.
    const Stereo in = impulse (rig.samples (repeats.back().seconds) + 2000, 1.0f, 0.0f);
    const Stereo out = rig.process (in);
    const std::vector<float> wet[] = { minus (out.left, in.left), minus (out.right, in.right) };

    for (const auto& r : repeats)
    {
        SCOPED_TRACE (testing::Message() << "repeat at " << r.seconds << " s on channel " << r.channel);
        const double tolerance = glideToleranceSamples (r.seconds, rig.rate);
        const int expected = rig.samples (r.seconds);
        // The window reaches 64 samples past the glide tolerance on each side, so the energy taken
        // there holds the whole repeat even when its peak sits at the tolerance edge.
        const int from = expected - (int) tolerance - 64, to = expected + (int) tolerance + 64;
        const int position = loudestSample (wet[r.channel], from, to);
        EXPECT_NEAR (position, expected, tolerance);
        const double here = energy (wet[r.channel], from, to);
        EXPECT_NEAR (std::sqrt (here), r.level, 0.02 * r.level);
        // The other side must stay 90 dB below this repeat.
        EXPECT_LT (energy (wet[1 - r.channel], from, to), 1.0e-9 * here);
    }
    const auto firstRight = std::find_if (repeats.begin(), repeats.end(), [] (const Repeat& r) { return r.channel == 1; });
    EXPECT_LT (energy (wet[1], 0, rig.samples (firstRight->seconds) - 200), 1.0e-12);
}
} // namespace

TEST (PingPongRepeats, BounceLeftRightLeftWithTheRightTimeScaledByOffset)
{
    const double leftSeconds = std::sqrt (0.03); // Time 0.5
    // The right factor is 1.89 * knob + 0.1, so knob 0.9 / 1.89 gives exactly 1.0 and the right
    // delay equals the left one of 0.173 s.
    const struct { float knob; double factor; } offsets[] = {
        { 0.0f, 0.1 }, { 0.9f / 1.89f, 1.0 }, { 1.0f, 1.99 },
    };
    for (const auto& offset : offsets)
    {
        SCOPED_TRACE (offset.factor);
        Rig rig (pingPongType);
        rig.set (timeKnob, 0.5f);
        rig.set (offsetKnob, offset.knob);
        rig.set (feedbackKnob, 0.5f);
        rig.set (levelKnob, 1.0f);
        rig.silence (2.5);

        // FB 0.5 is linear: each bounce halves; the repeats carry 1.2.
        const double right = leftSeconds * offset.factor;
        expectRepeats (rig, { { 0, leftSeconds, 1.2 },
                              { 1, leftSeconds + right, 0.6 },
                              { 0, 2.0 * leftSeconds + right, 0.3 } });
    }
}

// At its centre the band-pass peaks by its Q (1 / damping, about 3.5) and the
// switch adds 1.2 on top; a decade either side it lets through little.
TEST (PingPongRepeats, BandPassColoursThem)
{
    // The geometric mean of 300 and 5000 Hz, about 1225 Hz. There the on/off ratio should be about
    // 1.2 * 3.51 = 4.21, checked to within 3%; the other two cases sit three octaves away.
    const double centreHz = 300.0 * std::pow (5000.0 / 300.0, 0.5);
    const double atCentre = 1.2 * (std::pow (0.5, 1.5) * 7.1 + 1.0);
    const struct { double hz; double low, high; } cases[] = {
        { centreHz, 0.97 * atCentre, 1.03 * atCentre },
        { centreHz / 8.0, 0.0, 0.25 },
        { centreHz * 8.0, 0.0, 0.25 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        double level[2] {};
        for (const bool on : { false, true })
        {
            Rig rig (pingPongType);
            rig.set (timeKnob, 0.0f);
            rig.set (feedbackKnob, 0.0f);
            rig.set (bandPassKnob, 0.5f); // where it starts: the filter must already sit there
            rig.set (bandPassButton, on ? 1.0f : 0.0f);
            rig.set (levelKnob, 1.0f);
            rig.silence (0.5);

            Stereo in (rig.samples (1.0));
            for (int i = 0; i < in.size(); ++i)
                in.left[(size_t) i] = in.right[(size_t) i] = 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * c.hz * i / rig.rate);
            const Stereo out = rig.process (in);
            // The level is taken from 0.2 s on, leaving out the start of the run.
            level[on ? 1 : 0] = rms (minus (out.left, in.left), rig.samples (0.2), in.size());
        }
        // The off level must be at least 70% of the 0.25 tone times 1.2, so the ratio is never
        // taken against near silence.
        EXPECT_GT (level[0], 0.25 * 1.2 * 0.7);
        const double ratio = level[1] / level[0];
        EXPECT_GE (ratio, c.low);
        EXPECT_LE (ratio, c.high);
    }
}

TEST (PingPongRepeats, FullFeedbackHoldsWithoutGrowing)
{
    expectFullFeedbackHoldsWithoutGrowing (pingPongType, timeKnob, feedbackKnob);
}

TEST (PingPongReset, ReturnsToTheDefaultSettingsWithEmptyLines)
{
    expectResetForgetsThePast (pingPongType);

    // Defaults: Time 0.5 free (0.173 s), Offset 0.5 (1.045), FB 0.5, band-pass off, Lev 0.5.
    Rig rig (pingPongType);
    rig.set (timeKnob, 1.0f);
    rig.set (syncButton, 1.0f);
    rig.set (offsetKnob, 0.0f);
    rig.set (feedbackKnob, 0.0f);
    rig.set (bandPassKnob, 1.0f);
    rig.set (bandPassButton, 1.0f);
    rig.set (levelKnob, 1.0f);
    rig.silence (1.0);
    rig.effect->reset();

    // The defaults give a left delay of 0.173 s and a right one of 0.173 * 1.045 ≈ 0.181 s. Lev
    // 0.5 gives 0.6 where Lev 1 gave 1.2, and FB 0.5 halves that again to 0.3.
    const double left = std::sqrt (0.03), right = left * (1.89 * 0.5 + 0.1);
    expectRepeats (rig, { { 0, left, 0.6 }, { 1, left + right, 0.3 } });
}

TEST (PingPongRobustness, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (pingPongType);
}

} // namespace PingPongDelayTestFile
