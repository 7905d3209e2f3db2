#include "bands/ZuTRIAX_BandSignalProcessor.h"
#include "editor/EffectTypeTables.h"
#include "effects/EffectCatalogue.h"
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

// Parameter index and value in the parameter's own range.
using Settings = std::vector<std::pair<int, float>>;

Settings byId (std::initializer_list<std::pair<const char*, float>> list)
{
    Settings settings;
    for (const auto& [id, value] : list)
        settings.emplace_back (ParamTable::indexOf (id), value);
    return settings;
}

// Every limiter on, every width and pan moved.
Settings limitersWidthsPans()
{
    return byId ({ { "lowband_limit", 1.0f }, { "midband_limit", 1.0f }, { "highband_limit", 1.0f }, { "master_limit", 1.0f },
                   { "lowband_width", 0.8f }, { "midband_width", 0.2f }, { "highband_width", 0.7f }, { "master_width", 0.6f },
                   { "lowband_pan", 0.3f }, { "midband_pan", 0.6f }, { "highband_pan", 0.45f }, { "master_pan", 0.55f } });
}

// An effect type on a band with the knobs and buttons the editor gives it,
// as the renderer's --set <band>_fxslot1=N does.
Settings effectWithItsDefaults (int band, int type)
{
    Settings settings { { ParamTable::bandIndex (band, ParamTable::bandFxType), (float) type } };
    const auto& defaults = EffectTypeTables::defaultsOf (type);
    for (int control = 0; control < EffectCatalogue::numControls; ++control)
    {
        const bool isButton = control >= EffectCatalogue::numKnobs;
        const float position = defaults[(size_t) control];
        settings.emplace_back (ParamTable::bandIndex (band, ParamTable::bandKnob1 + control),
                               isButton ? (position > 0.0f ? 1.0f : 0.0f) : position);
    }
    return settings;
}

void runPlugin (benchmark::State& state, const Settings& settings)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Zutriax_freeAudioProcessor processor;
    for (const auto& [index, value] : settings)
        processor.setParameterNormalised (index, value / ParamTable::endOf (index));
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
    runPlugin (state, limitersWidthsPans());
}
BENCHMARK (BM_Plugin_LimitersWidthsPans)->UseRealTime();

// What a producer puts on a bus: Compressor on the lows, Chorus on the mids,
// the plate Reverb on the highs, all four limiters on, widths and pans moved.
static void BM_Plugin_CompressorChorusReverbLimiters (benchmark::State& state)
{
    Settings settings = limitersWidthsPans();
    for (const auto& [band, type] : { std::pair { 0, 18 }, std::pair { 1, 5 }, std::pair { 2, 4 } })
        for (const auto& setting : effectWithItsDefaults (band, type))
            settings.push_back (setting);
    runPlugin (state, settings);
}
BENCHMARK (BM_Plugin_CompressorChorusReverbLimiters)->UseRealTime();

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
