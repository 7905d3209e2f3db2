#include "plugin/ZuTRIAX_EngineMain.h"
#include "dsp/FastSqrt.h"
#include "dsp/InputSanitiser.h"

namespace
{
constexpr double engineGainRampSeconds = 0.00045;
constexpr double muteRampSeconds = 0.0004;
constexpr double enginePanRampSeconds = 0.0005;
constexpr float panLaw = 1.35f;

float decibelsToGain (float decibels) noexcept { return std::pow (10.0f, decibels / 20.0f); }

// Master input and output: -12 dB to +12 dB, linear in the knob.
float masterGainFor (float knob) noexcept { return decibelsToGain (24.0f * knob - 12.0f); }
} // namespace

ZuTRIAX_EngineMain::ZuTRIAX_EngineMain()
    : split (std::make_unique<ThreeBandSplitProcessor>())
{
    for (int band = 0; band < ParamTable::numBands; ++band)
        bandStages[(size_t) band] = std::make_unique<ZuTRIAX_BandSignalProcessor> (band);

    // Like the band limiters: 10 ms of look-ahead at every rate.
    masterLimiter = std::make_unique<Limiter2> (defaultSampleRate);
    masterLimiter->setAttack (10.0f);
    masterLimiter->setRelease (500.0f);
    masterLimiter->setCeiling (-0.3f);

    prepareAlignment();

    for (auto& band : bandBuffers)
    {
        band.setSize (2, initialBufferSize);
        band.clear();
    }

    for (auto& gain : muteGain)
        gain.reset (defaultSampleRate, muteRampSeconds);
    masterInputGain.reset (defaultSampleRate, engineGainRampSeconds);
    masterOutputGain.reset (defaultSampleRate, engineGainRampSeconds);

    // The pan gains start at 0 and glide towards the centre; the pan ramps
    // keep this length whatever the host's rate.
    masterPanLeft.reset (defaultSampleRate, enginePanRampSeconds);
    masterPanRight.reset (defaultSampleRate, enginePanRampSeconds);
    masterPanLeft.setValue (0.95445f);
    masterPanRight.setValue (0.95445f);

    for (auto& level : meterLevels)
        level.store (0.0f);
}

ZuTRIAX_EngineMain::~ZuTRIAX_EngineMain() = default;

void ZuTRIAX_EngineMain::setParameterById (const juce::String& parameterId, float value)
{
    using namespace ParamTable;
    const int index = indexOf (parameterId);

    if (index >= 0 && index < masterInput)
    {
        const int band = index / paramsPerBand;
        const int control = index % paramsPerBand;
        if (control == bandMute || control == bandBypass)
            value = juce::jlimit (0.0f, 1.0f, value);

        if (control == bandMute)
            muteGain[(size_t) band].setValue (value > 0.0f ? 0.0f : 1.0f);
        else if (control == bandBypass)
            bandBypassOn[(size_t) band].store (value > 0.0f);
    }
    else
    {
        switch (index)
        {
            case masterLimit:  masterLimitOn.store (value > 0.0f); break;
            case masterBypass: masterBypassOn.store (value > 0.0f); break;
            case masterInput:  masterInputGain.setValue (masterGainFor (value)); break;
            case masterOutput: masterOutputGain.setValue (masterGainFor (value)); break;
            case masterPan:
                masterPanLeft.setValue (fastSqrt (1.0f - value) * panLaw);
                masterPanRight.setValue (fastSqrt (value) * panLaw);
                break;
            case masterWidth:  masterStereoWidth.setWidth (value); break;
            default: break;
        }
    }

    for (auto& stage : bandStages)
        stage->setParameterById (parameterId, value);
    split->setParameterById (parameterId, value);
}

int ZuTRIAX_EngineMain::getLatencySamples() const noexcept
{
    int bandLatency = 0;
    for (auto& stage : bandStages)
        if (stage->isLimiterSwitchedOn())
            bandLatency = std::max (bandLatency, stage->getLimiterLookAhead());
    return bandLatency + (masterLimitOn.load() ? masterLimiter->getLookAhead() : 0);
}

void ZuTRIAX_EngineMain::prepareAlignment()
{
    int bandLookAhead = 0;
    for (auto& stage : bandStages)
        bandLookAhead = std::max (bandLookAhead, stage->getLimiterLookAhead());
    for (auto& delay : bandAlignment)
        delay.prepare (bandLookAhead);
    bypassDelay.prepare (bandLookAhead + masterLimiter->getLookAhead());
}

