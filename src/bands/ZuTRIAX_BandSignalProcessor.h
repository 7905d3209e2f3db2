#pragma once

#include "bands/Limiter2.h"
#include "bands/StereoWidth.h"
#include "bands/ZuTRIAX_FxSlotProcessor.h"
#include "dsp/RampedValue.h"
#include "dsp/SwitchFade.h"
#include "effects/ZuFxProcessorBase.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// One band's stereo chain: input gain, effect slot, width, pan and output
// gain, and the optional look-ahead limiter. Gains move sample by sample
// from the previous block's value to the new one, so they never step.
class ZuTRIAX_BandSignalProcessor final : public ZuFxProcessorBase
{
public:
    static constexpr int numSlotPositions = 5;

    explicit ZuTRIAX_BandSignalProcessor (int bandIndex);

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void forgetSampleRate() noexcept override;
    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void setParameterById (const juce::String& parameterId, float value) override;

    bool isGliding() const noexcept override;

    // Set by the engine before every block: the input gain only acts while
    // the master limiter is on.
    void setInputEnabled (bool enabled) noexcept { inputEnabled.store (enabled); }

    // Set by the engine before every block. A bypassed band passes the
    // crossover's output (faded to and from the processed one); the look-ahead
    // delay is wanted while any band's limiter is switched on, so all three
    // leave equally late.
    void setBypassed (bool bypassed) noexcept { bypassWanted = bypassed; }
    void setLookAheadWanted (bool wanted) noexcept { lookAheadWanted = wanted; }

    // Five decimal digits, most significant first, name the slot placed at
    // each position (12345 is the identity order).
    void setSlotOrder (int code) noexcept;
    int getSlotPosition (int position) const noexcept { return slotPositions[(size_t) position].load(); }

    ZuTRIAX_FxSlotProcessor& getSlot() noexcept { return *slot; }

    // The limiter delays the band by its look-ahead; the engine delays the
    // other bands to match. Any thread: whether the switch is on.
    bool isLimiterSwitchedOn() const noexcept { return limitOn.load(); }
    int getLimiterLookAhead() const noexcept { return limiter->getLookAhead(); }

    // Band input and output: -24 dB to +24 dB with a cubic taper, 0 dB at 0.5.
    static float bandGainFor (float knob) noexcept;

private:
    void resizeScratch (int numSamples);
    void processChain (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void applyInputGain (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void applyLookAhead (juce::AudioBuffer<float>& buffer, int numSamples);

    const int band;
    float sampleRate = defaultSampleRate;
    int blockSize = 0;
    bool firstBlockDone = false;

    std::atomic<bool> limitOn { false };
    std::atomic<bool> inputEnabled { true };

    // Audio thread: set by the engine, and the fades that follow them.
    bool bypassWanted = false, lookAheadWanted = false;
    SwitchFade bypassFade, lookAheadFade, limitFade;
    juce::AudioBuffer<float> dryScratch;
    std::vector<float> engageScratch;

    RampedValue inputGain, outputGain, panLeft, panRight;
    // The knob's gain as last stepped, and the gain the audio last had
    // (unity while the master limiter is off).
    float lastInputGain = 1.0f, appliedInputGain = 1.0f;
    float lastLeftGain = 0.707f, lastRightGain = 0.707f;

    std::array<std::atomic<int>, numSlotPositions> slotPositions {};

    StereoWidth width;
    std::unique_ptr<ZuTRIAX_FxSlotProcessor> slot;
    std::unique_ptr<Limiter2> limiter;
};
