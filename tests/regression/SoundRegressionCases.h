#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <functional>
#include <vector>

struct ProcessorHarness;

// Reference renders at 44.1 kHz that pin down today's sound: every effect type
// at its panel defaults and at one other setting, the crossover at its middle
// and at both ends, and the band and master limiters on loud input. Each case
// is set live after prepareToPlay, pre-rolled until every start-up ramp is
// over, then captured. The files are written by zutriax-write-sound-fixtures
// (see tests/regression/README.md) and compared by SoundRegressionTest.
namespace SoundRegression
{
constexpr double rate = 44100.0;
constexpr int blockSize = 256;
// Long enough for the slowest start-up glide (Lofi's Mod, 441 blocks).
constexpr int preRollBlocks = 480;
constexpr int capturedSamples = 4096;

struct Case
{
    juce::String name;
    std::function<void (ProcessorHarness&)> setUp;
    // Largest allowed difference from the reference render: none, except
    // where a faster form of the maths was allowed to move the last bits.
    float tolerance = 0.0f;
};

std::vector<Case> cases();

// Two channels of capturedSamples.
juce::AudioBuffer<float> render (const Case& c);

// Planar little-endian float32: the left channel, then the right.
juce::File fileFor (const juce::File& directory, const Case& c);
bool write (const juce::AudioBuffer<float>& audio, const juce::File& file);
bool read (const juce::File& file, juce::AudioBuffer<float>& audio);
}