int ZuTRIAX_EngineMain::alignBands (const std::array<int, ParamTable::numBands>& limiterDelays, int numSamples) noexcept
{
    int latest = 0;
    for (int band = 0; band < ParamTable::numBands; ++band)
    {
        const auto& stage = *bandStages[(size_t) band];
        latest = std::max (latest, limiterDelays[(size_t) band]);
        // A bypassed band's limiter did not run, but its switch still counts.
        if (stage.isLimiterSwitchedOn())
            latest = std::max (latest, stage.getLimiterLookAhead());
    }

    for (int band = 0; band < ParamTable::numBands; ++band)
        bandAlignment[(size_t) band].process (bandBuffers[(size_t) band], numSamples,
                                              latest - limiterDelays[(size_t) band]);
    return latest;
}

void ZuTRIAX_EngineMain::passThrough (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() >= 2)
    {
        const int latency = getLatencySamples();
        bypassDelay.process (buffer, buffer.getNumSamples(), latency);
        lastBlockLatency.store (latency, std::memory_order_relaxed);
    }
}

bool ZuTRIAX_EngineMain::isGliding() const noexcept
{
    if (masterBypassOn.load (std::memory_order_relaxed))
        return false;

    for (const auto* gain : { &masterInputGain, &masterOutputGain, &masterPanLeft, &masterPanRight })
        if (gain->isSmoothing())
            return true;
    if (masterStereoWidth.isRamping())
        return true;

    for (int band = 0; band < ParamTable::numBands; ++band)
        if (muteGain[(size_t) band].isSmoothing()
            || (! bandBypassOn[(size_t) band].load (std::memory_order_relaxed) && bandStages[(size_t) band]->isGliding()))
            return true;
    return false;
}

void ZuTRIAX_EngineMain::resizeBuffers (int numSamples)
{
    // Keeps the allocation when shrinking, so only a block larger than any
    // seen before allocates.
    for (auto& band : bandBuffers)
        band.setSize (2, numSamples, false, true, true);
    masterStereoWidth.prepareForBlockSize (numSamples);
    masterLimiter->prepareForBlockSize (numSamples);
    blockSize = numSamples;
}

void ZuTRIAX_EngineMain::forgetSampleRate() noexcept
{
    ZuFxProcessorBase::forgetSampleRate();
    sampleRate = 0.0f;
    split->forgetSampleRate();
    for (auto& stage : bandStages)
        stage->forgetSampleRate();
}

void ZuTRIAX_EngineMain::prepareToPlay (double newSampleRate, int newBlockSize)
{
    setPlayConfigDetails (2, 2, newSampleRate, newBlockSize);

    if ((float) newSampleRate != sampleRate && newSampleRate > 0.0)
    {
        sampleRate = (float) newSampleRate;
        stageSampleRate = sampleRate;
        masterInputGain.reset (sampleRate, engineGainRampSeconds);
        masterOutputGain.reset (sampleRate, engineGainRampSeconds);
        for (auto& gain : muteGain)
            gain.reset (sampleRate, muteRampSeconds);
        masterLimiter->setSampleRate (sampleRate);
        // Like the band widths: a width set before playback is heard from the start.
        masterStereoWidth.resetSmoother();
    }

    if (newBlockSize != blockSize && newBlockSize > 0)
        resizeBuffers (newBlockSize);

    split->prepareToPlay (newSampleRate, newBlockSize);
    for (auto& stage : bandStages)
        stage->prepareToPlay (newSampleRate, newBlockSize);
    // The limiters' look-ahead may follow the rate.
    prepareAlignment();
}

float ZuTRIAX_EngineMain::meterLevel (const juce::AudioBuffer<float>& buffer, int channel, int numSamples) noexcept
{
    return juce::jlimit (0.0f, meterCeiling, buffer.getMagnitude (channel, 0, numSamples));
}

void ZuTRIAX_EngineMain::publishOutputMeters (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    meterCountdown = meterInterval;
    meterLevels[6].store (meterLevel (buffer, 0, numSamples));
    meterLevels[7].store (meterLevel (buffer, 1, numSamples));
}

