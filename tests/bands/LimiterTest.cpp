#include "bands/Limiter2.h"
#include "dsp/SineFit.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>

namespace LimiterTestFile
{
namespace
{
enum class Variant { band, master };

const char* nameOf (Variant v) { return v == Variant::band ? "band" : "master"; }

struct Stereo
{
    std::vector<float> left, right;
    size_t size() const { return left.size(); }
};

Stereo makeNoise (int numSamples, float amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    Stereo s { std::vector<float> ((size_t) numSamples), std::vector<float> ((size_t) numSamples) };
    for (size_t i = 0; i < s.size(); ++i)
    {
        s.left[i] = amplitude * (random.nextFloat() * 2.0f - 1.0f);
        s.right[i] = amplitude * (random.nextFloat() * 2.0f - 1.0f);
    }
    return s;
}

Stereo silence (int numSamples)
{
    return { std::vector<float> ((size_t) numSamples), std::vector<float> ((size_t) numSamples) };
}

Stereo concat (const Stereo& a, const Stereo& b)
{
    Stereo s = a;
    s.left.insert (s.left.end(), b.left.begin(), b.left.end());
    s.right.insert (s.right.end(), b.right.begin(), b.right.end());
    return s;
}

Stereo delayed (const Stereo& s, int delay)
{
    Stereo out = silence ((int) s.size());
    for (size_t t = (size_t) delay; t < s.size(); ++t)
    {
        out.left[t] = s.left[t - (size_t) delay];
        out.right[t] = s.right[t - (size_t) delay];
    }
    return out;
}

Stereo tail (const Stereo& s, size_t length)
{
    const auto start = (std::ptrdiff_t) (s.size() - length);
    return { { s.left.begin() + start, s.left.end() }, { s.right.begin() + start, s.right.end() } };
}

// As the band stage and master stage set theirs up.
void configureAsOwnersDo (Limiter2& limiter)
{
    limiter.setAttack (10.0f);
    limiter.setRelease (500.0f);
    limiter.setCeiling (-0.3f);
}

// Feeds the signal through in blocks, cycling over the given block sizes.
Stereo run (Limiter2& limiter, Variant variant, const Stereo& in, std::vector<int> blockSizes = { 512 })
{
    Stereo out = in;
    size_t start = 0;
    for (size_t k = 0; start < in.size(); ++k)
    {
        const int n = (int) std::min ((size_t) blockSizes[k % blockSizes.size()], in.size() - start);
        if (variant == Variant::band)
        {
            juce::AudioBuffer<float> buffer (2, n);
            buffer.copyFrom (0, 0, in.left.data() + start, n);
            buffer.copyFrom (1, 0, in.right.data() + start, n);
            limiter.process (buffer, n);
            std::copy_n (buffer.getReadPointer (0), n, out.left.begin() + (std::ptrdiff_t) start);
            std::copy_n (buffer.getReadPointer (1), n, out.right.begin() + (std::ptrdiff_t) start);
        }
        else
        {
            limiter.process (out.left.data() + start, out.right.data() + start, n);
        }
        start += (size_t) n;
    }
    return out;
}

::testing::AssertionResult sameSamples (const Stereo& actual, const Stereo& expected)
{
    for (size_t t = 0; t < expected.size(); ++t)
        if (actual.left[t] != expected.left[t] || actual.right[t] != expected.right[t])
            return ::testing::AssertionFailure() << "first difference at sample " << t << ": ("
                                                 << actual.left[t] << ", " << actual.right[t] << ") instead of ("
                                                 << expected.left[t] << ", " << expected.right[t] << ")";
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (LimiterEnvelope, TimeIsWhereTheDistanceFallsTo1PercentOrToOneOverE)
{
    for (float rate : { 44100.0f, 48000.0f, 96000.0f })
        for (float ms : { 1.0f, 10.0f, 500.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, " << ms << " ms");
            const double samples = ms * rate / 1000.0;
            // The coefficient is a float near 1; its rounding, raised to tens
            // of thousands of samples, is worth a few tenths of a percent.
            const double tolerance = 0.01;

            Limiter2::FastEnvelope fast;
            fast.setSampleRate (rate);
            fast.setTime (ms);
            EXPECT_NEAR (std::pow ((double) fast.getCoefficient(), samples), 0.01, 0.01 * tolerance);

            EnvelopeDetector rc;
            rc.setTime (ms);
            rc.setSampleRate (rate);
            EXPECT_NEAR (std::pow ((double) rc.getCoefficient(), samples), std::exp (-1.0), std::exp (-1.0) * tolerance);
        }
}

TEST (LimiterEnvelope, ZeroTimeFollowsAtOnceAndNoRateMeans44100)
{
    Limiter2::FastEnvelope fast;
    fast.setSampleRate (48000.0f);
    fast.setTime (0.0f);
    EXPECT_EQ (fast.getCoefficient(), 0.0f);

    EnvelopeDetector rc;
    rc.setTime (-5.0f);
    EXPECT_EQ (rc.getCoefficient(), 0.0f);

    for (float rate : { 0.0f, -48000.0f })
    {
        rc.setSampleRate (rate);
        EXPECT_EQ (rc.getSampleRate(), 44100.0f);
    }
}

TEST (Limiter, OwnersSettingsGiveTenMillisecondsOfLookAheadAtEveryRate)
{
    Limiter2 limiter (44100.0f);
    configureAsOwnersDo (limiter);
    EXPECT_EQ (limiter.getLookAhead(), 441);
    EXPECT_NEAR (limiter.getCeiling(), 0.966051f, 1.0e-6f);

    // Past 1023 samples the delay line has to grow to hold it.
    for (const auto& [rate, lookAhead] : { std::pair { 48000.0f, 480 }, { 192000.0f, 1920 }, { 44100.0f, 441 } })
    {
        limiter.setSampleRate (rate);
        EXPECT_EQ (limiter.getLookAhead(), lookAhead) << rate;
    }

    limiter.setSampleRate (96000.0f);
    EXPECT_EQ (limiter.getLookAhead(), 960);
    EXPECT_NEAR (limiter.getCeiling(), 0.966051f, 1.0e-6f);
    EXPECT_NEAR (limiter.getAttackEnvelope().getCoefficient(), std::pow (0.01, 1000.0 / (10.0 * 96000.0)), 1.0e-7);
    EXPECT_NEAR (limiter.getReleaseEnvelope().getCoefficient(), std::pow (0.01, 1000.0 / (500.0 * 96000.0)), 1.0e-7);
}

TEST (Limiter, SignalUnderTheCeilingComesOutDelayedAndUntouched)
{
    const struct { Variant variant; float attackMs; float rate; int delay; } cases[] = {
        { Variant::band, 10.0f, 44100.0f, 441 },
        { Variant::master, 10.0f, 44100.0f, 441 },
        { Variant::band, 1.0f, 44100.0f, 44 },
        { Variant::master, 50.0f, 44100.0f, 2205 }, // the line grows past its 1024 samples
        { Variant::band, 10.0f, 192000.0f, 1920 },
        { Variant::band, 0.0f, 44100.0f, 0 },
    };
    // Blocks of one sample, odd sizes, and one larger than any announced.
    const auto in = makeNoise (16000, 0.95f, 21);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << nameOf (c.variant) << ", attack " << c.attackMs << " ms at " << c.rate);
        Limiter2 limiter (44100.0f);
        configureAsOwnersDo (limiter);
        limiter.setSampleRate (c.rate);
        limiter.setAttack (c.attackMs);
        ASSERT_EQ (limiter.getLookAhead(), c.delay);

        EXPECT_TRUE (sameSamples (run (limiter, c.variant, in, { 1, 17, 441, 512, 5000, 64 }), delayed (in, c.delay)));
    }
}

// While it limits, the limiter works a block in runs (the envelope, then that
// run's gains and output); the output must not depend on where the host's
// blocks or those runs begin. Loud noise that comes and goes, so the
// envelope attacks, holds and releases, against one long block.
TEST (Limiter, LimitingGivesTheSameBitsWhateverTheBlockSizes)
{
    auto in = makeNoise (40000, 3.0f, 5);
    for (size_t t = 0; t < in.size(); ++t)
        if ((t / 7000) % 2 == 1)
        {
            in.left[t] *= 0.05f;
            in.right[t] *= 0.05f;
        }
    in.left[12345] = 9.0f; // one peak far above the rest

    for (auto variant : { Variant::band, Variant::master })
        for (float rate : { 48000.0f, 96000.0f })
        {
            SCOPED_TRACE (testing::Message() << nameOf (variant) << " at " << rate);
            const auto render = [&] (std::vector<int> blockSizes)
            {
                Limiter2 limiter (rate);
                configureAsOwnersDo (limiter);
                limiter.setSampleRate (rate);
                return run (limiter, variant, in, std::move (blockSizes));
            };
            const auto whole = render ({ 40000 });
            EXPECT_TRUE (sameSamples (render ({ 1, 3, 63, 64, 65, 127, 700, 2, 4096 }), whole));
            EXPECT_TRUE (sameSamples (render ({ 512 }), whole));
        }
}

TEST (Limiter, FullScaleSineIsDelayedAndHeldAtTheCeiling)
{
    constexpr double cyclesPerSample = 1000.0 / 44100.0;
    const auto sine = makeSine (2 * 44100, cyclesPerSample);
    const Stereo in { sine, sine };

    for (auto variant : { Variant::band, Variant::master })
    {
        SCOPED_TRACE (nameOf (variant));
        Limiter2 limiter (44100.0f);
        configureAsOwnersDo (limiter);
        const float ceiling = limiter.getCeiling();
        const auto out = run (limiter, variant, in);

        // sin (0) is 0, so the first sound is the second input sample.
        size_t firstSound = 0;
        while (firstSound < out.size() && out.left[firstSound] == 0.0f)
            ++firstSound;
        EXPECT_EQ (firstSound, 442u);

        // The gain stays between ceiling / peak and 1 throughout; any other
        // alignment than 441 samples breaks that near the zero crossings.
        float peak = 0.0f, settledPeak = 0.0f;
        for (size_t t = 441; t < out.size(); ++t)
        {
            const float source = in.left[t - 441];
            if (std::abs (source) > 0.2f)
            {
                const float gain = out.left[t] / source;
                ASSERT_GE (gain, ceiling - 1.0e-4f) << "sample " << t;
                ASSERT_LE (gain, 1.0f) << "sample " << t;
            }
            ASSERT_EQ (out.right[t], out.left[t]);
            peak = std::max (peak, std::abs (out.left[t]));
            if (t >= out.size() - 22050)
                settledPeak = std::max (settledPeak, std::abs (out.left[t]));
        }
        EXPECT_LE (peak, ceiling + 0.002f);
        EXPECT_NEAR (settledPeak, ceiling, 0.002f);
    }
}

TEST (Limiter, WhatEmptiesTheDelayLine)
{
    // A block below the ceiling, then zero blocks or a clear, then a new block.
    // Zero blocks are short so the first block is still in the line after them.
    // The same rate again, or a new one (whose look-ahead is 480 samples).
    enum class Action { zeroBlocks, clear, setSampleRate, newSampleRate };
    const struct { Variant variant; Action action; int zeroBlocks; bool empties; } cases[] = {
        { Variant::band, Action::zeroBlocks, 5, false },
        // Six short zero blocks do not yet flush the line: clearing would cut
        // off what it still holds.
        { Variant::band, Action::zeroBlocks, 6, false },
        { Variant::band, Action::zeroBlocks, 28, true },
        { Variant::master, Action::zeroBlocks, 6, false },
        { Variant::band, Action::clear, 0, true },
        { Variant::master, Action::clear, 0, false },
        { Variant::band, Action::setSampleRate, 0, true },
        { Variant::master, Action::setSampleRate, 0, false },
        { Variant::band, Action::newSampleRate, 0, true },
        { Variant::master, Action::newSampleRate, 0, true },
    };
    const auto first = makeNoise (1024, 0.9f, 1);
    const auto next = makeNoise (1024, 0.9f, 2);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << nameOf (c.variant) << ", action " << (int) c.action << ", "
                                         << c.zeroBlocks << " zero blocks");
        Limiter2 limiter (44100.0f);
        configureAsOwnersDo (limiter);

