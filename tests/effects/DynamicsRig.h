#pragma once

#include "effects/EffectCatalogue.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Drives one catalogue effect the way the effect slot does, block by block,
// and keeps what comes out. Used by the distortion and dynamics effect tests.
namespace DynamicsRig
{
using Stereo = std::array<std::vector<float>, 2>;
using Source = std::function<float (int channel, long long sampleIndex)>;
using Controls = std::vector<std::pair<int, float>>;

struct Rig
{
    explicit Rig (int type, double sampleRate = 44100.0, int blockSize = 64)
        : effect (EffectCatalogue::createEffect (type)), rate (sampleRate), block (blockSize)
    {
        effect->prepareToPlay (rate, block);
    }

    void set (int index, float value) { effect->setParameter (index, value); }

    void set (const Controls& controls)
    {
        for (const auto& [index, value] : controls)
            set (index, value);
    }

    Stereo run (int numSamples, const Source& source)
    {
        Stereo out;
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        for (int done = 0; done < numSamples; done += block)
        {
            const int n = std::min (block, numSamples - done);
            buffer.setSize (2, n, false, false, true);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (channel, i, source (channel, position + i));
            effect->processBlock (buffer, midi);
            for (int channel = 0; channel < 2; ++channel)
                out[(size_t) channel].insert (out[(size_t) channel].end(), buffer.getReadPointer (channel),
                                              buffer.getReadPointer (channel) + n);
            position += n;
        }
        return out;
    }

    // Enough blocks for every once-per-block control ramp to finish.
    void settle (const Source& source, int blocks = 40) { run (blocks * block, source); }

    std::unique_ptr<ZuFxProcessorBase> effect;
    double rate;
    int block;
    long long position = 0;
};

inline Source constant (float value)
{
    return [=] (int, long long) { return value; };
}

inline Source constant (float left, float right)
{
    return [=] (int channel, long long) { return channel == 0 ? left : right; };
}

inline Source sine (double hz, double sampleRate, float amplitude)
{
    return [=] (int, long long t) { return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * (double) t / sampleRate); };
}

// Different white noise on each channel, reproducible from the sample index.
inline float noiseAt (int channel, long long t)
{
    auto z = (juce::uint64) t * 0x9E3779B97F4A7C15ull + (juce::uint64) channel * 0xD1B54A32D192ED03ull + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return (float) ((double) (z >> 11) / 9007199254740992.0) * 2.0f - 1.0f;
}

// Noise bursts: 4000 samples loud, then 20000 samples 40 dB down, long enough
// for gates to hold and close and for compressors to attack and release.
constexpr int burstPeriod = 24000;

inline Source noiseBursts()
{
    return [] (int channel, long long t) { return noiseAt (channel, t) * (t % burstPeriod < 4000 ? 0.5f : 0.005f); };
}

inline float peak (const std::vector<float>& signal, size_t from = 0, size_t to = SIZE_MAX)
{
    float result = 0.0f;
    for (size_t i = from; i < std::min (to, signal.size()); ++i)
        result = std::max (result, std::abs (signal[i]));
    return result;
}

// reset() must bring an effect back to its default positions whatever was
// set before: after random knobs, buttons and loud audio, then reset, it must
// sound like a fresh instance given freshOnly. probe is then set on both, so
// that defaults hidden at the neutral positions (a button state, a time
// constant) become audible.
inline void expectResetRestoresDefaults (int type, const Controls& freshOnly = {}, const Controls& probe = {})
{
    Rig fresh (type), used (type);
    fresh.set (freshOnly);

    juce::Random random (99 + type);
    for (int block = 0; block < 30; ++block)
    {
        for (int control = 0; control < EffectCatalogue::numControls; ++control)
            used.set (control, control < EffectCatalogue::numKnobs ? random.nextFloat() : (float) random.nextInt (2));
        used.run (used.block, [] (int channel, long long t) { return 1.5f * noiseAt (channel, t); });
    }
    // Every button on and every knob at the top, so that no control can pass
    // for its default by chance.
    for (int control = 0; control < EffectCatalogue::numControls; ++control)
        used.set (control, 1.0f);
    used.run (used.block, [] (int channel, long long t) { return 1.5f * noiseAt (channel, t); });
    used.effect->reset();

    fresh.set (probe);
    used.set (probe);
    used.position = fresh.position;
    // Three bursts to settle every ramp, follower and gate, then one to compare.
    const int settleSamples = 3 * burstPeriod, compareSamples = burstPeriod;
    fresh.run (settleSamples, noiseBursts());
    used.run (settleSamples, noiseBursts());
    const auto expected = fresh.run (compareSamples, noiseBursts());
    const auto actual = used.run (compareSamples, noiseBursts());
    for (int channel = 0; channel < 2; ++channel)
    {
        float worst = 0.0f;
        for (size_t i = 0; i < expected[(size_t) channel].size(); ++i)
            worst = std::max (worst, std::abs (expected[(size_t) channel][i] - actual[(size_t) channel][i]));
        EXPECT_LT (worst, 1.0e-4f) << EffectCatalogue::menuText (type) << ", channel " << channel;
    }
}
} // namespace DynamicsRig