void ZuTRIAX_EngineMain::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() < 2 || numSamples <= 0)
        return;

    // NaN, Inf or absurd levels from upstream must not reach a feedback path.
    InputSanitiser::sanitise (buffer.getArrayOfWritePointers(), 2, numSamples);

    for (int channel = getTotalNumInputChannels(); channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    if (numSamples != blockSize)
        resizeBuffers (numSamples);

    if (! firstBlockDone)
    {
        for (auto& stage : bandStages)
            stage->setPlayHead (hostPlayHead);
        firstBlockDone = true;
    }

    if (masterBypassOn.load (std::memory_order_relaxed))
    {
        passThrough (buffer);
        if (meterReading.load())
            return;
        for (int i = 0; i < 6; ++i)
            meterLevels[(size_t) i].store (0.0f);
        if (--meterCountdown >= 1)
            return;
        publishOutputMeters (buffer, numSamples);
        return;
    }

    // Input: silent blocks skip the gain (the ramp still advances) and let
    // the crossovers idle.
    const bool signalPresent = buffer.getMagnitude (0, numSamples) > signalThreshold;
    if (signalPresent)
    {
        const float inputGain = masterInputGain.getNextValue();
        if (inputGain != 1.0f)
            buffer.applyGain (0, numSamples, inputGain);
    }
    else
    {
        masterInputGain.getNextValue();
    }

    // Split both channels into the three bands' buffers.
    split->setSignalPresent (signalPresent);
    split->splitStereo (buffer.getArrayOfReadPointers(), bandBuffers[0].getArrayOfWritePointers(),
                        bandBuffers[1].getArrayOfWritePointers(), bandBuffers[2].getArrayOfWritePointers(), numSamples);
    juce::MidiBuffer noMidi;

    bypassDelay.reset();

    const bool limiterOn = masterLimitOn.load (std::memory_order_relaxed);
    std::array<int, ParamTable::numBands> limiterDelays {};
    for (int band = 0; band < ParamTable::numBands; ++band)
    {
        auto& stage = *bandStages[(size_t) band];
        stage.setInputEnabled (limiterOn);
        if (! bandBypassOn[(size_t) band].load (std::memory_order_relaxed))
        {
            stage.processBlock (bandBuffers[(size_t) band], noMidi);
            if (stage.limitedLastBlock())
                limiterDelays[(size_t) band] = stage.getLimiterLookAhead();
        }
    }
    const int bandLatency = alignBands (limiterDelays, numSamples);

    // Mute, applied after the band stage, so a bypassed band obeys it too.
    for (int band = 0; band < ParamTable::numBands; ++band)
        bandBuffers[(size_t) band].applyGain (0, numSamples, muteGain[(size_t) band].getNextValue());

    if (! meterReading.load())
    {
        if (--meterCountdown < 1)
            for (int band = 0; band < ParamTable::numBands; ++band)
                for (int channel = 0; channel < 2; ++channel)
                    meterLevels[(size_t) (2 * band + channel)].store (
                        meterLevel (bandBuffers[(size_t) band], channel, numSamples));
    }

    for (int channel = 0; channel < 2; ++channel)
    {
        buffer.copyFrom (channel, 0, bandBuffers[0], channel, 0, numSamples);
        buffer.addFrom (channel, 0, bandBuffers[1], channel, 0, numSamples);
        buffer.addFrom (channel, 0, bandBuffers[2], channel, 0, numSamples);
    }

    masterStereoWidth.process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);

    const float outputGain = masterOutputGain.getNextValue();
    const float channelGains[2] = { masterPanLeft.getNextValue() * outputGain,
                                    masterPanRight.getNextValue() * outputGain };
    for (int channel = 0; channel < 2; ++channel)
    {
        if (channelGains[channel] == 0.0f)
            buffer.clear (channel, 0, numSamples);
        else if (channelGains[channel] != 1.0f)
            buffer.applyGain (channel, 0, numSamples, channelGains[channel]);
    }

    if (limiterOn)
        masterLimiter->process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
    else
        masterLimiter->clear();
    lastBlockLatency.store (bandLatency + (limiterOn ? masterLimiter->getLookAhead() : 0), std::memory_order_relaxed);

    if (meterCountdown > 0)
        return;
    publishOutputMeters (buffer, numSamples);
}

void ZuTRIAX_EngineMain::copyMeterLevels (float* destination) noexcept
{
    meterReading.store (true);
    for (int i = 0; i < numMeterLevels; ++i)
        destination[i] = meterLevels[(size_t) i].load();
    meterReading.store (false);
}
