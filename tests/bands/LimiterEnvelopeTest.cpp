#include "bands/Limiter2.h"
#include "bands/LimiterEnvelope.h"
#include "dsp/WideLanes.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace LimiterEnvelopeTestFile
{
namespace
{
// As the limiter's owners set it up (10 ms attack and look-ahead, 500 ms
// release, -0.3 dB ceiling), read back from the limiter itself.
struct OwnersLimiter
{
    explicit OwnersLimiter (double rate) : limiter ((float) rate)
    {
        limiter.setAttack (10.0f);
        limiter.setRelease (500.0f);
        limiter.setCeiling (-0.3f);
    }

    LimiterEnvelope::Settings settings() const
    {
        return { limiter.getLookAhead(), limiter.getAttackEnvelope().getCoefficient(),
                 limiter.getReleaseEnvelope().getCoefficient() };
    }

    float ceiling() const { return limiter.getCeiling(); }

    Limiter2 limiter;
};

// The peaks a limiter sees on loud material: tones and noise up to +16 dB,
// stepping between loud and quiet every 50 ms, so the envelope attacks,
// holds and releases from far above the ceiling and from just over it.
std::vector<float> loudPeaks (double rate, double seconds, float ceiling)
{
    juce::Random random (3);
    std::vector<float> peaks ((size_t) (rate * seconds));
    for (size_t i = 0; i < peaks.size(); ++i)
    {
        const double t = (double) i / rate;
        const double level = ((int) (t / 0.05) % 2 == 0) ? 6.0 : 0.7;
        const double x = level * (0.6 * std::sin (2.0 * 3.14159265 * 97.0 * t) + 0.4 * (random.nextDouble() * 2.0 - 1.0));
        peaks[i] = std::max ((float) std::abs (x), ceiling);
    }
    return peaks;
}

struct Envelopes
{
    std::vector<float> plain, fused;
};

Envelopes followBoth (const LimiterEnvelope::Settings& settings, const std::vector<float>& peaks,
                      LimiterEnvelope::State start)
{
    Envelopes e { std::vector<float> (peaks.size()), std::vector<float> (peaks.size()) };
    auto plainState = start, fusedState = start;
    LimiterEnvelope::followPlain (plainState, settings, peaks.data(), e.plain.data(), (int) peaks.size());
    LimiterEnvelope::followFused (fusedState, settings, peaks.data(), e.fused.data(), (int) peaks.size());
    return e;
}
} // namespace

// The limiter's gain is ceiling / envelope, so a relative difference in the
// envelope is the relative difference of its output.
TEST (LimiterEnvelope, FusedStepsStayWithinAFewMillionthsOfThePlainOnesAtEveryRate)
{
    if (! cpuHasFma())
        GTEST_SKIP() << "no FMA on this CPU: the plain steps run everywhere";

    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        const OwnersLimiter owners (rate);
        const float ceiling = owners.ceiling();
        const auto peaks = loudPeaks (rate, 20.0, ceiling);
        const auto e = followBoth (owners.settings(), peaks, { 0, ceiling, ceiling });
        double worst = 0.0;
        for (size_t i = 0; i < peaks.size(); ++i)
            worst = std::max (worst, std::abs ((double) e.fused[i] - e.plain[i]) / e.plain[i]);
        // Measured: 0.9e-6 to 3.5e-6, growing with the rate (longer time
        // constants); the limiter's output may move by at most 1e-5.
        EXPECT_LT (worst, 8.0e-6);
        EXPECT_GT (worst, 0.0) << "the fused steps did not run";
    }
}

// A release from far above the held peak is where the plain steps' own
// rounding adds up; there (envelope and peak in different binades) the
// steps stay plain, to the bit.
TEST (LimiterEnvelope, AReleaseFromFarAboveThePeakTakesThePlainStepsExactly)
{
    if (! cpuHasFma())
        GTEST_SKIP() << "no FMA on this CPU: the plain steps run everywhere";

    const double rate = 96000.0;
    const OwnersLimiter owners (rate);
    const float ceiling = owners.ceiling();
    const std::vector<float> peaks ((size_t) rate, ceiling);
    auto settings = owners.settings();
    settings.holdLength = (int) peaks.size() + 1;
    const auto e = followBoth (settings, peaks, { 0, ceiling, 5.73f });

    size_t plainSteps = 0;
    for (size_t i = 0; i < peaks.size() && e.plain[i] >= 1.0f; ++i, ++plainSteps)
        ASSERT_EQ (e.fused[i], e.plain[i]) << "sample " << i;
    EXPECT_GT (plainSteps, 10000u);
}
} // namespace LimiterEnvelopeTestFile
