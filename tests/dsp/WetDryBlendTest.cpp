#include "dsp/WetDryBlend.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace WetDryBlendTestFile
{
namespace
{
std::vector<float> signal (int numSamples, float scale)
{
    std::vector<float> samples ((size_t) numSamples);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = scale * (float) ((i * 37 + 11) % 101) / 101.0f - 0.3f;
    return samples;
}
} // namespace

// The blend gives the bits of its separate passes: the wet faded sample by
// sample, the output scaled by the block's dry gain, then the two added.
// After a moved D/W knob the block fades; once the fade has landed it does not.
TEST (WetDryBlend, GivesTheBitsOfFadingTheWetScalingTheDryAndAddingThem)
{
    struct Case
    {
        int numChannels, numSamples;
        bool moveKnob;
    };
    for (const auto c : { Case { 2, 512, true }, Case { 2, 512, false }, Case { 1, 7, true }, Case { 2, 1, true },
                          Case { 1, 333, false } })
    {
        SCOPED_TRACE (testing::Message() << c.numChannels << " channels, " << c.numSamples << " samples, knob "
                                         << (c.moveKnob ? "moved" : "resting"));
        WetDryBlend blend (48000.0f, 0.707f, 0.707f), reference (48000.0f, 0.707f, 0.707f);
        blend.setMix (0.3f);
        reference.setMix (0.3f);
        const float makeUp = 1.7f;
        if (! c.moveKnob) // a block that lands the fade first
        {
            blend.nextBlock (64, makeUp);
            reference.nextBlock (64, makeUp);
        }

        std::vector<std::vector<float>> outputs, wets;
        for (int channel = 0; channel < c.numChannels; ++channel)
        {
            outputs.push_back (signal (c.numSamples, 1.0f + (float) channel));
            wets.push_back (signal (c.numSamples, -0.6f - (float) channel));
        }
        auto expected = outputs;
        const auto gains = reference.nextBlock (c.numSamples, makeUp);
        ASSERT_EQ (gains.wetStep != 0.0f, c.moveKnob);
        for (int channel = 0; channel < c.numChannels; ++channel)
        {
            float wetGain = gains.wetStart;
            for (size_t i = 0; i < (size_t) c.numSamples; ++i)
            {
                const float wet = wets[(size_t) channel][i] * wetGain;
                const float dry = expected[(size_t) channel][i] * gains.dry;
                expected[(size_t) channel][i] = dry + wet;
                wetGain += gains.wetStep;
            }
        }

        float* outputPointers[] = { outputs[0].data(), c.numChannels > 1 ? outputs[1].data() : nullptr };
        float* wetPointers[] = { wets[0].data(), c.numChannels > 1 ? wets[1].data() : nullptr };
        blend.blend (outputPointers, wetPointers, c.numChannels, c.numSamples, makeUp);
        for (int channel = 0; channel < c.numChannels; ++channel)
            EXPECT_EQ (0, std::memcmp (outputs[(size_t) channel].data(), expected[(size_t) channel].data(),
                                       (size_t) c.numSamples * sizeof (float)))
                << "channel " << channel;
    }
}
// The per-sample law: a D/W jump moves both gains over 10 ms whatever the
// blocks, so ragged blocks give the bits of whole ones; once there, the
// blend rests on exactly the gains a still knob gives.
TEST (WetDryBlend, SmoothBlendIsTheSameForRaggedBlocksAndLandsOnTheRestingGains)
{
    constexpr int numSamples = 2048;
    const auto dryIn = signal (numSamples, 1.0f), wetIn = signal (numSamples, -0.7f);
    const auto render = [&] (std::initializer_list<int> blockSizes)
    {
        WetDryBlend blend (48000.0f, 0.2f, 0.9f);
        blend.setMix (0.85f);
        auto out = dryIn;
        auto wet = wetIn;
        int done = 0;
        for (size_t k = 0; done < numSamples; ++k)
        {
            const int n = std::min (numSamples - done, *(blockSizes.begin() + (long) (k % blockSizes.size())));
            blend.blendSmoothly (out.data() + done, wet.data() + done, n, 1.3f);
            done += n;
        }
        return out;
    };
    const auto whole = render ({ 512 });
    const auto ragged = render ({ 1, 7, 64, 300 });
    ASSERT_EQ (0, std::memcmp (whole.data(), ragged.data(), sizeof (float) * numSamples));

    // 480 samples at 48 kHz: from there on, the resting gains.
    const float dry = fastSqrt (1.0f - 0.85f), wetGain = fastSqrt (0.85f) * 1.3f;
    for (size_t i = 480; i < (size_t) numSamples; ++i)
        ASSERT_EQ (whole[i], dryIn[i] * dry + wetIn[i] * wetGain) << "sample " << i;
    // Halfway through the ramp it is not there yet.
    EXPECT_NE (whole[100], dryIn[100] * dry + wetIn[100] * wetGain);
}
} // namespace WetDryBlendTestFile
