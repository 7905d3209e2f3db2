#include "regression/SoundRegressionCases.h"

#include <gtest/gtest.h>
#include <cmath>

namespace SoundRegressionTestFile
{
namespace
{
const juce::File fixtureDirectory { ZUTRIAX_SOUND_FIXTURE_DIR };
} // namespace

// Settings set live at 44.1 kHz sound exactly as they did when the reference
// renders were written, for every effect type, the crossover and the limiters.
TEST (SoundRegression, MatchesReferenceRendersAt44k1)
{
    for (const auto& c : SoundRegression::cases())
    {
        SCOPED_TRACE (c.name);
        juce::AudioBuffer<float> expected;
        ASSERT_TRUE (SoundRegression::read (SoundRegression::fileFor (fixtureDirectory, c), expected))
            << "missing or short reference render";

        const auto actual = SoundRegression::render (c);
        float worst = 0.0f;
        int worstIndex = 0;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < SoundRegression::capturedSamples; ++i)
            {
                const float difference = std::abs (actual.getSample (channel, i) - expected.getSample (channel, i));
                if (! (difference <= worst)) // NaN counts as worst too
                {
                    worst = difference;
                    worstIndex = i;
                }
            }
        EXPECT_LE (worst, c.tolerance) << "first worst difference at sample " << worstIndex;
        // A reference of silence would prove nothing.
        EXPECT_GT (expected.getMagnitude (0, SoundRegression::capturedSamples), 1.0e-3f);
    }
}

} // namespace SoundRegressionTestFile
