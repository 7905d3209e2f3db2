/*
 * Times the engine's three-band stereo split and a lone crossover section on fixed noise at 48 kHz
 * in 512-sample blocks, each reporting seconds of audio per wall-clock second. The input is filled
 * once before the timed loop and only read inside it, so every iteration works on the same block.
 */
#include "bands/ThreeBandSplitProcessor.h"
#include "params/ParamTable.h"

#include <array>
#include <benchmark/benchmark.h>

namespace
{
constexpr double benchSampleRate = 48000.0;

// nextFloat() lies in [0, 1), so samples fall in [-0.25, 0.25).
void fillNoise (juce::AudioBuffer<float>& buffer, int channel, juce::Random& random)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (channel, i, random.nextFloat() * 0.5f - 0.25f);
}
} // namespace

// Real-time factor of the engine's three-band split of both channels: seconds
// of stereo audio processed per second, reported as the "rtf" counter.
static void BM_CrossoverThreeBandSplitStereo (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int blockSize = (int) state.range (0);

    ThreeBandSplitProcessor splitter;
    for (int index : { ParamTable::lowMidFreq, ParamTable::midHighFreq })
        splitter.setParameterById (ParamTable::idOf (index), ParamTable::defaultOf (index));
    splitter.prepareToPlay (benchSampleRate, blockSize);

    juce::AudioBuffer<float> input (2, blockSize);
    std::array<juce::AudioBuffer<float>, ParamTable::numBands> bands;
    for (auto& band : bands)
        band.setSize (2, blockSize);
    // A fixed seed gives the same noise on every run.
    juce::Random random (1);
    fillNoise (input, 0, random);
    fillNoise (input, 1, random);

    for (auto _ : state)
    {
        splitter.splitStereo (input.getArrayOfReadPointers(), bands[0].getArrayOfWritePointers(),
                              bands[1].getArrayOfWritePointers(), bands[2].getArrayOfWritePointers(), blockSize);
        // Together with ClobberMemory, this keeps the split's writes from being discarded as
        // unused.
        benchmark::DoNotOptimize (bands[0].getReadPointer (0));
        benchmark::ClobberMemory();
    }

    // For example, 1000 iterations of 512 samples give 1000 * 512 / 48000, about 10.7 s of audio;
    // kIsRate divides that by the elapsed time.
    const double audioSeconds = (double) state.iterations() * blockSize / benchSampleRate;
    state.counters["rtf"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_CrossoverThreeBandSplitStereo)->Arg (512)->UseRealTime();

// One section on its own, for comparison with the three-section split.
static void BM_CrossoverSection (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    CrossoverSection section;
    // Set before prepare, which resets the glide, so the coefficients start at 1000 Hz instead of
    // gliding there.
    section.setFrequency (1000.0f);
    section.prepare ((float) benchSampleRate);

    // Channel 0 is the input and channels 1 and 2 are the low and high outputs, kept apart as
    // process requires.
    juce::AudioBuffer<float> buffer (3, blockSize);
    juce::Random random (2);
    fillNoise (buffer, 0, random);

    for (auto _ : state)
    {
        section.process (buffer.getReadPointer (0), buffer.getWritePointer (1), buffer.getWritePointer (2), blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (1));
        benchmark::ClobberMemory();
    }

    const double audioSeconds = (double) state.iterations() * blockSize / benchSampleRate;
    state.counters["rtf"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK (BM_CrossoverSection)->Arg (512)->UseRealTime();
