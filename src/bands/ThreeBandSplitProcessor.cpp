#include "bands/ThreeBandSplitProcessor.h"
#include "bands/SplitLanes.h"
#include "bands/ThreeBandSplitWide.h"
#include "dsp/Float4.h"
#include "dsp/WideLanes.h"
#include "params/ParamTable.h"

#include <cmath>

namespace
{
// Knob laws, 0..1 to Hz: 50 Hz to 1.3 kHz and 1.4 kHz to 14 kHz, both exponential.
float lowMidFrequencyFor (float value) noexcept
{
    return 50.0f * std::pow (26.0f, juce::jlimit (0.0f, 1.0f, value));
}

float midHighFrequencyFor (float value) noexcept
{
    return 1400.0f * std::pow (10.0f, juce::jlimit (0.0f, 1.0f, value));
}
} // namespace

ThreeBandSplitProcessor::ThreeBandSplitProcessor()
{
    stageSampleRate = rateOrDefault();

    // Start-up glide targets; the engine's default parameter push re-targets
    // them at once. Sections start at 500 Hz, so at 44.1 kHz (where prepare
    // keeps the glide running) the first blocks sweep down from there.
    lowMid.setFrequency (150.0f);
    midHigh.setFrequency (2000.0f);
    lowBandAllpass.setFrequency (2000.0f);

    setPlayConfigDetails (ParamTable::numBands, ParamTable::numBands, defaultSampleRate, 2048);
}

void ThreeBandSplitProcessor::setParameterById (const juce::String& parameterId, float value)
{
    const int index = ParamTable::indexOf (parameterId);
    if (index == ParamTable::lowMidFreq)
    {
        lowMid.setFrequency (lowMidFrequencyFor (value));
    }
    else if (index == ParamTable::midHighFreq)
    {
        const float hz = midHighFrequencyFor (value);
        midHigh.setFrequency (hz);
        lowBandAllpass.setFrequency (hz);
    }
}

void ThreeBandSplitProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (sampleRate > 0.0 && (float) sampleRate != stageSampleRate)
    {
        stageSampleRate = (float) sampleRate;
        for (auto* section : { &lowMid, &midHigh, &lowBandAllpass })
            section->prepare (stageSampleRate);
    }

    if (maximumBlockSize > 0)
        stageBlockSize = maximumBlockSize;

    setPlayConfigDetails (ParamTable::numBands, ParamTable::numBands, sampleRate, maximumBlockSize);
}

void ThreeBandSplitProcessor::clearMemories() noexcept
{
    lowMid.reset();
    midHigh.reset();
    lowBandAllpass.reset();
}

