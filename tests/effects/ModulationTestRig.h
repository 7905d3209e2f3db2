#pragma once

#include "effects/EffectCatalogue.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

// Drives the modulation effects as the slot does, and measures what a
// listener hears: arrival times of clicks, levels, ring-downs.
namespace ModulationRig
{
constexpr int chorus = 5, flanger = 6, phaser = 7, comb = 8, tremoloPan = 9, randomPan = 10;
constexpr int widthButton = 5;

using Knobs = std::array<float, 5>;

struct Stereo
{
    std::vector<float> left, right;
};

inline Stereo both (const std::vector<float>& signal) { return { signal, signal }; }

// Knobs first, then the host's rate: a rate change makes every control ramp
// jump to its target, so the settings are heard from the first block.
inline std::unique_ptr<ZuFxProcessorBase> makeSettled (int type, const Knobs& knobs, bool button1,
                                                       double rate = 48000.0, int blockSize = 512)
{
    auto effect = EffectCatalogue::createEffect (type);
    for (int knob = 0; knob < (int) knobs.size(); ++knob)
        effect->setParameter (knob, knobs[(size_t) knob]);
    effect->setParameter (widthButton, button1 ? 1.0f : 0.0f);
    if (rate == (double) ZuFxProcessorBase::defaultSampleRate)
        effect->prepareToPlay (48000.0, blockSize);
    effect->prepareToPlay (rate, blockSize);
    return effect;
}

// Processes the whole input, cycling through the given block sizes.
inline Stereo run (ZuFxProcessorBase& effect, const Stereo& input, const std::vector<int>& blockSizes = { 512 })
{
    Stereo output = input;
    juce::MidiBuffer midi;
    size_t start = 0;
    for (size_t block = 0; start < input.left.size(); ++block)
    {
        const int size = (int) std::min ((size_t) blockSizes[block % blockSizes.size()], input.left.size() - start);
        float* channels[] = { output.left.data() + start, output.right.data() + start };
        juce::AudioBuffer<float> buffer (channels, 2, size);
        effect.processBlock (buffer, midi);
        start += (size_t) size;
    }
    return output;
}

inline std::vector<float> constant (int numSamples, float value) { return std::vector<float> ((size_t) numSamples, value); }

inline std::vector<float> impulseTrain (int numSamples, int period)
{
    std::vector<float> signal ((size_t) numSamples, 0.0f);
    for (int i = 0; i < numSamples; i += period)
        signal[(size_t) i] = 1.0f;
    return signal;
}

inline std::vector<float> noise (int numSamples, juce::int64 seed, float amplitude = 0.5f)
{
    juce::Random random (seed);
    std::vector<float> signal ((size_t) numSamples);
    for (auto& x : signal)
        x = amplitude * (2.0f * random.nextFloat() - 1.0f);
    return signal;
}

// For a click every `period` samples: where, after each click, the loudest
// sample of the response lies.
inline std::vector<int> arrivals (const std::vector<float>& output, int period)
{
    std::vector<int> result;
    for (size_t start = 0; start + (size_t) period <= output.size(); start += (size_t) period)
    {
        const auto first = output.begin() + (std::ptrdiff_t) start;
        const auto loudest = std::max_element (first, first + period, [] (float a, float b) { return std::abs (a) < std::abs (b); });
        result.push_back ((int) (loudest - first));
    }
    return result;
}

// For a click every `period` samples: where, after each click, the response
// first exceeds the threshold.
inline std::vector<int> onsets (const std::vector<float>& output, int period, float threshold)
{
    std::vector<int> result;
    for (size_t start = 0; start + (size_t) period <= output.size(); start += (size_t) period)
    {
        int onset = -1;
        for (int i = 0; i < period && onset < 0; ++i)
            if (std::abs (output[start + (size_t) i]) > threshold)
                onset = i;
        result.push_back (onset);
    }
    return result;
}

inline double rms (const std::vector<float>& signal, int start, int end)
{
    double sum = 0.0;
    for (int i = start; i < end; ++i)
        sum += (double) signal[(size_t) i] * signal[(size_t) i];
    return std::sqrt (sum / std::max (1, end - start));
}

inline float peak (const std::vector<float>& signal, int start = 0, int end = -1)
{
    float result = 0.0f;
    for (int i = start; i < (end < 0 ? (int) signal.size() : end); ++i)
        result = std::max (result, std::abs (signal[(size_t) i]));
    return result;
}

// An effect that was played with every control moved and then reset must
// sound exactly like a fresh one set to the given default positions. The
// rate change after the reset restarts the LFO and settles the ramps in both.
// Comparison starts after skipSamples, for memories the reset deliberately keeps.
inline void expectResetRestoresDefaults (int type, const Knobs& defaults, bool defaultButton1,
                                         float tolerance = 1.0e-5f, size_t skipSamples = 0)
{
    Knobs elsewhere {};
    for (size_t knob = 0; knob < defaults.size(); ++knob)
        elsewhere[knob] = defaults[knob] < 0.5f ? 0.9f : 0.1f;

    auto used = makeSettled (type, elsewhere, ! defaultButton1);
    run (*used, { noise (24000, 1), noise (24000, 2) });
    used->reset();
    used->prepareToPlay (44100.0, 512);

    auto fresh = makeSettled (type, defaults, defaultButton1, 44100.0);

    const Stereo input { noise (44100, 3), noise (44100, 4) };
    const auto afterReset = run (*used, input);
    const auto expected = run (*fresh, input);
    for (size_t i = skipSamples; i < input.left.size(); ++i)
    {
        ASSERT_NEAR (afterReset.left[i], expected.left[i], tolerance) << "left, sample " << i;
        ASSERT_NEAR (afterReset.right[i], expected.right[i], tolerance) << "right, sample " << i;
    }
}

// After a reset, nothing of what was played before may come back out.
inline void expectSilentAfterReset (int type)
{
    auto effect = makeSettled (type, { 0.5f, 1.0f, 1.0f, 1.0f, 1.0f }, true);
    run (*effect, { noise (24000, 5), noise (24000, 6) });
    effect->reset();
    const auto tail = run (*effect, both (constant (24000, 0.0f)));
    EXPECT_LT (peak (tail.left), 1.0e-9f);
    EXPECT_LT (peak (tail.right), 1.0e-9f);
}
} // namespace ModulationRig
