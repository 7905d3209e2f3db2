#pragma once

#include "params/ParamTable.h"
#include "plugin/PluginProcessor.h"

#include <functional>
#include <memory>

// Drives a real processor the way a host does: parameters through the tree,
// prepareToPlay, then block after block.
struct ProcessorHarness
{
    explicit ProcessorHarness (double sampleRate = 44100.0, int blockSize = 512, bool prepare = true)
        : processor (std::make_unique<Zutriax_freeAudioProcessor>()),
          rate (sampleRate), block (blockSize)
    {
        if (prepare)
            processor->prepareToPlay (rate, block);
    }

    // Value in the parameter's own range, as a host or the editor would set it.
    void set (const juce::String& id, float value)
    {
        const int index = ParamTable::indexOf (id);
        jassert (index >= 0);
        processor->setParameterNormalised (index, value / ParamTable::endOf (index));
    }

    // Fills both channels from a generator of (channel, sample index from start).
    juce::AudioBuffer<float> process (int numSamples, const std::function<float (int, juce::int64)>& source)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, source (channel, position + i));
        position += numSamples;
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        return buffer;
    }

    juce::AudioBuffer<float> processConstant (float value, int numSamples = -1)
    {
        return process (numSamples < 0 ? block : numSamples, [value] (int, juce::int64) { return value; });
    }

    // Lets every start-up ramp finish.
    void settle (int blocks = 40)
    {
        for (int i = 0; i < blocks; ++i)
            processConstant (0.25f);
    }

    std::unique_ptr<Zutriax_freeAudioProcessor> processor;
    double rate;
    int block;
    juce::int64 position = 0;
};

inline float sine (double frequency, double sampleRate, juce::int64 index, float amplitude = 0.5f)
{
    return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) index / sampleRate);
}
