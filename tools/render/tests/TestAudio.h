#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Audio files for the checks, made and read with JUCE's own codecs.
namespace TestAudio
{
constexpr int float32 = 32; // JUCE writes 32-bit WAV as float

bool write (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate, int bits);

struct Loaded
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
    bool ok = false;
};

Loaded read (const juce::File& file);

// The stored integers themselves (left-justified to 32 bits), for exact comparisons of integer files.
std::vector<std::vector<int>> readIntegers (const juce::File& file);

juce::AudioBuffer<float> sine (int numChannels, int length, double frequency, float amplitude, double sampleRate);
juce::AudioBuffer<float> noise (int numChannels, int length, float amplitude, juce::int64 seed);

// Peak of one channel from a sample on, past the plug-in's start-up ramps.
float peakFrom (const juce::AudioBuffer<float>& buffer, int channel, int startSample);

// Bit-for-bit equality of one channel of each over the first length samples.
bool sameSamples (const juce::AudioBuffer<float>& a, int channelA,
                  const juce::AudioBuffer<float>& b, int channelB, int length);
} // namespace TestAudio
