/*
 * Runs the plug-in's stereo signal chain: each block is sanitised, given the master input gain,
 * split into three band buffers, run through the band stages and their mute fades, summed,
 * widened, given output gain and pan, and master-limited. While the bypass moves, the result is
 * crossfaded with a delayed dry copy. setParameterById turns parameter values into atomics,
 * smoothers and calls on the band stages and the splitter, and processBlock reads these once per
 * block. The latency is the look-ahead of the limiters switched on, and the bypass line is sized
 * at each prepare for the largest possible sum, so switching limiters needs no resize. Eight meter
 * slots (band peaks in 0 to 5, output peaks in 6 and 7) are refreshed every meterInterval blocks
 * and read through copyMeterLevels.
 */
#include "plugin/ZuTRIAX_EngineMain.h"
#include "dsp/FastSqrt.h"
#include "dsp/InputSanitiser.h"

namespace
{
// The gain and pan code below takes a single getNextValue step from each smoother per block, so
// these ramps advance once per block rather than once per sample.
constexpr double engineGainRampSeconds = 0.00045;
constexpr double enginePanRampSeconds = 0.0005;
// Scales both pan gains. At the centre each is sqrt(0.5) * 1.35, about 0.954 or -0.4 dB. A side
// panned fully reaches 1.35, about +2.6 dB, while the other side is 0.
constexpr float panLaw = 1.35f;

// Examples through masterGainFor: knob 0 gives -12 dB, 10^(-0.6), about 0.251; knob 0.5 gives 0
// dB, gain 1; knob 1 gives +12 dB, about 3.98.
float decibelsToGain (float decibels) noexcept { return std::pow (10.0f, decibels / 20.0f); }

// Master input and output: -12 dB to +12 dB, linear in the knob.
float masterGainFor (float knob) noexcept { return decibelsToGain (24.0f * knob - 12.0f); }
} // namespace

// Everything starts at defaultSampleRate and initialBufferSize. prepareToPlay re-rates the
// smoothers, fades and limiter when the host's rate differs from sampleRate, and resizes the
// buffers when its block size differs from blockSize.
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

    // Must follow the creation of the band stages and the master limiter, since the bypass line is
    // sized from their look-aheads.
    prepareAlignment();

    for (auto& band : bandBuffers)
    {
        band.setSize (2, initialBufferSize);
        band.clear();
    }

    // Each mute fade starts fully on, its band silenced, until prepareToPlay jumps it to the
    // stored mute switch or processBands aims it there.
    for (auto& fade : muteFades)
        fade.jumpTo (true);
    bypassFade.jumpTo (false);
    masterLimitFade.jumpTo (false);
    prepareFades (defaultSampleRate);
    for (auto* buffer : { &dryBuffer, &unlimitedBuffer })
        buffer->setSize (2, initialBufferSize);

    masterInputGain.reset (defaultSampleRate, engineGainRampSeconds);
    masterOutputGain.reset (defaultSampleRate, engineGainRampSeconds);

    // The pan gains start at 0 and glide towards the centre; the pan ramps
    // keep this length whatever the host's rate.
    masterPanLeft.reset (defaultSampleRate, enginePanRampSeconds);
    masterPanRight.reset (defaultSampleRate, enginePanRampSeconds);
    // The centre value of the pan law, about sqrt(0.5) * 1.35.
    masterPanLeft.setValue (0.95445f);
    masterPanRight.setValue (0.95445f);

    for (auto& level : meterLevels)
        level.store (0.0f);
}

ZuTRIAX_EngineMain::~ZuTRIAX_EngineMain() = default;

