#include "bands/ZuTRIAX_BandSignalProcessor.h"
#include "params/ParamTable.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

// Every figure is a real-time factor: seconds of stereo audio processed per
// second of wall-clock time, reported as the "rtf" counter.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, random.nextFloat() * 1.6f - 0.8f);
}

void reportRealTimeFactor (benchmark::State& state)
{
    const double audioSeconds = (double) state.iterations() * blockSize / sampleRate;
    state.counters["rtf"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

// A fresh copy of the same noise every block, so that the signal never
// decays into silence; the copy is a small fraction of the work.
template <typename Process>
void runBlocks (benchmark::State& state, Process&& process)
{
    juce::Random random (1);
    juce::AudioBuffer<float> source (2, blockSize), buffer (2, blockSize);
    fillNoise (source, random);
    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    reportRealTimeFactor (state);
}

void setParameter (Zutriax_freeAudioProcessor& processor, const char* id, float value)
{
    const int index = ParamTable::indexOf (id);
    processor.setParameterNormalised (index, value / ParamTable::endOf (index));
}

void runPlugin (benchmark::State& state, const std::vector<std::pair<const char*, float>>& settings)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Zutriax_freeAudioProcessor processor;
    for (const auto& [id, value] : settings)
        setParameter (processor, id, value);
    processor.prepareToPlay (sampleRate, blockSize);
    juce::MidiBuffer midi;
    runBlocks (state, [&] (juce::AudioBuffer<float>& buffer) { processor.processBlock (buffer, midi); });
}
} // namespace

static void BM_Plugin_Defaults (benchmark::State& state)
{
    runPlugin (state, {});
}
BENCHMARK (BM_Plugin_Defaults)->UseRealTime();

static void BM_Plugin_LimitersWidthsPans (benchmark::State& state)
{
    runPlugin (state, { { "lowband_limit", 1.0f }, { "midband_limit", 1.0f }, { "highband_limit", 1.0f },
                        { "master_limit", 1.0f },
                        { "lowband_width", 0.8f }, { "midband_width", 0.2f }, { "highband_width", 0.7f },
                        { "master_width", 0.6f },
                        { "lowband_pan", 0.3f }, { "midband_pan", 0.6f }, { "highband_pan", 0.45f },
                        { "master_pan", 0.55f } });
}
BENCHMARK (BM_Plugin_LimitersWidthsPans)->UseRealTime();

// One band stage with its width and pan moved, limiter off: the gain ramps,
// the width block and the (empty) slot.
static void BM_Stage_Band (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZuTRIAX_BandSignalProcessor stage (0);
    for (int i = 0; i < ParamTable::numParams; ++i)
        stage.setParameterById (ParamTable::idOf (i), ParamTable::defaultOf (i));
    stage.setParameterById ("lowband_width", 0.8f);
    stage.setParameterById ("lowband_pan", 0.3f);
    stage.prepareToPlay (sampleRate, blockSize);
    juce::MidiBuffer midi;
    runBlocks (state, [&] (juce::AudioBuffer<float>& buffer) { stage.processBlock (buffer, midi); });
}
BENCHMARK (BM_Stage_Band)->UseRealTime();

BENCHMARK_MAIN();
