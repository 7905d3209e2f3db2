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

    for (auto* fade : { &bypassFade, &lookAheadFade, &limitFade })
        fade->prepare (sampleRate);
    resizeScratch (4096);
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
    // Keeps the allocation when shrinking: only a block larger than any seen
    // before allocates.
    dryScratch.setSize (2, numSamples, false, false, true);
    if ((size_t) numSamples > engageScratch.size())
        engageScratch.resize ((size_t) numSamples);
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
        for (auto* fade : { &bypassFade, &lookAheadFade, &limitFade })
            fade->prepare (sampleRate);
        // Nothing that was fading is heard at the new rate.
        bypassFade.jumpTo (bypassWanted);
        lookAheadFade.jumpTo (lookAheadWanted);
        limitFade.jumpTo (limitOn.load() && ! bypassWanted);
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

    // Bypassed, the band's chain rests; on the way in and out the processed
    // and the crossover's signal are crossfaded, both running.
    bypassFade.setTarget (bypassWanted, bypassWanted ? 0 : bypassFade.getResumeLength());
    if (! bypassFade.isFullyOn())
    {
        const bool fading = bypassFade.isMoving();
        if (fading)
            for (int channel = 0; channel < 2; ++channel)
                dryScratch.copyFrom (channel, 0, buffer, channel, 0, numSamples);

        processChain (buffer, midi);

        if (fading)
            bypassFade.mix (buffer.getArrayOfWritePointers(), dryScratch.getArrayOfReadPointers(), 2, numSamples);
    }

    applyLookAhead (buffer, numSamples);
}

void ZuTRIAX_BandSignalProcessor::applyInputGain (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    // The knob keeps moving while the master limiter is off, but the audio
    // stays at unity then; switching the limiter moves the audio between the
    // two over one block instead of stepping.
    float target = 1.0f;
    if (inputEnabled.load())
    {
        lastInputGain = inputGain.getNextValue();
        target = lastInputGain;
    }
    else if (inputGain.isSmoothing())
    {
        lastInputGain = inputGain.getNextValue();
    }

    if (target != 1.0f || appliedInputGain != 1.0f)
        buffer.applyGainRamp (0, numSamples, appliedInputGain, target);
    appliedInputGain = target;
}

void ZuTRIAX_BandSignalProcessor::processChain (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numSamples = buffer.getNumSamples();
    applyInputGain (buffer, numSamples);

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
}

void ZuTRIAX_BandSignalProcessor::applyLookAhead (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // A path switched in waits until its look-ahead line holds a whole
    // look-ahead of audio (and its envelope has seen it), so it never plays
    // silence; then it fades in. Switched out, it fades out at once.
    const int lookAhead = limiter->getLookAhead();
    const bool limitWanted = limitOn.load() && ! bypassWanted;
    if (lookAheadWanted != lookAheadFade.getTarget())
        lookAheadFade.setTarget (lookAheadWanted, lookAheadWanted ? lookAhead : 0);
    if (limitWanted != limitFade.getTarget())
    {
        if (limitWanted)
            limiter->restartEnvelope();
        limitFade.setTarget (limitWanted, limitWanted ? lookAhead : 0);
    }

    if (lookAheadFade.isFullyOff())
    {
        limitFade.jumpTo (limitFade.getTarget());
        limiter->clear();
        return;
    }

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    const bool delaySettled = lookAheadFade.isFullyOn();
    if (delaySettled && limitFade.isFullyOn())
    {
        limiter->process (buffer, numSamples);
        return;
    }
    if (delaySettled && limitFade.isFullyOff())
    {
        limiter->delayOnly (left, right, numSamples);
        return;
    }

    if (! delaySettled)
        for (int channel = 0; channel < 2; ++channel)
            dryScratch.copyFrom (channel, 0, buffer, channel, 0, numSamples);

    if (limitFade.isFullyOff())
    {
        limiter->delayOnly (left, right, numSamples);
    }
    else
    {
        limitFade.fill (engageScratch.data(), numSamples);
        limiter->process (left, right, numSamples, engageScratch.data());
    }

    if (! delaySettled)
        lookAheadFade.mixIntoOnSide (dryScratch.getArrayOfReadPointers(), buffer.getArrayOfWritePointers(), 2,
                                     numSamples);
}
