#include "bands/ThreeBandSplitProcessor.h"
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

// All three sections in one loop: each is a chain of dependent adds and
// multiplies, and interleaving them lets the CPU overlap the chains instead of
// waiting on one at a time.
void ThreeBandSplitProcessor::splitBlock (float* lowBand, float* midBand, float* highBand, int numSamples) noexcept
{
    // lowBand is both the input and the low output; each sample is read before it is written.
    float* __restrict low = lowBand;
    float* __restrict mid = midBand;
    float* __restrict high = highBand;

    auto lowMidFilter = lowMid.startBlock();
    auto midHighFilter = midHigh.startBlock();
    auto lowBandFilter = lowBandAllpass.startBlock();

    for (int i = 0; i < numSamples; ++i)
    {
        float belowLowMid, aboveLowMid;
        lowMidFilter.processSample (low[i], belowLowMid, aboveLowMid);
        midHighFilter.processSample (aboveLowMid, mid[i], high[i]);

        float lowPart, highPart;
        lowBandFilter.processSample (belowLowMid, lowPart, highPart);
        low[i] = lowPart + highPart;
    }

    lowMid.finishBlock (lowMidFilter);
    midHigh.finishBlock (midHighFilter);
    lowBandAllpass.finishBlock (lowBandFilter);
}

void ThreeBandSplitProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() < ParamTable::numBands || numSamples <= 0)
        return;

    stageBlockSize = numSamples;
    float* const* bands = buffer.getArrayOfWritePointers();

    if (signalPresent.load (std::memory_order_relaxed))
    {
        splitBlock (bands[0], bands[1], bands[2], numSamples);
        running = true;
        return;
    }

    if (running)
    {
        clearMemories();
        running = false;
    }
    for (auto* section : { &lowMid, &midHigh, &lowBandAllpass })
        section->advanceGlide();
    for (int band = 0; band < ParamTable::numBands; ++band)
        juce::FloatVectorOperations::clear (bands[band], numSamples);
}
