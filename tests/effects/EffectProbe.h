#pragma once

#include "effects/EffectCatalogue.h"

#include <juce_dsp/juce_dsp.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <vector>

// Drives one catalogue effect block by block, as the effect slot does, and
// keeps what comes out; plus the spectrum measurements the effect tests read.
namespace EffectProbe
{
using Stereo = std::array<std::vector<float>, 2>;
using Source = std::function<float (int channel, long long sampleIndex)>;

struct Runner
{
    Runner (int type, double sampleRate = 44100.0, int blockSize = 512)
        : effect (EffectCatalogue::createEffect (type)), rate (sampleRate), block (blockSize)
    {
        effect->prepareToPlay (rate, block);
    }

    void set (int index, float value) { effect->setParameter (index, value); }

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

    // Lets every control ramp finish (they step once per block).
    void settle (const Source& source, int blocks = 60) { run (blocks * block, source); }

    std::unique_ptr<ZuFxProcessorBase> effect;
    double rate;
    int block;
    long long position = 0;
};

inline Source sine (double hz, double sampleRate, float amplitude = 0.5f)
{
    return [=] (int, long long t) { return amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) t / sampleRate); };
}

inline Source constant (float value)
{
    return [=] (int, long long) { return value; };
}

// The same white noise on both channels: a hash of the sample index, so any
// sample can be regenerated for comparison.
inline float noiseAt (long long t, juce::uint64 seed = 7)
{
    juce::uint64 z = (juce::uint64) t * 0x9E3779B97F4A7C15ull + seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return (float) ((double) (z >> 11) / 9007199254740992.0) * 2.0f - 1.0f;
}

inline Source monoNoise (float amplitude = 0.5f)
{
    return [=] (int, long long t) { return amplitude * noiseAt (t); };
}

// Power spectrum averaged over Hann-windowed, half-overlapping segments.
struct Spectrum
{
    std::vector<double> power;
    double binHz = 0.0;

    Spectrum (const std::vector<float>& signal, double sampleRate, int order)
    {
        const int size = 1 << order;
        juce::dsp::FFT fft (order);
        power.assign ((size_t) size / 2, 0.0);
        binHz = sampleRate / size;
        std::vector<float> frame ((size_t) size * 2);
        int segments = 0;
        for (size_t start = 0; start + (size_t) size <= signal.size(); start += (size_t) size / 2, ++segments)
        {
            std::fill (frame.begin(), frame.end(), 0.0f);
            for (int i = 0; i < size; ++i)
                frame[(size_t) i] = signal[start + (size_t) i]
                                    * (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / size));
            fft.performFrequencyOnlyForwardTransform (frame.data());
            for (size_t k = 0; k < power.size(); ++k)
                power[k] += (double) frame[k] * frame[k];
        }
        for (auto& p : power)
            p /= std::max (segments, 1);
    }

    int binOf (double hz) const { return (int) std::lround (hz / binHz); }

    // Frequency of the strongest bin in [loHz, hiHz], refined between bins.
    double peakHz (double loHz, double hiHz) const
    {
        int best = std::max (1, binOf (loHz));
        for (int k = best; k <= binOf (hiHz) && k + 1 < (int) power.size(); ++k)
            if (power[(size_t) k] > power[(size_t) best])
                best = k;
        const double a = std::log (power[(size_t) best - 1] + 1e-30);
        const double b = std::log (power[(size_t) best] + 1e-30);
        const double c = std::log (power[(size_t) best + 1] + 1e-30);
        const double denominator = a - 2.0 * b + c;
        const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
        return (best + offset) * binHz;
    }

    // Level in dB of the band of bins within halfWidthHz of hz.
    double levelDb (double hz, double halfWidthHz) const
    {
        double sum = 0.0;
        for (int k = std::max (0, binOf (hz - halfWidthHz)); k <= binOf (hz + halfWidthHz) && k < (int) power.size(); ++k)
            sum += power[(size_t) k];
        return 10.0 * std::log10 (sum + 1e-30);
    }
};