namespace
{
using SplitLanesFilter = SplitLanes::Stage;

// Lanes 0 and 1 carry the first section's two channels, lanes 2 and 3 the
// second section's.
SplitLanesFilter gatherSplitLanes (CrossoverSection& first, CrossoverSection& second) noexcept
{
    const auto& a0 = first.channelMemories (0);
    const auto& a1 = first.channelMemories (1);
    const auto& b0 = second.channelMemories (0);
    const auto& b1 = second.channelMemories (1);
    const float aFirst = first.getAllpassCoefficient(), aSecond = second.getAllpassCoefficient();
    const float gFirst = first.getLowpassGain(), gSecond = second.getLowpassGain();
    return { Float4 { aFirst, aFirst, aSecond, aSecond }, Float4 { gFirst, gFirst, gSecond, gSecond },
             Float4 { a0.s1, a1.s1, b0.s1, b1.s1 }, Float4 { a0.s2, a1.s2, b0.s2, b1.s2 },
             Float4 { a0.s3, a1.s3, b0.s3, b1.s3 } };
}

void scatterSplitLanes (const SplitLanesFilter& filter, CrossoverSection& first, CrossoverSection& second) noexcept
{
    second.channelMemories (0) = { filter.s1[2], filter.s2[2], filter.s3[2] };
    second.channelMemories (1) = { filter.s1[3], filter.s2[3], filter.s3[3] };
    first.channelMemories (0) = { filter.s1[0], filter.s2[0], filter.s3[0] };
    first.channelMemories (1) = { filter.s1[1], filter.s2[1], filter.s3[1] };
}

// One sample of both stages. Each input sample is read before the low band
// (which may be the input) is written.
template <int numChannels>
__attribute__ ((always_inline)) inline void splitSample (SplitLanesFilter& firstStage, SplitLanesFilter& secondStage,
                                                         const float* in0, const float* in1, float* const* low,
                                                         float* const* mid, float* const* high, int i) noexcept
{
    const float left = in0[i];
    const float right = numChannels == 2 ? in1[i] : 0.0f;

    Float4 belowLowMid, aboveLowMid;
    firstStage.processSample (Float4 { left, right, left, right }, belowLowMid, aboveLowMid);

    Float4 lowParts, highParts;
    secondStage.processSample (SplitLanes::secondStageInput (belowLowMid, aboveLowMid), lowParts, highParts);
    SplitLanes::storeBands<numChannels> (lowParts, highParts, low, mid, high, i);
}

// Both channels run side by side in vector lanes, laid out as SplitLanes
// tells. Every lane does the same float arithmetic as a one-channel loop
// would.
template <int numChannels>
__attribute__ ((always_inline)) inline void splitLanes (SplitLanesFilter& firstStageKept,
                                                        SplitLanesFilter& secondStageKept, const float* const* input,
                                                        float* const* low, float* const* mid, float* const* high,
                                                        int numSamples) noexcept
{
    // Locals, so the stores to the bands cannot be taken to alias them.
    auto firstStage = firstStageKept;
    auto secondStage = secondStageKept;
    const float* in0 = input[0];
    const float* in1 = input[numChannels - 1];
    for (int i = 0; i < numSamples; ++i)
        splitSample<numChannels> (firstStage, secondStage, in0, in1, low, mid, high, i);
    firstStageKept = firstStage;
    secondStageKept = secondStage;
}

// The same loop twice. The AVX2 form differs only in its encoding: the
// three-operand instructions save the register copies the two-operand ones
// need (about 8 % here), and it leaves out FMA, so the bits are the same.
template <int numChannels>
void splitLanesPlain (SplitLanesFilter& firstStage, SplitLanesFilter& secondStage, const float* const* input,
                      float* const* low, float* const* mid, float* const* high, int numSamples) noexcept
{
    splitLanes<numChannels> (firstStage, secondStage, input, low, mid, high, numSamples);
}

// While a frequency glides, the coefficients move a little every sample, on
// straight lines between points worked out every few samples: a coefficient
// that steps, however little, clicks in these filters.
template <int numChannels>
void splitLanesGliding (SplitLanesFilter& firstStageKept, SplitLanesFilter& secondStageKept,
                        const SplitLanesFilter& firstEnd, const SplitLanesFilter& secondEnd, const float* const* input,
                        float* const* low, float* const* mid, float* const* high, int numSamples) noexcept
{
    auto firstStage = firstStageKept;
    auto secondStage = secondStageKept;
    const Float4 steps = Float4 { 1.0f, 1.0f, 1.0f, 1.0f } / (float) numSamples;
    const Float4 firstA = firstStage.a, firstG = firstStage.g, secondA = secondStage.a, secondG = secondStage.g;
    const Float4 firstAStep = (firstEnd.a - firstA) * steps, firstGStep = (firstEnd.g - firstG) * steps;
    const Float4 secondAStep = (secondEnd.a - secondA) * steps, secondGStep = (secondEnd.g - secondG) * steps;
    const float* in0 = input[0];
    const float* in1 = input[numChannels - 1];
    for (int i = 0; i < numSamples; ++i)
    {
        const float along = (float) (i + 1);
        const Float4 alongs { along, along, along, along };
        firstStage.a = firstA + firstAStep * alongs;
        firstStage.g = firstG + firstGStep * alongs;
        secondStage.a = secondA + secondAStep * alongs;
        secondStage.g = secondG + secondGStep * alongs;
        splitSample<numChannels> (firstStage, secondStage, in0, in1, low, mid, high, i);
    }
    firstStageKept = firstStage;
    secondStageKept = secondStage;
}

template <int numChannels>
ZUTRIAX_AVX2_FUNCTION void splitLanesAvx2 (SplitLanesFilter& firstStage, SplitLanesFilter& secondStage,
                                           const float* const* input, float* const* low, float* const* mid,
                                           float* const* high, int numSamples) noexcept
{
    splitLanes<numChannels> (firstStage, secondStage, input, low, mid, high, numSamples);
}
} // namespace

