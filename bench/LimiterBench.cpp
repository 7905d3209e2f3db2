#include "bands/Limiter2.h"
#include "bands/StereoWidth.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

// Real-time factor of the band-stage building blocks at 48 kHz in blocks of
// 512: seconds of audio per second of wall time, the "rtf" counter.
namespace
{
constexpr double benchSampleRate = 48000.0;
constexpr int benchBlockSize = 512;
constexpr int sourceBlocks = 64;

// Ahead of the first block, so every iteration starts from fresh input: both
// processors work in place, and their own output fed back would drift away
// from the case measured (quiet for the limiter, denormals for the width).
// The copy is timed too; it costs little next to either processor.
struct StereoSource
{
    StereoSource (float amplitude)
        : left ((size_t) (sourceBlocks * benchBlockSize)), right (left.size())
    {
        juce::Random random (1);
        for (size_t i = 0; i < left.size(); ++i)
        {
            const auto sine = (float) std::sin (6.283185307 * 220.0 * (double) i / benchSampleRate);
            left[i] = amplitude * (0.7f * sine + 0.3f * (random.nextFloat() * 2.0f - 1.0f));
            right[i] = amplitude * (0.7f * sine + 0.3f * (random.nextFloat() * 2.0f - 1.0f));
        }
    }

    void copyBlock (juce::int64 iteration, float* destLeft, float* destRight) const
    {
        const auto start = (size_t) (iteration % sourceBlocks) * benchBlockSize;
        juce::FloatVectorOperations::copy (destLeft, left.data() + start, benchBlockSize);
        juce::FloatVectorOperations::copy (destRight, right.data() + start, benchBlockSize);
    }

    std::vector<float> left, right;
};

void reportRealTimeFactor (benchmark::State& state)
{
    const double audioSeconds = (double) state.iterations() * benchBlockSize / benchSampleRate;
    state.counters["rtf"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}
} // namespace

static void BM_Limiter2BandLoud (benchmark::State& state)
{
    const StereoSource source (4.0f); // about +12 dB over full scale: always limiting
    Limiter2 limiter ((float) benchSampleRate);
    limiter.setAttack (10.0f);
    limiter.setRelease (500.0f);
    limiter.setCeiling (-0.3f);
    limiter.setSampleRate ((float) benchSampleRate);
    limiter.prepareForBlockSize (benchBlockSize);
    juce::AudioBuffer<float> buffer (2, benchBlockSize);

    juce::int64 iteration = 0;
    for (auto _ : state)
    {
        source.copyBlock (iteration++, buffer.getWritePointer (0), buffer.getWritePointer (1));
        limiter.process (buffer, benchBlockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    reportRealTimeFactor (state);
}
BENCHMARK (BM_Limiter2BandLoud)->UseRealTime();

static void BM_StereoWidthActive (benchmark::State& state)
{
    const StereoSource source (0.5f);
    StereoWidth width;
    width.setWidth (0.8f);
    width.resetSmoother();
    width.prepareForBlockSize (benchBlockSize);
    std::vector<float> left (benchBlockSize), right (benchBlockSize);

    juce::int64 iteration = 0;
    for (auto _ : state)
    {
        source.copyBlock (iteration++, left.data(), right.data());
        width.process (left.data(), right.data(), benchBlockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }
    reportRealTimeFactor (state);
}
BENCHMARK (BM_StereoWidthActive)->UseRealTime();
