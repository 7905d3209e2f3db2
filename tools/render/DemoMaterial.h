#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A few seconds of drum-like hits over a sustained chord, made in code so the
// demo needs no audio files: broadband transients for the dynamics and
// crossovers, a steady tone for the filters and the stereo image.
namespace DemoMaterial
{
constexpr double sampleRate = 48000.0;
constexpr double lengthSeconds = 6.0;
constexpr float peakLevel = 0.25f; // -12 dBFS leaves room for the louder demo settings

// Stereo, the same samples on every call.
juce::AudioBuffer<float> synthesise();
} // namespace DemoMaterial
