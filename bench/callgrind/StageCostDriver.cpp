// Runs one stage for a fixed number of 512-sample blocks at 48 kHz, for
// instruction counts under callgrind that do not depend on the machine's
// load (see stage-costs.sh). Only processStage() is meant to be counted.
//
//   zutriax-stage-cost effect <type 1..20> <blocks>
//   zutriax-stage-cost limiter <blocks>
//   zutriax-stage-cost plugin <blocks>
#include "bands/Limiter2.h"
#include "effects/EffectCatalogue.h"
#include "params/ParamTable.h"
#include "plugin/PluginProcessor.h"

#include <juce_events/juce_events.h>
#include <functional>
#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The same noise every block, as the benchmarks do.
__attribute__ ((noinline)) void processStage (const std::function<void (juce::AudioBuffer<float>&)>& process,
                                              const juce::AudioBuffer<float>& source, int blocks)
{
    // Allocated once per run, so its cost is not repeated per block.
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int block = 0; block < blocks; ++block)
    {
        // The source is copied back every block, so the in-place output never feeds the next
        // block.
        buffer.makeCopyOf (source, true);
        process (buffer);
    }
}

// Uniform noise in [-amplitude, amplitude), seeded identically on every call, so each run of a
// stage counts the same input.
juce::AudioBuffer<float> noise (float amplitude)
{
    juce::Random random (1);
    juce::AudioBuffer<float> source (2, blockSize);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (channel, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));
    return source;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::String stage (argc > 1 ? argv[1] : "");
    // The block count is always the last argument; each branch's argc check puts it in the
    // expected place.
    const int blocks = juce::String (argv[argc - 1]).getIntValue();
    juce::MidiBuffer midi;

    // Four arguments: program, stage, effect type and block count.
    if (stage == "effect" && argc == 4)
    {
        auto effect = EffectCatalogue::createEffect (juce::String (argv[2]).getIntValue());
        effect->prepareToPlay (sampleRate, blockSize);
        for (int knob = 0; knob < EffectCatalogue::numKnobs; ++knob)
            effect->setParameter (knob, 0.5f);
        // Index numKnobs is the first button, switched on as in the effect benchmarks.
        effect->setParameter (EffectCatalogue::numKnobs, 1.0f);
        processStage ([&] (juce::AudioBuffer<float>& b) { effect->processBlock (b, midi); }, noise (0.5f), blocks);
        return 0;
    }
    if (stage == "limiter" && argc == 3)
    {
        // setSampleRate below moves it to 48 kHz, so the 10 ms attack gives a look-ahead of 48000
        // * 10 / 1000 = 480 samples.
        Limiter2 limiter (44100.0f);
        limiter.setAttack (10.0f);
        limiter.setRelease (500.0f);
        limiter.setCeiling (-0.3f);
        limiter.setSampleRate ((float) sampleRate);
        limiter.prepareForBlockSize (blockSize);
        // Amplitude 4 is about 12 dB over full scale, so the limiter works on every block.
        processStage ([&] (juce::AudioBuffer<float>& b) { limiter.process (b, blockSize); }, noise (4.0f), blocks);
        return 0;
    }
    if (stage == "plugin" && argc == 3)
    {
        Zutriax_freeAudioProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);
        // A normalised 1.0 is the top of each limit parameter's range and switches the four
        // limiters on.
        for (const auto* id : { "lowband_limit", "midband_limit", "highband_limit", "master_limit" })
            processor.setParameterNormalised (ParamTable::indexOf (id), 1.0f);
        processStage ([&] (juce::AudioBuffer<float>& b) { processor.processBlock (b, midi); }, noise (0.8f), blocks);
        return 0;
    }

    // Any other stage or argument count ends here with exit status 2.
    std::cerr << "usage: zutriax-stage-cost effect <type> <blocks> | limiter <blocks> | plugin <blocks>\n";
    return 2;
}
