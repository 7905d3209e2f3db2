#include "dsp/WetDryBlend.h"

#include <gtest/gtest.h>
#include <cstring>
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

// The blend gives the bits of its separate passes: the wet and the output
// each faded sample by sample, then the two added. After a moved D/W knob
// the block fades; once the fade has landed it does not.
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
            blend.nextFade (480, makeUp);
            reference.nextFade (480, makeUp);
        }

        std::vector<std::vector<float>> outputs, wets;
        for (int channel = 0; channel < c.numChannels; ++channel)
        {
            outputs.push_back (signal (c.numSamples, 1.0f + (float) channel));
            wets.push_back (signal (c.numSamples, -0.6f - (float) channel));
        }
        auto expected = outputs;
        const auto gains = reference.nextFade (c.numSamples, makeUp);
        ASSERT_EQ (gains.wetStep != 0.0f, c.moveKnob);
        ASSERT_EQ (gains.dryStep != 0.0f, c.moveKnob);
        for (int channel = 0; channel < c.numChannels; ++channel)
        {
            float wetGain = gains.wetStart, dryGain = gains.dry;
            for (size_t i = 0; i < (size_t) c.numSamples; ++i)
            {
                const float wet = wets[(size_t) channel][i] * wetGain;
                const float dry = expected[(size_t) channel][i] * dryGain;
                expected[(size_t) channel][i] = dry + wet;
                wetGain += gains.wetStep;
                dryGain += gains.dryStep;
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
} // namespace WetDryBlendTestFile
