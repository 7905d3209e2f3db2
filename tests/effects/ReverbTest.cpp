#include "effects/Reverb.h"
#include "support/EffectSweep.h"
#include "effects/TimeEffectRig.h"

#include <gtest/gtest.h>

namespace ReverbTestFile
{
using namespace TimeEffectRig;

namespace
{
enum Control { preKnob, decayKnob, dampKnob, mixKnob };
constexpr int reverbType = 4;

Stereo noiseBurst (int numSamples, int burstSamples)
{
    Stereo s (numSamples);
    juce::Random random (17);
    for (int i = 0; i < burstSamples; ++i)
        s.left[(size_t) i] = s.right[(size_t) i] = random.nextFloat() - 0.5f;
    return s;
}

double levelDb (const std::vector<float>& s, int from, int to)
{
    return 20.0 * std::log10 (rms (s, from, to) + 1.0e-30);
}
} // namespace

TEST (ReverbMix, ZeroLeavesTheDrySignalOnceTheRampEnds)
{
    Rig rig (reverbType);
    rig.set (mixKnob, 0.0f);
    rig.process (noiseBurst (20 * rig.block, 20 * rig.block)); // the 17-block mix ramp

    const Stereo in = noiseBurst (rig.samples (1.0), rig.samples (1.0));
    const Stereo out = rig.process (in);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < in.size(); ++i)
            ASSERT_EQ (out[channel][(size_t) i], in[channel][(size_t) i]) << channel << " " << i;
}

// The input is summed to mono, so a click on the left only fills both sides.
// Nothing comes out before the pre-delay plus each half's first tank delay
// (4453 samples for the left half, 4217 for the right); the diffusers and
// allpasses ahead of them add no delay of their own.
TEST (ReverbTail, ClickOnTheLeftReachesBothSidesAfterThePreDelay)
{
    Rig rig (reverbType);
    rig.effect->reset(); // Pre 0.3: 6.45 ms
    const double preDelay = 0.001 * std::pow (500.0, 0.3) * rig.rate;

    const Stereo in = impulse (rig.samples (1.0), 1.0f, 0.0f);
    const Stereo out = rig.process (in);
    const struct { int channel; int firstDelay; } sides[] = { { 0, 4453 }, { 1, 4217 } };
    for (const auto& side : sides)
    {
        SCOPED_TRACE (side.channel);
        const auto wet = minus (out[side.channel], in[side.channel]);
        const int onset = (int) preDelay + side.firstDelay;
        EXPECT_LT (energy (wet, 0, onset - 1), 1.0e-20);
        EXPECT_GT (energy (wet, onset - 1, onset + 400), 1.0e-4);
        EXPECT_GT (energy (wet, 0, (int) wet.size()), 1.0e-3);
    }
}

// Until Pre is first turned the pre-delay time is 0. Read at 0 the line's
// taps are its newest and its oldest sample, a second apart, and the input of
// a second ago would come round again: the read is kept at one sample.
TEST (ReverbTail, UntouchedPreDelayDoesNotReplayTheInputASecondLater)
{
    Rig rig (reverbType);
    rig.set (decayKnob, 0.0f);
    rig.set (mixKnob, 1.0f);
    rig.silence (0.5);

    const Stereo in = impulse (rig.samples (1.5), 1.0f, 1.0f);
    const auto wet = minus (rig.process (in).right, in.right);
    const double first = energy (wet, 4217, 4217 + 2000);
    const double aSecondLater = energy (wet, rig.samples (1.0) + 4217, rig.samples (1.0) + 4217 + 2000);
    EXPECT_GT (first, 1.0e-3);
    EXPECT_LT (aSecondLater, 1.0e-6 * first);
}