        run (limiter, c.variant, first);
        const auto zeros = silence (16 * c.zeroBlocks);
        run (limiter, c.variant, zeros, { 16 });
        if (c.action == Action::clear)
            limiter.clear();
        if (c.action == Action::setSampleRate)
            limiter.setSampleRate (44100.0f);
        if (c.action == Action::newSampleRate)
            limiter.setSampleRate (48000.0f);
        const auto out = run (limiter, c.variant, next);

        const auto expected = c.empties ? delayed (next, limiter.getLookAhead())
                                        : tail (delayed (concat (concat (first, zeros), next), 441), next.size());
        EXPECT_TRUE (sameSamples (out, expected));
    }
}

TEST (Limiter, ClearAlsoForgetsTheGainReduction)
{
    Limiter2 limiter (44100.0f);
    configureAsOwnersDo (limiter);
    run (limiter, Variant::band, makeNoise (2048, 4.0f, 8));

    limiter.clear();
    const auto quiet = makeNoise (2048, 0.5f, 9);
    EXPECT_TRUE (sameSamples (run (limiter, Variant::band, quiet), delayed (quiet, 441)));
}

TEST (Limiter, InfOrNanInTheInputCostsOnlyTheBlocksItPassesThrough)
{
    for (float bad : { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        SCOPED_TRACE (bad);
        Limiter2 limiter (44100.0f);
        configureAsOwnersDo (limiter);

        auto in = makeNoise (4096, 0.9f, 4);
        constexpr size_t badSample = 300;
        in.left[badSample] = bad;
        const auto out = run (limiter, Variant::master, in, { 256 });

        // The bad sample leaves the line at badSample + 441; every later block
        // is clean again.
        const size_t cleanFrom = 1024;
        EXPECT_TRUE (sameSamples (tail (out, out.size() - cleanFrom), tail (delayed (in, 441), out.size() - cleanFrom)));
    }
}

} // namespace LimiterTestFile
