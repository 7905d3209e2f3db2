#include "effects/EffectProbe.h"
#include "support/EffectSweep.h"

#include <gtest/gtest.h>

namespace PitchShiftTestFile
{
using namespace EffectProbe;

namespace
{
constexpr int pitchShift = 14;
enum { shift, offset, gain, dryWet, detune = 5, downwards = 6 };

struct Setting
{
    const char* name;
    float offsetKnob;
    bool detuneOn, down;
    double leftRatio, rightRatio;
};

// Fully wet, after the rate ramps (17 blocks at 44.1 kHz, 38 at 96 kHz) and
// the ring have settled.
Stereo shiftedTone (Runner& probe, const Setting& setting, double toneHz)
{
    probe.set (shift, 1.0f);
    probe.set (offset, setting.offsetKnob);
    probe.set (dryWet, 1.0f);
    probe.set (detune, setting.detuneOn ? 1.0f : 0.0f);
    probe.set (downwards, setting.down ? 1.0f : 0.0f);
    const auto tone = sine (toneHz, probe.rate);
    probe.settle (tone, 100);
    return probe.run (1 << 16, tone);
}

// Each tap sweeps its delay across the ring and jumps back; the jump of 50 ms
// is rarely a whole number of the tone's cycles, and the crossfade turns the
// leftover fraction into a steady phase drift of up to half a cycle per
// sweep. A delay-line shifter's pitch is therefore exact only to within half
// its sweep rate, 20 |ratio - 1| Hz at every sample rate.
double sweepHz (double ratio) { return 20.0 * std::abs (ratio - 1.0); }
} // namespace

// The pitch ratio does not depend on the host rate: an octave up or down, the
// right side 1.3 times as far with Offset, and Detune narrowing the shift.
TEST (PitchShiftSound, ShiftsAToneByTheChosenRatioAtAnyRate)
{
    const Setting settings[] = {
        { "up", 0.0f, false, false, 2.0, 2.0 },
        { "down", 0.0f, false, true, 0.5, 0.5 },
        { "offset up", 1.0f, false, false, 2.0, 2.3 },
        { "detune down", 0.0f, true, true, 0.9, 0.9 },
        { "detune up", 0.0f, true, false, 1.07, 1.07 },
    };
    for (const double rate : { 44100.0, 96000.0 })
        for (const auto& setting : settings)
        {
            SCOPED_TRACE (juce::String (setting.name) + " at " + juce::String (rate));
            Runner probe (pitchShift, rate);
            const auto out = shiftedTone (probe, setting, 441.0);
            for (const int channel : { 0, 1 })
            {
                const double ratio = channel == 0 ? setting.leftRatio : setting.rightRatio;
                const double expected = 441.0 * ratio;
                EXPECT_NEAR (medianCycleHz (out[(size_t) channel], rate), expected, 0.5 * sweepHz (ratio))
                    << "channel " << channel;
            }
        }
}

// Without Offset both sides share one sweep: a mono input stays mono.
TEST (PitchShiftSound, NoOffsetKeepsAMonoInputMono)
{
    Runner probe (pitchShift);
    const auto out = shiftedTone (probe, { "up", 0.0f, false, false, 2.0, 2.0 }, 441.0);
    EXPECT_EQ (out[0], out[1]);
}

TEST (PitchShiftMix, DryWetZeroPassesTheInputOnceTheDryRampSettles)
{
    Runner probe (pitchShift, 96000.0);
    probe.set (shift, 1.0f);
    probe.set (gain, 1.0f);
    probe.set (dryWet, 0.0f);
    probe.settle (monoNoise(), 39); // floor (0.0004 * 96000) = 38 blocks
    const long long from = probe.position;
    const auto out = probe.run (8192, monoNoise());
    for (size_t i = 0; i < out[0].size(); ++i)
        ASSERT_EQ (out[0][i], monoNoise() (0, from + (long long) i)) << i;
}

// Leaving the effect and coming back continues where it was: reset keeps the
// settings and the memories.
TEST (PitchShiftReset, KeepsSettingsAndMemories)
{
    Runner withReset (pitchShift), without (pitchShift);
    for (auto* probe : { &withReset, &without })
    {
        probe->set (shift, 0.8f);
        probe->set (offset, 0.5f);
        probe->set (gain, 0.3f);
        probe->set (dryWet, 0.7f);
        probe->set (detune, 1.0f);
        probe->set (downwards, 1.0f);
        probe->run (20 * probe->block, monoNoise());
    }
    withReset.effect->reset();
    EXPECT_EQ (withReset.run (20 * withReset.block, monoNoise()), without.run (20 * without.block, monoNoise()));
}

TEST (PitchShiftRobustness, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (pitchShift);
}

} // namespace PitchShiftTestFile
