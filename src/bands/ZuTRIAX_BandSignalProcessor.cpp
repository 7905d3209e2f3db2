#include "bands/ZuTRIAX_BandSignalProcessor.h"
#include "dsp/FastSqrt.h"
#include "params/ParamTable.h"

#include <cmath>

namespace
{
constexpr double gainRampSeconds = 0.0003;
constexpr double panRampSeconds = 0.00025;
// After a rate change all four gains share this ramp length.
constexpr double preparedRampSeconds = 0.0004;

// Centred, both sides get 0.75 * 1.4 = 1.05; anywhere else the factor is 1.
constexpr float centredPanFactor = 1.4f;
} // namespace

ZuTRIAX_BandSignalProcessor::ZuTRIAX_BandSignalProcessor (int bandIndex)
    : band (bandIndex)
{
    for (int position = 0; position < numSlotPositions; ++position)
        slotPositions[(size_t) position].store (position);

    sampleRate = rateOrDefault();
    stageSampleRate = sampleRate;

    // Gains start silent and ramp to unity; the pans to half.
    inputGain.reset (sampleRate, gainRampSeconds);
    outputGain.reset (sampleRate, gainRampSeconds);
    panLeft.reset (sampleRate, panRampSeconds);
    panRight.reset (sampleRate, panRampSeconds);
    inputGain.setValue (1.0f);
    outputGain.setValue (1.0f);
    panLeft.setValue (0.5f);
    panRight.setValue (0.5f);

    slot = std::make_unique<ZuTRIAX_FxSlotProcessor> (band);

    // 10 ms of look-ahead at every rate (441 samples at 44.1 kHz).
    limiter = std::make_unique<Limiter2> (sampleRate);
    limiter->setAttack (10.0f);
    limiter->setRelease (500.0f);
    limiter->setCeiling (-0.3f);
}

float ZuTRIAX_BandSignalProcessor::bandGainFor (float knob) noexcept
{
    const float u = (knob - 0.5f) * 2.0f;
    return std::pow (10.0f, 24.0f * u * u * u / 20.0f);
}

void ZuTRIAX_BandSignalProcessor::setParameterById (const juce::String& parameterId, float value)
{
    using namespace ParamTable;
    const int index = indexOf (parameterId);

    if (index >= 0 && index < masterInput && index / paramsPerBand == band)
    {
        switch (index % paramsPerBand)
        {
            case bandInput:  inputGain.setValue (bandGainFor (value)); break;
            case bandOutput: outputGain.setValue (bandGainFor (value)); break;
            case bandWidth:  width.setWidth (value); break;
            case bandLimit:  limitOn.store (value > 0.0f); break;
            case bandPan:
            {
                const float factor = value == 0.5f ? centredPanFactor : 1.0f;
                panLeft.setValue (fastSqrt (1.0f - value) * factor);
                panRight.setValue (fastSqrt (value) * factor);
                break;
            }
            default: break;
        }
    }

    slot->setParameterById (parameterId, value);
}

bool ZuTRIAX_BandSignalProcessor::isGliding() const noexcept
{
    for (const auto* gain : { &inputGain, &outputGain, &panLeft, &panRight })
        if (gain->isSmoothing())
            return true;
    return width.isRamping() || slot->isGliding();
}

void ZuTRIAX_BandSignalProcessor::setSlotOrder (int code) noexcept
{
    // With one slot per band the order changes nothing audible; it is kept
    // so the editor and saved sessions can show it.
    for (int position = numSlotPositions - 1; position >= 0; --position)
    {
        slotPositions[(size_t) position].store (code % 10 - 1);
        code /= 10;
    }
}

void ZuTRIAX_BandSignalProcessor::resizeScratch (int numSamples)
{
    width.prepareForBlockSize (numSamples);
    limiter->prepareForBlockSize (numSamples);
    blockSize = numSamples;
}

void ZuTRIAX_BandSignalProcessor::forgetSampleRate() noexcept
{
    ZuFxProcessorBase::forgetSampleRate();
    sampleRate = 0.0f;
    slot->forgetSampleRate();
}

void ZuTRIAX_BandSignalProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    if ((float) newSampleRate != sampleRate && newSampleRate > 0.0)
    {
        sampleRate = (float) newSampleRate;
        stageSampleRate = sampleRate;
        for (auto* gain : { &inputGain, &outputGain, &panLeft, &panRight })
            gain->reset (sampleRate, preparedRampSeconds);
        width.resetSmoother();
        limiter->setSampleRate (sampleRate);
    }

    if (maximumBlockSize != blockSize && maximumBlockSize > 0)
        resizeScratch (maximumBlockSize);

    slot->prepareToPlay (newSampleRate, maximumBlockSize);
}

void ZuTRIAX_BandSignalProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();
    if (numSamples != blockSize)
        resizeScratch (numSamples);

    if (! firstBlockDone)
    {
        slot->setPlayHead (getPlayHead());
        firstBlockDone = true;
    }

    if (inputEnabled.load())
    {
        const float gain = inputGain.getNextValue();
        buffer.applyGainRamp (0, numSamples, lastInputGain, gain);
        lastInputGain = gain;
    }
    else if (inputGain.isSmoothing())
    {
        // The knob keeps moving while the master limiter is off; its value
        // takes over (as a step) once the limiter comes on.
        lastInputGain = inputGain.getNextValue();
    }

    slot->processBlock (buffer, midi);

    width.process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);

    const float left = panLeft.getNextValue();
    const float right = panRight.getNextValue();
    const float output = outputGain.getNextValue();
    const float leftGain = output * left, rightGain = output * right;
    buffer.applyGainRamp (0, 0, numSamples, lastLeftGain, leftGain);
    buffer.applyGainRamp (1, 0, numSamples, lastRightGain, rightGain);
    lastLeftGain = leftGain;
    lastRightGain = rightGain;

    limitedInLastBlock = limitOn.load();
    if (limitedInLastBlock)
        limiter->process (buffer, numSamples);
    else
        limiter->clear();
}
