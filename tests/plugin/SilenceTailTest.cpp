#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <vector>

// A note that stops into digital silence must ring out through the
// crossovers as it would if the input never fell silent. The plug-in is
// linear at its defaults, so the reference is the same input with a small
// noise added (loud enough that no block counts as silent), minus the
// output for the noise alone.
namespace SilenceTailTestFile
{
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

using Source = std::function<float (juce::int64)>;

std::vector<float> render (const Source& source, float lowMid, int numSamples)
{
    ProcessorHarness host (rate, block);
    host.set ("lowmid_freq", lowMid);
    // The start-up ramps finish on silence first.
    for (int b = 0; b < 60; ++b)
        host.processConstant (0.0f);
    host.position = 0;
    std::vector<float> left;
    for (int done = 0; done < numSamples; done += block)
    {
        const auto out = host.process (block, [&] (int, juce::int64 i) { return source (i); });
        left.insert (left.end(), out.getReadPointer (0), out.getReadPointer (0) + block);
    }
    return left;
}

float floorNoise (juce::int64 i)
{
    // Deterministic, about -90 dBFS: above the level that counts as silence.
    return 3.0e-5f * (float) std::sin ((double) i * 1.3) * (float) std::cos ((double) i * 0.37);
}

std::vector<float> unskipped (const Source& source, float lowMid, int numSamples)
{
    const auto withNoise = render ([&] (juce::int64 i) { return source (i) + floorNoise (i); }, lowMid, numSamples);
    const auto noiseAlone = render (floorNoise, lowMid, numSamples);
    std::vector<float> difference (withNoise.size());
    for (size_t i = 0; i < difference.size(); ++i)
        difference[i] = withNoise[i] - noiseAlone[i];
    return difference;
}

} // namespace

TEST (SilenceTail, ANoteStoppingIntoSilenceRingsOutThroughTheCrossover)
{
    constexpr float noteLevel = 0.5f;
    constexpr int stopAt = 40 * block + 500; // late in a block
    const Source note = [] (juce::int64 i)
    { return i < stopAt ? noteLevel * (float) std::sin (juce::MathConstants<double>::twoPi * 55.0 * (double) i / rate) : 0.0f; };

    for (const float lowMid : { 0.0f, 0.5f }) // 50 Hz and the default
    {
        const int length = stopAt + (int) rate / 2;
        const auto heard = render (note, lowMid, length);
        const auto reference = unskipped (note, lowMid, length);
        float largestStep = 0.0f;
        for (size_t i = stopAt; i < heard.size(); ++i)
            largestStep = std::max (largestStep, std::abs (heard[i] - reference[i]));
        EXPECT_LE (20.0 * std::log10 (std::max (largestStep, 1e-12f) / noteLevel), -60.0) << lowMid;
    }
}

} // namespace SilenceTailTestFile
