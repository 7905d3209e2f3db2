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
