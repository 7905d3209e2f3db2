#include "effects/ModulationTestRig.h"
#include "support/EffectSweep.h"

#include <juce_dsp/juce_dsp.h>

namespace CombTestFile
{
using namespace ModulationRig;

// Knob order: Rate, Mod, Delay, FB, D/W.
namespace
{
constexpr int rate = 48000;

// Lag of the strongest repetition in a stretch of signal.
int strongestPeriod (const std::vector<float>& signal, int start, int end, int minLag, int maxLag)
{
    int best = minLag;
    double bestSum = -1.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        for (int i = start; i + lag < end; ++i)
            sum += (double) signal[(size_t) i] * signal[(size_t) (i + lag)];
        if (sum > bestSum)
        {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
}
// Energy above `fraction` of the sample rate against all of it, in dB, over
// 8192 Hann-windowed samples from `start`.
double shareAboveDecibels (const std::vector<float>& signal, int start, double fraction)
{
    constexpr int order = 13, size = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> data (2 * size, 0.0f);
    for (int i = 0; i < size; ++i)
        data[(size_t) i] = signal[(size_t) (start + i)] * 0.5f * (1.0f - std::cos (juce::MathConstants<float>::twoPi * (float) i / size));
    fft.performFrequencyOnlyForwardTransform (data.data());
    double above = 0.0, all = 0.0;
    for (int bin = 1; bin < size / 2; ++bin)
    {
        const double energy = (double) data[(size_t) bin] * data[(size_t) bin];
        all += energy;
        if (bin > fraction * size)
            above += energy;
    }
    return 10.0 * std::log10 (above / all + 1.0e-30);
}
} // namespace

TEST (Comb, FullFeedbackRingsAtOneOverTheDelay)
{
    // Slowest LFO and least Mod: for the first quarter second the delay stays
    // within a sample of 10 % of 30 ms, i.e. 144 samples (333 Hz).
    struct Case
    {
        float fbKnob;
        double minRing, maxRing; // level 150..200 ms after the click, against its first 50 ms
    };
    for (const Case c : { Case { 0.0f, 0.0, 1.0e-6 }, Case { 1.0f, 0.2, 1.0 } })
    {
        SCOPED_TRACE (c.fbKnob);
        auto effect = makeSettled (comb, { 0.0f, 0.0f, 1.0f, c.fbKnob, 1.0f }, false);
        auto click = constant (rate / 4, 0.0f);
        click[0] = 1.0f;
        const auto out = run (*effect, both (click));

        const double ring = rms (out.left, 3 * rate / 20, rate / 5);
        EXPECT_GT (ring / rms (out.left, 0, rate / 20), c.minRing);
        EXPECT_LT (ring / rms (out.left, 0, rate / 20), c.maxRing);
        if (c.fbKnob == 1.0f)
        {
            EXPECT_NEAR (strongestPeriod (out.left, rate / 20, rate / 5, 50, 400), 144, 1);
        }
    }
}

TEST (Comb, FullFeedbackDoesNotBuildUpAnOffset)
{
    // 0.995 feedback around a plain loop would lift a steady 0.25 two hundred
    // times; the voice should carry it once, at its level of 1.2.
    auto effect = makeSettled (comb, { 0.5f, 1.0f, 0.5f, 1.0f, 1.0f }, true);
    const auto out = run (*effect, both (constant (2 * rate, 0.25f)));
    double sum = 0.0;
    for (int i = 3 * rate / 2; i < 2 * rate; ++i)
        sum += out.left[(size_t) i];
    EXPECT_NEAR (sum / (rate / 2), 0.25 * 1.2, 0.03);
    EXPECT_LT (peak (out.left, rate, 2 * rate), 0.5f);
}

TEST (Comb, FastestLongestSweepAtFullFeedbackDiesAway)
{
    // Rate, Mod, Delay and FB at 1 move the delay by up to two samples per
    // sample. The allpass read alone fed that loop more than its 0.995
    // feedback lost: two seconds of noise still rang at +25 dBFS twenty
    // seconds later, and most of a tone's energy ended up near Nyquist.
    for (const double sampleRate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (sampleRate);
        const int second = (int) sampleRate;
        auto effect = makeSettled (comb, { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }, false, sampleRate);
        Stereo input { noise (2 * second, 15, 1.0f), noise (2 * second, 16, 1.0f) };
        input.left.resize ((size_t) (6 * second), 0.0f);
        input.right.resize ((size_t) (6 * second), 0.0f);
        const auto out = run (*effect, input);
        for (const auto* side : { &out.left, &out.right })
        {
            EXPECT_LT (peak (*side), 8.0f); // the static loop at this feedback reaches about 10
            EXPECT_LT (peak (*side, 5 * second), 1.0e-3f); // -60 dBFS within 3 s
        }

        auto toneEffect = makeSettled (comb, { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }, false, sampleRate);
        std::vector<float> tone ((size_t) second);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 500.0 * (double) i / sampleRate);
        const auto toneOut = run (*toneEffect, both (tone));
        EXPECT_LT (shareAboveDecibels (toneOut.left, second / 2, 0.4), -12.0);
    }
}

TEST (Comb, EveryCornerAtFullFeedbackFallsBelowMinus60dBFSWithin30Seconds)
{
    // FB 1 rings for a long time, longest with the delay held long (Rate 0),
    // but it must end: a second of full-scale noise, then 30 s of silence.
    constexpr int sampleRate = 44100;
    for (int corner = 0; corner < 16; ++corner)
    {
        for (const bool width : { false, true })
        {
            const Knobs knobs { (float) (corner & 1), (float) ((corner >> 1) & 1), (float) ((corner >> 2) & 1), 1.0f,
                                (float) ((corner >> 3) & 1) };
            SCOPED_TRACE (testing::Message() << "Rate " << knobs[0] << ", Mod " << knobs[1] << ", Delay " << knobs[2]
                                             << ", D/W " << knobs[4] << ", Width " << width);
            auto effect = makeSettled (comb, knobs, width, (double) sampleRate);
            Stereo input { noise (sampleRate, 21, 1.0f), noise (sampleRate, 22, 1.0f) };
            input.left.resize ((size_t) (31 * sampleRate), 0.0f);
            input.right.resize ((size_t) (31 * sampleRate), 0.0f);
            const auto out = run (*effect, input);
            EXPECT_LT (rms (out.left, 30 * sampleRate, 31 * sampleRate), 1.0e-3);
            EXPECT_LT (rms (out.right, 30 * sampleRate, 31 * sampleRate), 1.0e-3);
        }
    }
}

TEST (Comb, ResetRestoresDefaultsAndClearsTheDelay)
{
    expectResetRestoresDefaults (comb, { 0.3f, 0.5f, 0.5f, 0.5f, 0.5f }, false);
    expectSilentAfterReset (comb);
}

TEST (Comb, CleanUnderRandomKnobs)
{
    EffectSweep::expectCleanUnderRandomKnobs (comb);
}

} // namespace CombTestFile
