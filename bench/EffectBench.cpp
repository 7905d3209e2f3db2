/*
 * Registers one real-time benchmark per catalogue effect type during static initialisation. Each
 * one builds the effect, sets its controls, and times processBlock on a fresh copy of one fixed
 * stereo noise block.
 */
#include "effects/EffectCatalogue.h"

#include <benchmark/benchmark.h>

// Every effect of the catalogue, one band's worth at 48 kHz in 512-sample
// blocks, knobs at mid position and Button1 on. "rtf" is seconds of stereo
// audio processed per second.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void runEffect (benchmark::State& state, int type)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto effect = EffectCatalogue::createEffect (type);
    effect->prepareToPlay (sampleRate, blockSize);
    for (int knob = 0; knob < EffectCatalogue::numKnobs; ++knob)
        effect->setParameter (knob, 0.5f);
    // Index numKnobs is the first control after the knobs.
    effect->setParameter (EffectCatalogue::numKnobs, 1.0f);

    juce::Random random (1);
    juce::AudioBuffer<float> source (2, blockSize), buffer (2, blockSize);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (channel, i, random.nextFloat() - 0.5f);

    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        // Restoring the source each iteration keeps the in-place output from feeding back into the
        // next block.
        buffer.makeCopyOf (source, true);
        effect->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    const double audioSeconds = (double) state.iterations() * blockSize / sampleRate;
    state.counters["rtf"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

const bool registered = []
{
    // Type 0 is skipped. Each name joins the type number and its menu text with spaces and slashes
    // removed, so the text adds no further '/' to the name.
    for (int type = 1; type < EffectCatalogue::numTypes; ++type)
        benchmark::RegisterBenchmark (("BM_Effect/" + juce::String (type) + "_" + EffectCatalogue::menuText (type)
                                          .removeCharacters (" /")).toRawUTF8(),
                                      [type] (benchmark::State& state) { runEffect (state, type); })
            ->UseRealTime();
    // The value exists only so that the registering lambda runs once, before main.
    return true;
}();
}