// Band parameters come first in the table, paramsPerBand to a band, so index / paramsPerBand is
// the band and index % paramsPerBand its control. Every index outside that range is handled by the
// master switch.
void ZuTRIAX_EngineMain::setParameterById (const juce::String& parameterId, float value)
{
    using namespace ParamTable;
    const int index = indexOf (parameterId);

    if (index >= 0 && index < masterInput)
    {
        const int band = index / paramsPerBand;
        const int control = index % paramsPerBand;
        // The clamped value is also what the band stages and the splitter receive below.
        if (control == bandMute || control == bandBypass)
            value = juce::jlimit (0.0f, 1.0f, value);

        if (control == bandMute)
            bandMuteOn[(size_t) band].store (value > 0.0f);
        else if (control == bandBypass)
            bandBypassOn[(size_t) band].store (value > 0.0f);
    }
    else
    {
        switch (index)
        {
            // A switch counts as on for any value above 0.
            case masterLimit:  masterLimitOn.store (value > 0.0f); break;
            case masterBypass: masterBypassOn.store (value > 0.0f); break;
            case masterInput:  masterInputGain.setValue (masterGainFor (value)); break;
            case masterOutput: masterOutputGain.setValue (masterGainFor (value)); break;
            // Example: pan 0 gives left 1.35 and right 0; pan 1 gives left 0 and right 1.35.
            case masterPan:
                masterPanLeft.setValue (fastSqrt (1.0f - value) * panLaw);
                masterPanRight.setValue (fastSqrt (value) * panLaw);
                break;
            case masterWidth:  masterStereoWidth.setWidth (value); break;
            default: break;
        }
    }

    // Every id also reaches all band stages and the splitter, whether or not the engine used it
    // above.
    for (auto& stage : bandStages)
        stage->setParameterById (parameterId, value);
    split->setParameterById (parameterId, value);
}

// The band part is the largest look-ahead among bands whose limiter is switched on, not a sum.
// Example: one band limiter on at 480 samples plus the master limiter on at 480 gives 960; with
// all limiters off it gives 0.
int ZuTRIAX_EngineMain::getLatencySamples() const noexcept
{
    int bandLatency = 0;
    for (auto& stage : bandStages)
        if (stage->isLimiterSwitchedOn())
            bandLatency = std::max (bandLatency, stage->getLimiterLookAhead());
    return bandLatency + (masterLimitOn.load() ? masterLimiter->getLookAhead() : 0);
}

// Sized for the worst case: the largest band look-ahead plus the master's, whether or not any
// limiter is on, so every latency getLatencySamples can return fits the line.
void ZuTRIAX_EngineMain::prepareAlignment()
{
    int bandLookAhead = 0;
    for (auto& stage : bandStages)
        bandLookAhead = std::max (bandLookAhead, stage->getLimiterLookAhead());
    bypassDelay.prepare (bandLookAhead + masterLimiter->getLookAhead());
}

void ZuTRIAX_EngineMain::prepareFades (double rate) noexcept
{
    bypassFade.prepare (rate);
    masterLimitFade.prepare (rate);
    for (auto& fade : muteFades)
        fade.prepare (rate);
}

// With fewer than two channels the buffer is left as it is, and lastBlockLatency keeps its
// previous value.
void ZuTRIAX_EngineMain::passThrough (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() >= 2)
    {
        // Delaying by the current latency keeps bypassed audio as late as the processed audio
        // would be, so switching does not shift it in time.
        const int latency = getLatencySamples();
        bypassDelay.process (buffer, buffer.getNumSamples(), latency);
        lastBlockLatency.store (latency, std::memory_order_relaxed);
    }
}