// The tank loses at least g^2 per half and a round through both halves is
// about 21 600 samples (0.49 s) long, so at Decay 1 (g = 0.98) no part of the
// tail can take longer than 41.7 s to fall 60 dB, and at Decay 0 (g = 0.3)
// none longer than 0.70 s; damping shortens the highs below that. The bounds
// leave a few per cent for the measurement.
TEST (ReverbTail, DecayKnobSetsHowLongItRings)
{
    const struct { float decay; double from, to, shortestT60, longestT60; } cases[] = {
        { 1.0f, 1.0, 5.0, 3.0, 44.0 },
        { 0.0f, 0.15, 0.45, 0.05, 0.75 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.decay);
        Rig rig (reverbType);
        rig.set (preKnob, 0.0f);
        rig.set (decayKnob, c.decay);
        rig.set (dampKnob, 0.0f);
        rig.set (mixKnob, 1.0f);
        rig.silence (0.5);

        const Stereo in = noiseBurst (rig.samples (c.to + 0.2), rig.samples (0.05));
        const Stereo out = rig.process (in);
        const auto wet = minus (out.left, in.left);
        const int window = rig.samples (0.1);
        const double fall = levelDb (wet, rig.samples (c.from), rig.samples (c.from) + window)
                            - levelDb (wet, rig.samples (c.to), rig.samples (c.to) + window);
        ASSERT_GT (fall, 0.0);
        const double t60 = 60.0 * (c.to - c.from) / fall;
        EXPECT_GE (t60, c.shortestT60);
        EXPECT_LE (t60, c.longestT60);
    }
}

// Lengths are designed in samples at 44.1 kHz, kept as times and truncated
// in single precision at the rate the plate runs at, whether it was built at
// that rate or moved there.
TEST (ReverbPlate, DiffuserLengthsFollowTheRate)
{
    const struct { float buildRate, runRate; std::array<int, 4> lengths; } cases[] = {
        { 44100.0f, 44100.0f, { 142, 107, 379, 277 } },
        { 48000.0f, 48000.0f, { 154, 116, 412, 301 } },
        { 44100.0f, 48000.0f, { 154, 116, 412, 301 } },
        { 44100.0f, 96000.0f, { 309, 232, 825, 602 } },
    };
    for (const auto& c : cases)
    {
        PlateReverb plate (c.buildRate);
        if (c.runRate != c.buildRate)
            plate.setSampleRate (c.runRate);
        for (int i = 0; i < PlateReverb::numDiffusers; ++i)
            EXPECT_EQ (plate.getDiffuserLength (i), c.lengths[(size_t) i]) << c.buildRate << " -> " << c.runRate << ", diffuser " << i;
    }
}

// The plate works through a block in runs, split where a ring wraps and
// where the tank's cross-feed would need samples not yet written. Where those
// splits fall must not be heard: with the controls at rest, one-sample blocks
// and long odd ones give the same bits. The rates put the splits inside
// blocks (at 8 kHz the shorter second delay is 573 samples, at 1 kHz 71, with
// diffusers of 2 to 8 samples and a modulation update every sample).
TEST (ReverbPlate, BlockSizeDoesNotChangeTheSound)
{
    const auto render = [] (float rate, int blockSize)
    {
        PlateReverb plate (rate);
        plate.reset();
        const int numSamples = (int) rate * 3;
        plate.ensureScratch (blockSize);
        juce::Random random (5);
        std::vector<float> left ((size_t) numSamples), right ((size_t) numSamples);
        for (int i = 0; i < numSamples / 3; ++i)
        {
            left[(size_t) i] = random.nextFloat() - 0.5f;
            right[(size_t) i] = random.nextFloat() - 0.5f;
        }
        for (int start = 0; start < numSamples; start += blockSize)
            plate.process (left.data() + start, right.data() + start, std::min (blockSize, numSamples - start));
        return std::make_pair (left, right);
    };

    for (const float rate : { 1000.0f, 8000.0f, 48000.0f })
    {
        const auto reference = render (rate, 1);
        for (const int blockSize : { 4096, 1037 })
        {
            const auto blocks = render (rate, blockSize);
            EXPECT_TRUE (blocks.first == reference.first) << rate << " Hz, blocks of " << blockSize;
            EXPECT_TRUE (blocks.second == reference.second) << rate << " Hz, blocks of " << blockSize;
        }
    }
}

// Every memory is emptied, the pre-delay and diffusers too: nothing of what
// was playing when the Reverb was left comes back when it is chosen again.
TEST (ReverbReset, ForgetsEverythingItHeard)
{
    expectResetForgetsThePast (reverbType);

    Rig rig (reverbType);
    rig.set (preKnob, 1.0f); // half a second of audio waiting in the pre-delay
    rig.set (mixKnob, 1.0f);
    rig.process (noiseBurst (rig.samples (1.0), rig.samples (1.0)));
    rig.effect->reset();

    const Stereo out = rig.silence (1.0);
    EXPECT_LT (energy (out.left, 0, out.size()) + energy (out.right, 0, out.size()), 1.0e-20);
}

TEST (ReverbRobustness, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (reverbType);
}

} // namespace ReverbTestFile
