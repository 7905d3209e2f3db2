#include "support/EffectSweep.h"
#include "effects/DynamicsRig.h"
#include "effects/ModulationTestRig.h"

namespace CompressorTestFile
{
using namespace DynamicsRig;

namespace
{
constexpr int compressorType = 18;
enum Control { thresh, ratio, attack, release, gain };

float thresholdLevel (float knob) { return (float) std::pow (10.0, (66.0 * knob - 60.0) / 20.0); }

// Thresh knob for a threshold level.
float threshKnobFor (float level) { return (float) ((20.0 * std::log10 (level) + 60.0) / 66.0); }

// The gain the compressor settles to for a held level, as output / input.
float settledGain (const Controls& controls, float level)
{
    Rig rig (compressorType);
    rig.set (controls);
    rig.settle (constant (level), 200);
    return rig.run (rig.block, constant (level))[0].back() / level;
}

// Gain per sample (output / input) of one channel.
std::vector<float> gainsOf (const Stereo& out, float level)
{
    std::vector<float> gains;
    for (const float sample : out[0])
        gains.push_back (sample / level);
    return gains;
}
} // namespace

TEST (CompressorTest, RatioKnobFollowsItsTable)
{
    // Threshold at -60 dB and a level 500 times above it: the ratio shows as
    // ln(level / T) / ln(output / T).
    const float t = thresholdLevel (0.0f);
    const struct { float knob, ratio; } cases[] = { { 0.0f, 1.0f }, { 0.25f, 1.673f }, { 0.5f, 2.660f },
                                                    { 0.75f, 5.253f }, { 1.0f, 55.93f } };
    for (const auto& c : cases)
    {
        const float output = 0.5f * settledGain ({ { thresh, 0.0f }, { ratio, c.knob } }, 0.5f);
        const double measured = std::log (0.5 / t) / std::log (output / t);
        EXPECT_NEAR (measured, c.ratio, 0.0006 * c.ratio) << "Ratio " << c.knob;
    }
}

TEST (CompressorTest, StaticCurveAboveTheThresholdAndUnityBelow)
{
    const struct { float threshKnob, ratioKnob, ratio, level; } cases[] = {
        { 0.5f,  0.5f, 2.6597f, 0.5f },  // -27 dB threshold, 21 dB over
        { 0.8f,  0.5f, 2.6597f, 1.5f },
        { 0.8f,  1.0f, 55.927f, 1.5f },
        { 0.5f,  1.0f, 55.927f, 0.04f }, // just below -27 dB
        { 1.0f,  1.0f, 55.927f, 1.99f }, // below +6 dB: untouched
    };
    for (const auto& c : cases)
    {
        const float t = thresholdLevel (c.threshKnob);
        const float expected = c.level > t ? t * std::pow (c.level / t, 1.0f / c.ratio) : c.level;
        const float output = c.level * settledGain ({ { thresh, c.threshKnob }, { ratio, c.ratioKnob } }, c.level);
        EXPECT_NEAR (output, expected, 3.0e-4f * expected) << "Thresh " << c.threshKnob << ", level " << c.level;
    }
}

TEST (CompressorTest, AttackAndReleaseReach99PercentInTheirTimes)
{
    // Threshold 0.5, a step 0.1 -> 1.0 and back; the gain falls within the
    // attack time and recovers within the release time (plus the few percent
    // the detector takes to drop below the threshold). The knobs are set
    // before the host's rate arrives, as the editor's defaults are, and the
    // times follow the rate.
    const struct { double rate; float attackKnob, attackMs, releaseKnob, releaseMs; } cases[] = {
        { 44100.0, 0.0f, 0.3f, 0.0f, 5.0f },
        { 44100.0, 0.3f, 1.714f, 0.5f, 70.71f },
        { 44100.0, 1.0f, 100.0f, 1.0f, 1000.0f },
        { 96000.0, 0.3f, 1.714f, 0.5f, 70.71f },
    };
    for (const auto& c : cases)
    {
        Rig rig (compressorType);
        rig.set ({ { thresh, threshKnobFor (0.5f) }, { ratio, 1.0f }, { attack, c.attackKnob }, { release, c.releaseKnob } });
        rig.effect->prepareToPlay (c.rate, rig.block);
        rig.settle (constant (0.1f));
        const double samplesPerMs = c.rate / 1000.0;

        const auto down = gainsOf (rig.run ((int) c.rate, constant (1.0f)), 1.0f);
        const float compressed = down.back();
        ASSERT_LT (compressed, 0.6f);
        size_t attackSamples = 0;
        while (attackSamples < down.size() && down[attackSamples] - compressed > 0.01f * (1.0f - compressed))
            ++attackSamples;
        // Float rounding in the gain recursion moves the 1 % point by a few samples on the slowest setting.
        EXPECT_NEAR ((double) attackSamples, c.attackMs * samplesPerMs, 1.5 + 0.002 * c.attackMs * samplesPerMs)
            << c.rate << " Hz, Atk " << c.attackKnob;

        const auto up = gainsOf (rig.run (2 * (int) c.rate, constant (0.1f)), 0.1f);
        size_t releaseSamples = 0;
        while (releaseSamples < up.size() && 1.0f - up[releaseSamples] > 0.01f * (1.0f - compressed))
            ++releaseSamples;
        EXPECT_GT ((double) releaseSamples, 0.99 * c.releaseMs * samplesPerMs) << c.rate << " Hz, Rel " << c.releaseKnob;
        EXPECT_LT ((double) releaseSamples, 1.06 * c.releaseMs * samplesPerMs) << c.rate << " Hz, Rel " << c.releaseKnob;
    }
}

TEST (CompressorTest, SilenceInGivesExactSilenceOut)
{
    Rig rig (compressorType);
    rig.set ({ { thresh, 0.0f }, { ratio, 1.0f }, { gain, 1.0f } });
    rig.settle (noiseBursts());
    const auto out = rig.run (44100, constant (0.0f));
    for (const auto& channel : out)
        for (const float sample : channel)
            ASSERT_EQ (sample, 0.0f);
}

TEST (CompressorTest, EachSideIsCompressedByItsOwnLevel)
{
    Rig rig (compressorType);
    rig.set ({ { thresh, threshKnobFor (0.5f) }, { ratio, 1.0f } });
    rig.settle (constant (1.0f, 0.1f), 200);
    const auto out = rig.run (rig.block, constant (1.0f, 0.1f));
    EXPECT_LT (out[0].back(), 0.6f);
    EXPECT_NEAR (out[1].back(), 0.1f, 1.0e-6f);
}

// The detector, curve and gain run in chunks within a block, each chunk's
// gains beside the next one's detector: how the host cuts the blocks, and
// where they end within a chunk, must not change a bit.
TEST (CompressorTest, SameBitsWhateverTheBlockSizes)
{
    using namespace ModulationRig;
    const Knobs compressing { 0.6f, 0.8f, 0.1f, 0.3f, 0.5f };
    // Loud, then quiet long enough for the gain to come all the way back
    // (the detector alone runs then), then loud again.
    ModulationRig::Stereo input { noise (20000, 41, 0.9f), noise (20000, 42) };
    for (auto* channel : { &input.left, &input.right })
        for (size_t i = 3000; i < 15000; ++i)
            (*channel)[i] *= 0.02f;
    const auto expected = run (*makeSettled (compressorType, compressing, false), input, { 512 });
    for (const auto& blocks : { std::vector<int> { 1, 63, 64, 65, 700 }, std::vector<int> { 4096 }, std::vector<int> { 127, 3 } })
    {
        const auto actual = run (*makeSettled (compressorType, compressing, false), input, blocks);
        ASSERT_EQ (actual.left, expected.left) << "first block " << blocks[0];
        ASSERT_EQ (actual.right, expected.right) << "first block " << blocks[0];
    }
    ASSERT_NE (expected.left, input.left);
}

// With both sides below the threshold and the gain at rest, only the
// detectors run, and from the block's loudest level on. What they end on is
// heard once the threshold drops under it. Each quiet side beside a loud one
// takes the full path: the two must agree to the bit.
TEST (CompressorTest, QuietBlocksLeaveTheDetectorsWhereTheFullPathDoes)
{
    using namespace ModulationRig;
    // Steps down at different places, so each detector is still letting go
    // at the end: where it starts from matters to the last sample.
    const auto stepDown = [] (int at)
    {
        auto signal = constant (6000, 0.001f);
        std::fill (signal.begin(), signal.begin() + at, 0.05f);
        return signal;
    };
    const ModulationRig::Stereo quiet { stepDown (700), stepDown (300) };
    const auto loud = noise (6000, 44, 0.9f);
    const auto tail = constant (2000, 0.001f);
    const std::vector<float> loudTail (loud.begin(), loud.begin() + 2000);
    const Knobs knobs { threshKnobFor (0.095f), 0.8f, 0.1f, 1.0f, 0.0f };
    for (const auto& blocks : { std::vector<int> { 512 }, std::vector<int> { 1, 63, 64, 65, 700 } })
    {
        auto alone = makeSettled (compressorType, knobs, false);
        auto leftBesideLoud = makeSettled (compressorType, knobs, false);
        auto rightBesideLoud = makeSettled (compressorType, knobs, false);
        run (*alone, quiet, blocks);
        run (*leftBesideLoud, { quiet.left, loud }, blocks);
        run (*rightBesideLoud, { loud, quiet.right }, blocks);

        // The threshold drops below the quiet level: the detectors' history
        // now sets the gain.
        for (auto* effect : { alone.get(), leftBesideLoud.get(), rightBesideLoud.get() })
            effect->setParameter (thresh, threshKnobFor (0.0005f));
        const auto actual = run (*alone, { tail, tail }, blocks);
        ASSERT_EQ (actual.left, run (*leftBesideLoud, { tail, loudTail }, blocks).left) << "first block " << blocks[0];
        ASSERT_EQ (actual.right, run (*rightBesideLoud, { loudTail, tail }, blocks).right) << "first block " << blocks[0];
        ASSERT_NE (actual.left, tail);
    }
}

TEST (CompressorTest, GainIsUpTo16Decibels)
{
    EXPECT_NEAR (settledGain ({ { gain, 1.0f } }, 0.1f), 6.30957f, 1.0e-4f);
    EXPECT_NEAR (settledGain ({ { gain, 0.5f } }, 0.1f), 2.51189f, 1.0e-4f);
}

TEST (CompressorTest, ResetRestoresDefaults)
{
    // reset() leaves Rel at 0.3 rather than its 0.5 default; a low threshold
    // and full ratio set afterwards make the times audible.
    expectResetRestoresDefaults (compressorType, { { release, 0.3f } }, { { thresh, 0.5f }, { ratio, 1.0f } });
}

TEST (CompressorTest, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (compressorType);
}

} // namespace CompressorTestFile