// True while any smoothed or faded value the output depends on is still changing.
bool ZuTRIAX_EngineMain::isGliding() const noexcept
{
    if (bypassFade.isMoving())
        return true;
    // Once bypassed with the fade finished, glides on the processed path are not heard, so they
    // are not checked. Only the engine's own bypass switch is read here.
    if (masterBypassOn.load (std::memory_order_relaxed))
        return false;
    if (masterLimitFade.isMoving())
        return true;

    for (const auto* gain : { &masterInputGain, &masterOutputGain, &masterPanLeft, &masterPanRight })
        if (gain->isSmoothing())
            return true;
    if (masterStereoWidth.isRamping())
        return true;

    // A band counts as gliding when its mute fade moves, or its mute switch has changed but
    // processBands has not yet aimed the fade at it, or, unless bypassed, its stage glides.
    for (int band = 0; band < ParamTable::numBands; ++band)
        if (muteFades[(size_t) band].isMoving()
            || muteFades[(size_t) band].getTarget() != bandMuteOn[(size_t) band].load (std::memory_order_relaxed)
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
    // These two are fully overwritten by copyFrom before each use, so their extra space needs no
    // clearing.
    for (auto* buffer : { &dryBuffer, &unlimitedBuffer })
        buffer->setSize (2, numSamples, false, false, true);
    masterStereoWidth.prepareForBlockSize (numSamples);
    masterLimiter->prepareForBlockSize (numSamples);
    // processBlock and prepareToPlay compare block sizes against this to decide when to resize.
    blockSize = numSamples;
}

void ZuTRIAX_EngineMain::forgetSampleRate() noexcept
{
    ZuFxProcessorBase::forgetSampleRate();
    // With the rate at 0, the next prepareToPlay with any positive rate redoes the rate-dependent
    // setup.
    sampleRate = 0.0f;
    split->forgetSampleRate();
    for (auto& stage : bandStages)
        stage->forgetSampleRate();
}

void ZuTRIAX_EngineMain::prepareToPlay (double newSampleRate, int newBlockSize)
{
    // Always two inputs and two outputs.
    setPlayConfigDetails (2, 2, newSampleRate, newBlockSize);

    // Compared as float, the type sampleRate is kept in. A rate of 0 or below leaves the previous
    // setup in place.
    if ((float) newSampleRate != sampleRate && newSampleRate > 0.0)
    {
        sampleRate = (float) newSampleRate;
        stageSampleRate = sampleRate;
        masterInputGain.reset (sampleRate, engineGainRampSeconds);
        masterOutputGain.reset (sampleRate, engineGainRampSeconds);
        // Nothing that was fading is heard at the new rate: every switch
        // takes its place at once.
        for (int band = 0; band < ParamTable::numBands; ++band)
            muteFades[(size_t) band].jumpTo (bandMuteOn[(size_t) band].load());
        masterLimitFade.jumpTo (masterLimitOn.load());
        bypassFade.jumpTo (masterBypassOn.load());
        prepareFades (sampleRate);
        // The ramps in applyInputGain and applyOutputGainAndPan start from these values. The first
        // block after the change therefore continues from the smoothers' present values, not from
        // gains recorded before.
        lastInputGain = masterInputGain.getCurrentValue();
        lastChannelGains = { masterPanLeft.getCurrentValue() * masterOutputGain.getCurrentValue(),
                             masterPanRight.getCurrentValue() * masterOutputGain.getCurrentValue() };
        masterLimiter->setSampleRate (sampleRate);
        // Like the band widths: a width set before playback is heard from the start.
        masterStereoWidth.resetSmoother();
    }

    if (newBlockSize != blockSize && newBlockSize > 0)
        resizeBuffers (newBlockSize);

    // The band stages settle their own switches at a new rate, on these.
    bool lookAheadWanted = false;
    // The same switches processBands sets each block, given here so each stage's prepareToPlay
    // already sees them.
    for (auto& stage : bandStages)
        lookAheadWanted = lookAheadWanted || stage->isLimiterSwitchedOn();
    for (int band = 0; band < ParamTable::numBands; ++band)
    {
        auto& stage = *bandStages[(size_t) band];
        stage.setInputEnabled (masterLimitOn.load());
        stage.setBypassed (bandBypassOn[(size_t) band].load());
        stage.setLookAheadWanted (lookAheadWanted);
    }

    split->prepareToPlay (newSampleRate, newBlockSize);
    for (auto& stage : bandStages)
        stage->prepareToPlay (newSampleRate, newBlockSize);
    // The limiters' look-ahead may follow the rate.
    prepareAlignment();
}

// The peak magnitude of one channel over the block, clamped to 0..meterCeiling.
float ZuTRIAX_EngineMain::meterLevel (const juce::AudioBuffer<float>& buffer, int channel, int numSamples) noexcept
{
    return juce::jlimit (0.0f, meterCeiling, buffer.getMagnitude (channel, 0, numSamples));
}

// Restarts the countdown, so band and output meters are refreshed together once every
// meterInterval blocks.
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

    // Output channels beyond the inputs are silenced; only channels 0 and 1 are processed.
    for (int channel = getTotalNumInputChannels(); channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    if (numSamples != blockSize)
        resizeBuffers (numSamples);

    // The play head goes to the band stages once, on the first block.
    if (! firstBlockDone)
    {
        for (auto& stage : bandStages)
            stage->setPlayHead (hostPlayHead);
        firstBlockDone = true;
    }

    // Bypass fades between the processed and the input signal (as late as
    // the processed one); either way the path switched to first runs for a
    // whole latency, so the delay lines it needs hold audio when it is heard.
    const bool bypassWanted = masterBypassOn.load (std::memory_order_relaxed) || hostBypassed;
    if (bypassWanted != bypassFade.getTarget())
        bypassFade.setTarget (bypassWanted, bypassWanted ? getLatencySamples()
                                                        : std::max (getLatencySamples(), bypassFade.getResumeLength()));

    // Fully bypassed, only the delayed input plays. The band meters read zero, and the output
    // meters keep their interval.
    if (bypassFade.isFullyOn())
    {
        passThrough (buffer);
        // While copyMeterLevels is reading, the meters are neither cleared nor counted down in
        // this block.
        if (meterReading.load())
            return;
        for (int i = 0; i < 6; ++i)
            meterLevels[(size_t) i].store (0.0f);
        // Example: with an interval of 4 the countdown falls to 3, 2, 1 and 0. On the fourth block
        // the output peaks are published and the countdown restarts at 4.
        if (--meterCountdown >= 1)
            return;
        publishOutputMeters (buffer, numSamples);
        return;
    }

    const bool bypassMoving = bypassFade.isMoving();
    if (bypassMoving)
    {
        for (int channel = 0; channel < 2; ++channel)
            dryBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);
        // The dry copy goes through the same delay as pass-through, so both sides of the fade are
        // equally late.
        bypassDelay.process (dryBuffer, numSamples, getLatencySamples());
    }
    else
    {
        bypassDelay.reset();
    }

    // Input: silent blocks skip the gain (the ramp still advances) and let
    // the crossovers idle once their tails have died away.
    const bool signalPresent = buffer.getMagnitude (0, numSamples) > signalThreshold;
    // Whether a signal is present is judged on the left channel alone.
    applyInputGain (buffer, numSamples, signalPresent);

    // Split both channels into the three bands' buffers.
    split->setSignalPresent (signalPresent);
    split->splitStereo (buffer.getArrayOfReadPointers(), bandBuffers[0].getArrayOfWritePointers(),
                        bandBuffers[1].getArrayOfWritePointers(), bandBuffers[2].getArrayOfWritePointers(), numSamples);

    const bool limiterOn = masterLimitOn.load (std::memory_order_relaxed);
    const int bandLatency = processBands (buffer, numSamples, limiterOn);
    // The latency of the audio this block produced: the band look-ahead, plus the master's while
    // its limiter is on.
    lastBlockLatency.store (bandLatency + (limiterOn ? masterLimiter->getLookAhead() : 0), std::memory_order_relaxed);

    masterStereoWidth.process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
    applyOutputGainAndPan (buffer, numSamples);
    applyMasterLimiter (buffer, numSamples, limiterOn);

    // The mix follows the limiter, so the fade blends the complete processed output with the
    // delayed dry copy.
    if (bypassMoving)
        bypassFade.mix (buffer.getArrayOfWritePointers(), dryBuffer.getArrayOfReadPointers(), 2, numSamples);

    // Output meters are published in the same block as the band meters, once publishBandMeters has
    // counted down to 0.
    if (meterCountdown > 0)
        return;
    publishOutputMeters (buffer, numSamples);
}

