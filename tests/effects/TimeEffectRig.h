#pragma once

#include "effects/EffectCatalogue.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// Drives one of the time effects (Delay, EnvDelay, PingPong, Reverb) block by
// block as the effect slot does, and measures what a listener hears of it:
// where repeats land, how loud they are, how fast a tail dies.
namespace TimeEffectRig
{
struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo (int numSamples = 0) : left ((size_t) numSamples), right ((size_t) numSamples) {}
    int size() const { return (int) left.size(); }
    std::vector<float>& operator[] (int channel) { return channel == 0 ? left : right; }
    const std::vector<float>& operator[] (int channel) const { return channel == 0 ? left : right; }
};

// A host play head that reports only a tempo.
struct TempoPlayHead final : public juce::AudioPlayHead
{
    explicit TempoPlayHead (double bpmToReport) : bpm (bpmToReport) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }

    double bpm;
};

struct Rig
{
    explicit Rig (int type, double sampleRate = 44100.0, int blockSize = 512)
        : effect (EffectCatalogue::createEffect (type)), rate (sampleRate), block (blockSize)
    {
        effect->prepareToPlay (rate, block);
    }

    void set (int index, float value) { effect->setParameter (index, value); }

    // Runs input through the effect in whole blocks (the last one may be short).
    Stereo process (const Stereo& input)
    {
        Stereo output = input;
        juce::AudioBuffer<float> buffer;
        juce::MidiBuffer midi;
        for (int start = 0; start < input.size(); start += block)
        {
            const int n = std::min (block, input.size() - start);
            float* channels[] = { output.left.data() + start, output.right.data() + start };
            buffer.setDataToReferTo (channels, 2, n);
            effect->processBlock (buffer, midi);
        }
        return output;
    }

    Stereo silence (double seconds) { return process (Stereo ((int) (seconds * rate))); }

    int samples (double seconds) const { return (int) std::lround (seconds * rate); }

    std::unique_ptr<ZuFxProcessorBase> effect;
    double rate;
    int block;
};

inline Stereo impulse (int numSamples, float left, float right)
{
    Stereo s (numSamples);
    s.left[0] = left;
    s.right[0] = right;
    return s;
}

inline std::vector<float> minus (const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> d (a.size());
    for (size_t i = 0; i < a.size(); ++i)
        d[i] = a[i] - b[i];
    return d;
}

inline double energy (const std::vector<float>& s, int from, int to)
{
    double sum = 0.0;
    for (int i = std::max (0, from); i < std::min (to, (int) s.size()); ++i)
        sum += (double) s[(size_t) i] * s[(size_t) i];
    return sum;
}

inline double rms (const std::vector<float>& s, int from, int to)
{
    return std::sqrt (energy (s, from, to) / std::max (1, to - from));
}

inline int loudestSample (const std::vector<float>& s, int from, int to)
{
    int best = std::max (0, from);
    for (int i = best; i < std::min (to, (int) s.size()); ++i)
        if (std::abs (s[(size_t) i]) > std::abs (s[(size_t) best]))
            best = i;
    return best;
}

// How far a glided delay time may still be from its target: the glide moves
// by (target - d) * k per sample and stalls once that step falls under half a
// float step of d, i.e. within about t * 2^-24 / k. With k = ln 2 / 80 ms
// that is 0.03 % of the time; one more sample covers the read's spread.
inline double glideToleranceSamples (double seconds, double sampleRate)
{
    const double k = 0.693147 / (0.08 * sampleRate);
    return seconds * std::ldexp (1.0, -24) / k * sampleRate + 1.5;
}

// Random knobs and buttons with loud noise, then reset(): the effect must
// sound exactly like a fresh one that was reset, whatever came before.
inline void expectResetForgetsThePast (int type)
{
    Rig used (type), fresh (type);
    juce::Random random (99);
    for (int block = 0; block < 200; ++block)
    {
        for (int control = 0; control < EffectCatalogue::numControls; ++control)
            used.set (control, control < EffectCatalogue::numKnobs ? random.nextFloat() : (float) random.nextInt (2));
        Stereo noise (used.block);
        for (int i = 0; i < noise.size(); ++i)
            noise.left[(size_t) i] = noise.right[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
        used.process (noise);
    }

    used.effect->reset();
    fresh.effect->reset();

    Stereo probe (used.samples (1.5));
    probe.left[0] = 1.0f;
    for (int i = 1000; i < 3000; ++i)
        probe.right[(size_t) i] = 0.3f * std::sin (0.05f * (float) i);
    const Stereo a = used.process (probe), b = fresh.process (probe);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < probe.size(); ++i)
            ASSERT_NEAR (a[channel][(size_t) i], b[channel][(size_t) i], 1.0e-6f)
                << EffectCatalogue::menuText (type) << " channel " << channel << " sample " << i;
}
// Feedback at full: the repeats of a short noise burst must hold their level
// for a long time and never grow. The DC blocker in the loop lifts the highs by
// up to 0.25 % a pass; uncapped, 600 passes of 30 ms would make them about
// five times louder and, left running, overflow.
inline void expectFullFeedbackHoldsWithoutGrowing (int type, int timeKnob, int feedbackKnob,
                                                   const std::function<void (Rig&)>& configure = {})
{
    Rig rig (type);
    rig.set (timeKnob, 0.0f); // 30 ms
    rig.set (feedbackKnob, 1.0f);
    if (configure)
        configure (rig);
    rig.silence (1.0);

    Stereo burst (rig.samples (20.0));
    juce::Random random (5);
    for (int i = 0; i < rig.samples (0.02); ++i)
        burst.left[(size_t) i] = burst.right[(size_t) i] = random.nextFloat() - 0.5f;
    const Stereo out = rig.process (burst);

    // Whole numbers of passes in both windows (30 ms lines; PingPong's two
    // lines of 30 and 15 ms make 45 ms round trips).
    const auto level = [&] (double from)
    {
        return std::sqrt (energy (minus (out.left, burst.left), rig.samples (from), rig.samples (from + 0.9))
                          + energy (minus (out.right, burst.right), rig.samples (from), rig.samples (from + 0.9)));
    };
    const double early = level (0.1), late = level (19.1);
    EXPECT_GT (early, 0.1) << EffectCatalogue::menuText (type);
    EXPECT_LT (late, 1.02 * early) << EffectCatalogue::menuText (type);
    EXPECT_GT (late, 0.5 * early) << EffectCatalogue::menuText (type);
}
} // namespace TimeEffectRig
