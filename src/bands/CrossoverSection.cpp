#include "bands/CrossoverSection.h"

#include <algorithm>
#include <cmath>

namespace
{
// Above Nyquist the tangent wraps and the low-pass turns unstable; this only
// bites when the mid/high frequency is set high at a low host rate.
constexpr double highestFrequencyRatio = 0.49;
} // namespace

CrossoverSection::CrossoverSection() noexcept
{
    frequencySmoother.reset (sampleRate, glideSeconds);
}

void CrossoverSection::prepare (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    frequencySmoother.reset (sampleRate, glideSeconds);
    reset();
    dirty = true;
}

void CrossoverSection::updateCoefficients() noexcept
{
    const double rate = sampleRate;
    const double hz = std::min ((double) frequency, highestFrequencyRatio * rate);
    frequency = (float) hz;
    const double omega = juce::MathConstants<double>::twoPi * hz / rate;
    w = (float) omega;

    // The tangent form equals a = (sin w - 1) / cos w, G = (a + 1) / 2, but
    // stays defined at w = pi/2 (a quarter of the rate), where a = 0, G = 0.5.
    const double t = std::tan (0.5 * omega);
    a = (float) ((t - 1.0) / (t + 1.0));
    g = (float) (t / (1.0 + t));
}

void CrossoverSection::advanceGlide() noexcept
{
    if (dirty || frequencySmoother.isSmoothing())
    {
        dirty = false;
        frequency = frequencySmoother.getNextValue();
        updateCoefficients();
    }
}

bool CrossoverSection::beginGlideStep() noexcept
{
    // Coefficients made stale by a new rate or a fresh start are set at
    // once: nothing sounded with the old ones to glide from.
    if (dirty)
    {
        advanceGlide();
        return false;
    }
    if (! frequencySmoother.isSmoothing())
        return false;

    glideFrom = frequency;
    glideTo = frequencySmoother.getNextValue();
    return true;
}

void CrossoverSection::setGlidePosition (float fraction) noexcept
{
    frequency = fraction >= 1.0f ? glideTo : glideFrom + (glideTo - glideFrom) * fraction;
    updateCoefficients();
}

bool CrossoverSection::memoriesWithin (float level) const noexcept
{
    for (const auto& channel : memories)
        for (const float memory : { channel.s1, channel.s2, channel.s3 })
            if (! (std::abs (memory) <= level))
                return false;
    return true;
}

CrossoverSection::BlockFilter CrossoverSection::startBlock() noexcept
{
    advanceGlide();
    const auto& first = memories[0];
    return { a, g, first.s1, first.s2, first.s3 };
}

void CrossoverSection::finishBlock (const BlockFilter& filter) noexcept
{
    memories[0] = { filter.s1, filter.s2, filter.s3 };
}

void CrossoverSection::process (const float* input, float* low, float* high, int numSamples) noexcept
{
    const float* __restrict in = input;
    float* __restrict lowOut = low;
    float* __restrict highOut = high;

    auto filter = startBlock();
    for (int i = 0; i < numSamples; ++i)
        filter.processSample (in[i], lowOut[i], highOut[i]);
    finishBlock (filter);
}