void ZuTRIAX_EngineMain::applyInputGain (juce::AudioBuffer<float>& buffer, int numSamples, bool signalPresent) noexcept
{
    // One smoother step per block. The block ramps linearly from the last block's gain to this
    // one, or takes a constant gain once the smoother is still.
    const float inputGain = masterInputGain.getNextValue();
    if (signalPresent)
    {
        if (inputGain != lastInputGain)
            buffer.applyGainRamp (0, numSamples, lastInputGain, inputGain);
        else if (inputGain != 1.0f)
            buffer.applyGain (0, numSamples, inputGain);
    }
    // Recorded even on silent blocks, so a later signal ramps from the smoother's present value
    // instead of jumping.
    lastInputGain = inputGain;
}

int ZuTRIAX_EngineMain::processBands (juce::AudioBuffer<float>& buffer, int numSamples, bool limiterOn)
{
    // All bands leave as late as a limited one: while any band limiter is
    // switched on, each band runs through its look-ahead line.
    bool lookAheadWanted = false;
    for (auto& stage : bandStages)
        lookAheadWanted = lookAheadWanted || stage->isLimiterSwitchedOn();

    juce::MidiBuffer noMidi;
    // Each stage gets its switches just before it processes its own band buffer in place.
    for (int band = 0; band < ParamTable::numBands; ++band)
    {
        auto& stage = *bandStages[(size_t) band];
        stage.setInputEnabled (limiterOn);
        stage.setBypassed (bandBypassOn[(size_t) band].load (std::memory_order_relaxed));
        stage.setLookAheadWanted (lookAheadWanted);
        stage.processBlock (bandBuffers[(size_t) band], noMidi);
    }

    // Mute, applied after the band stage, so a bypassed band obeys it too.
    for (int band = 0; band < ParamTable::numBands; ++band)
    {
        auto& fade = muteFades[(size_t) band];
        fade.setTarget (bandMuteOn[(size_t) band].load (std::memory_order_relaxed));
        // A fully muted band is cleared outright, a fading band is scaled by applyOffGain, and an
        // unmuted band passes untouched.
        if (fade.isFullyOn())
            bandBuffers[(size_t) band].clear (0, numSamples);
        else if (fade.isMoving())
            fade.applyOffGain (bandBuffers[(size_t) band].getArrayOfWritePointers(), 2, numSamples);
    }

    // Band meters read the bands after muting, so a muted band shows silence.
    publishBandMeters (numSamples);

    for (int channel = 0; channel < 2; ++channel)
    {
        // The three processed bands are summed back into the main buffer, replacing its input.
        buffer.copyFrom (channel, 0, bandBuffers[0], channel, 0, numSamples);
        buffer.addFrom (channel, 0, bandBuffers[1], channel, 0, numSamples);
        buffer.addFrom (channel, 0, bandBuffers[2], channel, 0, numSamples);
    }

    int bandLatency = 0;
    // Band latency stays 0 while no band limiter is on, since then no band runs through its
    // look-ahead line.
    if (lookAheadWanted)
        for (auto& stage : bandStages)
            bandLatency = std::max (bandLatency, stage->getLimiterLookAhead());
    return bandLatency;
}