template <int numChannels>
void ThreeBandSplitProcessor::splitRun (const float* const* input, float* const* low, float* const* mid,
                                        float* const* high, int numSamples) noexcept
{
    auto firstStage = gatherSplitLanes (lowMid, lowMid);
    auto secondStage = gatherSplitLanes (midHigh, lowBandAllpass);
    if (numChannels == 2 && cpuHasAvx2() && numSamples > ThreeBandSplitWide::skew)
        ThreeBandSplitWide::split (firstStage, secondStage, input, low, mid, high, numSamples);
    else if (cpuHasAvx2())
        splitLanesAvx2<numChannels> (firstStage, secondStage, input, low, mid, high, numSamples);
    else
        splitLanesPlain<numChannels> (firstStage, secondStage, input, low, mid, high, numSamples);
    scatterSplitLanes (firstStage, lowMid, lowMid);
    scatterSplitLanes (secondStage, midHigh, lowBandAllpass);
}

template <int numChannels>
void ThreeBandSplitProcessor::splitBlock (const float* const* input, float* const* low, float* const* mid,
                                          float* const* high, int numSamples) noexcept
{
    static_assert (numChannels == 1 || numChannels == 2);
    CrossoverSection* const sections[] = { &lowMid, &midHigh, &lowBandAllpass };
    bool gliding[3] {};
    bool anyGliding = false;
    for (int s = 0; s < 3; ++s)
    {
        gliding[s] = sections[s]->beginGlideStep();
        anyGliding = anyGliding || gliding[s];
    }

    if (! anyGliding)
    {
        splitRun<numChannels> (input, low, mid, high, numSamples);
        return;
    }

    // A gliding frequency moves its coefficients through the block instead
    // of once per block, so a sweep leaves no steps at the block edges.
    auto firstStage = gatherSplitLanes (lowMid, lowMid);
    auto secondStage = gatherSplitLanes (midHigh, lowBandAllpass);
    for (int start = 0; start < numSamples; start += glideRunLength)
    {
        const int count = std::min (glideRunLength, numSamples - start);
        const float fraction = (float) (start + count) / (float) numSamples;
        for (int s = 0; s < 3; ++s)
            if (gliding[s])
                sections[s]->setGlidePosition (fraction);

        const float* in[2] = { input[0] + start, input[numChannels - 1] + start };
        float* lowRun[2] = { low[0] + start, low[numChannels - 1] + start };
        float* midRun[2] = { mid[0] + start, mid[numChannels - 1] + start };
        float* highRun[2] = { high[0] + start, high[numChannels - 1] + start };
        splitLanesGliding<numChannels> (firstStage, secondStage, gatherSplitLanes (lowMid, lowMid),
                                        gatherSplitLanes (midHigh, lowBandAllpass), in, lowRun, midRun, highRun, count);
    }
    scatterSplitLanes (firstStage, lowMid, lowMid);
    scatterSplitLanes (secondStage, midHigh, lowBandAllpass);
}

template <int numChannels>
void ThreeBandSplitProcessor::splitOrIdle (const float* const* input, float* const* low, float* const* mid,
                                           float* const* high, int numSamples) noexcept
{
    if (signalPresent.load (std::memory_order_relaxed))
    {
        splitBlock<numChannels> (input, low, mid, high, numSamples);
        running = true;
        return;
    }

    // Input that has stopped: the filters ring out until their memories are
    // too small to matter, and only then rest with cleared memories.
    if (running)
    {
        splitBlock<numChannels> (input, low, mid, high, numSamples);
        bool decayed = true;
        for (const auto* section : { &lowMid, &midHigh, &lowBandAllpass })
            decayed = decayed && section->memoriesWithin (restingMemoryLevel);
        if (decayed)
        {
            clearMemories();
            running = false;
        }
        return;
    }

    for (auto* section : { &lowMid, &midHigh, &lowBandAllpass })
        section->advanceGlide();
    for (auto* band : { low, mid, high })
        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::clear (band[channel], numSamples);
}

void ThreeBandSplitProcessor::splitStereo (const float* const* input, float* const* low, float* const* mid,
                                           float* const* high, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;
    stageBlockSize = numSamples;
    splitOrIdle<2> (input, low, mid, high, numSamples);
}

void ThreeBandSplitProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() < ParamTable::numBands || numSamples <= 0)
        return;

    stageBlockSize = numSamples;
    float* const* bands = buffer.getArrayOfWritePointers();
    splitOrIdle<1> (bands, bands, bands + 1, bands + 2, numSamples);
}
