#include "dsp/SwitchFade.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace SwitchFadeTestFile
{
namespace
{
constexpr double rate = 48000.0; // a 480-sample fade, a 1440-sample resume wait

std::vector<float> gains (SwitchFade& fade, int numSamples)
{
    std::vector<float> out ((size_t) numSamples);
    fade.fill (out.data(), numSamples);
    return out;
}

// Largest step between neighbouring gains: a raised cosine over 480 samples
// moves by at most pi / 2 / 480 per sample.
float largestStep (const std::vector<float>& g)
{
    float largest = 0.0f;
    for (size_t i = 1; i < g.size(); ++i)
        largest = std::max (largest, std::abs (g[i] - g[i - 1]));
    return largest;
}
constexpr float smoothStep = 3.3e-3f;
} // namespace

// The gain follows the switch without a step, whenever the switch comes:
// straight through, turned back halfway, after a wait, at a new rate.
TEST (SwitchFade, GainNeverStepsAndEndsExactly)
{
    SwitchFade fade;
    fade.prepare (rate);
    fade.jumpTo (false);

    // On, then back off halfway: the gain turns round where it stands.
    fade.setTarget (true);
    auto g = gains (fade, 240);
    EXPECT_NEAR (g.back(), 0.5f, 0.01f);
    fade.setTarget (false);
    const auto back = gains (fade, 600);
    g.insert (g.end(), back.begin(), back.end());
    EXPECT_LE (largestStep (g), smoothStep);
    EXPECT_EQ (g.back(), 0.0f);
    EXPECT_TRUE (fade.isFullyOff());

    // A wait holds the gain at 0 and says so, then the fade runs.
    fade.setTarget (true, fade.getResumeLength());
    EXPECT_TRUE (fade.isWaiting());
    g = gains (fade, fade.getResumeLength());
    EXPECT_EQ (*std::max_element (g.begin(), g.end()), 0.0f);
    EXPECT_FALSE (fade.isWaiting());

    // Half through, the rate doubles: the fade keeps its progress.
    g = gains (fade, 240);
    fade.prepare (2.0 * rate);
    const auto after = gains (fade, 1000);
    g.insert (g.end(), after.begin(), after.end());
    EXPECT_LE (largestStep (g), smoothStep);
    EXPECT_EQ (g.back(), 1.0f);
    EXPECT_TRUE (fade.isFullyOn());
}

// Every channel of a blend gets the same gains, and the fade advances once
// per sample, not once per channel.
TEST (SwitchFade, ChannelsShareOneFade)
{
    SwitchFade blended, reference;
    for (auto* fade : { &blended, &reference })
    {
        fade->prepare (rate);
        fade->jumpTo (false);
        fade->setTarget (true);
    }
    std::vector<float> offLeft (300, 1.0f), offRight (300, 2.0f), onLeft (300, 0.0f), onRight (300, 0.0f);
    float* off[] = { offLeft.data(), offRight.data() };
    const float* on[] = { onLeft.data(), onRight.data() };
    blended.mix (off, on, 2, 300);
    const auto g = gains (reference, 300);
    for (size_t i = 0; i < g.size(); ++i)
    {
        ASSERT_FLOAT_EQ (offLeft[i], 1.0f - g[i]) << i;
        ASSERT_FLOAT_EQ (offRight[i], 2.0f * (1.0f - g[i])) << i;
    }
    EXPECT_EQ (gains (blended, 1), gains (reference, 1));
}
} // namespace SwitchFadeTestFile