void ZuTRIAX_EngineMain::publishBandMeters (int numSamples) noexcept
{
    if (meterReading.load())
        return;
    if (--meterCountdown < 1)
        for (int band = 0; band < ParamTable::numBands; ++band)
            for (int channel = 0; channel < 2; ++channel)
                meterLevels[(size_t) (2 * band + channel)].store (
                    meterLevel (bandBuffers[(size_t) band], channel, numSamples));
}

void ZuTRIAX_EngineMain::applyOutputGainAndPan (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    // As with the input gain, one step per block; each channel's gain is its pan gain times the
    // output gain.
    const float outputGain = masterOutputGain.getNextValue();
    const float channelGains[2] = { masterPanLeft.getNextValue() * outputGain,
                                    masterPanRight.getNextValue() * outputGain };
    for (int channel = 0; channel < 2; ++channel)
    {
        const float gain = channelGains[channel];
        float& last = lastChannelGains[(size_t) channel];
        // A change ramps from the last block's gain. A steady 0, as on the silent side of a full
        // pan, clears the channel, and a steady 1 leaves it untouched.
        if (gain != last)
            buffer.applyGainRamp (channel, 0, numSamples, last, gain);
        else if (gain == 0.0f)
            buffer.clear (channel, 0, numSamples);
        else if (gain != 1.0f)
            buffer.applyGain (channel, 0, numSamples, gain);
        last = gain;
    }
}

void ZuTRIAX_EngineMain::applyMasterLimiter (juce::AudioBuffer<float>& buffer, int numSamples, bool limiterOn)
{
    // Switched on, the limiter first fills its line and envelope for one
    // look-ahead while the unlimited signal still plays, then fades in.
    if (limiterOn != masterLimitFade.getTarget())
    {
        // The envelope restarts only on switching on, so the look-ahead fill begins from nothing.
        if (limiterOn)
            masterLimiter->restartEnvelope();
        masterLimitFade.setTarget (limiterOn, limiterOn ? masterLimiter->getLookAhead() : 0);
    }

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    if (masterLimitFade.isFullyOn())
    {
        masterLimiter->process (left, right, numSamples);
    }
    else if (masterLimitFade.isFullyOff())
    {
        // While off, the limiter is cleared every block, so switching it on again starts from an
        // empty line.
        masterLimiter->clear();
    }
    else
    {
        for (int channel = 0; channel < 2; ++channel)
            unlimitedBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);
        // The blended form with no blend: it also marks the line as used,
        // so the clear once the limiter is off empties it.
        masterLimiter->process (left, right, numSamples, nullptr);
        masterLimitFade.mixIntoOnSide (unlimitedBuffer.getArrayOfReadPointers(), buffer.getArrayOfWritePointers(), 2,
                                       numSamples);
    }
}

void ZuTRIAX_EngineMain::copyMeterLevels (float* destination) noexcept
{
    // While this flag is set, the audio thread skips the band-meter refresh and the bypassed
    // path's meter clearing and countdown.
    meterReading.store (true);
    for (int i = 0; i < numMeterLevels; ++i)
        destination[i] = meterLevels[(size_t) i].load();
    meterReading.store (false);
}