// Transfer function of a linear path from what went in and what came out,
// averaged over Hann-windowed segments (cross spectrum over input power), so
// the noise's own ripple cancels out.
struct Response
{
    std::vector<std::complex<double>> gain;
    double binHz = 0.0;

    Response (const std::vector<float>& input, const std::vector<float>& output, double sampleRate, int order)
    {
        const int size = 1 << order;
        juce::dsp::FFT fft (order);
        binHz = sampleRate / size;
        std::vector<std::complex<double>> cross ((size_t) size / 2);
        std::vector<double> inputPower ((size_t) size / 2);
        std::vector<float> x ((size_t) size * 2), y ((size_t) size * 2);
        for (size_t start = 0; start + (size_t) size <= input.size(); start += (size_t) size / 2)
        {
            std::fill (x.begin(), x.end(), 0.0f);
            std::fill (y.begin(), y.end(), 0.0f);
            for (int i = 0; i < size; ++i)
            {
                const float w = (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / size));
                x[(size_t) i] = input[start + (size_t) i] * w;
                y[(size_t) i] = output[start + (size_t) i] * w;
            }
            fft.performRealOnlyForwardTransform (x.data(), true);
            fft.performRealOnlyForwardTransform (y.data(), true);
            for (size_t k = 0; k < cross.size(); ++k)
            {
                const std::complex<double> X (x[2 * k], x[2 * k + 1]), Y (y[2 * k], y[2 * k + 1]);
                cross[k] += Y * std::conj (X);
                inputPower[k] += std::norm (X);
            }
        }
        gain.resize (cross.size());
        for (size_t k = 0; k < gain.size(); ++k)
            gain[k] = cross[k] / (inputPower[k] + 1e-30);
    }

    double gainDb (double hz) const
    {
        return 20.0 * std::log10 (std::abs (gain[(size_t) std::lround (hz / binHz)]) + 1e-30);
    }

    // Frequency of the strongest response in [loHz, hiHz], refined between bins.
    double peakHz (double loHz, double hiHz) const
    {
        const int first = std::max (1, (int) std::lround (loHz / binHz));
        const int last = std::min ((int) gain.size() - 2, (int) std::lround (hiHz / binHz));
        int best = first;
        for (int k = first; k <= last; ++k)
            if (std::abs (gain[(size_t) k]) > std::abs (gain[(size_t) best]))
                best = k;
        const double a = std::log (std::norm (gain[(size_t) best - 1]) + 1e-30);
        const double b = std::log (std::norm (gain[(size_t) best]) + 1e-30);
        const double c = std::log (std::norm (gain[(size_t) best + 1]) + 1e-30);
        const double denominator = a - 2.0 * b + c;
        return (best + (denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0)) * binHz;
    }
};

// Pitch as heard within the signal's steady stretches: the median length of
// its cycles, measured between rising zero crossings (placed between samples).
// Unlike a spectrum peak, it is not pulled aside by phase steps that recur
// at a slow rate, such as a delay-line pitch shifter's tap jumps.
inline double medianCycleHz (const std::vector<float>& signal, double sampleRate)
{
    std::vector<double> crossings, cycles;
    for (size_t i = 1; i < signal.size(); ++i)
        if (signal[i - 1] < 0.0f && signal[i] >= 0.0f)
            crossings.push_back ((double) (i - 1) + signal[i - 1] / (double) (signal[i - 1] - signal[i]));
    for (size_t i = 1; i < crossings.size(); ++i)
        cycles.push_back (crossings[i] - crossings[i - 1]);
    if (cycles.empty())
        return 0.0;
    std::nth_element (cycles.begin(), cycles.begin() + (long) cycles.size() / 2, cycles.end());
    return sampleRate / cycles[cycles.size() / 2];
}

inline float maxDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0.0f;
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        largest = std::max (largest, std::abs (a[i] - b[i]));
    return largest;
}

// The part of a run after its first skip samples.
inline std::vector<float> tail (const std::vector<float>& signal, size_t skip)
{
    return { signal.begin() + (long) std::min (skip, signal.size()), signal.end() };
}
} // namespace EffectProbe
