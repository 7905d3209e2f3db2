#pragma once

#include "bands/AlignmentDelay.h"
#include "bands/Limiter2.h"
#include "bands/StereoWidth.h"
#include "bands/ThreeBandSplitProcessor.h"
#include "bands/ZuTRIAX_BandSignalProcessor.h"
#include "dsp/RampedValue.h"
#include "dsp/SwitchFade.h"
#include "effects/ZuFxProcessorBase.h"
#include "params/ParamTable.h"

#include <array>
#include <atomic>
#include <memory>

// The whole signal path: master input gain, the three-band split, the band
// stages, band mutes, the sum and the master stage, plus the eight meter
// levels the editor shows.
class ZuTRIAX_EngineMain final : public ZuFxProcessorBase
{
public:
    static constexpr int numMeterLevels = 8;
    static constexpr int initialBufferSize = 4096;
    static constexpr int meterInterval = 8;          // blocks between meter updates
    static constexpr float signalThreshold = 3.0e-6f; // peak at or below this counts as silence
    static constexpr float meterCeiling = 2.0f;

    ZuTRIAX_EngineMain();
    ~ZuTRIAX_EngineMain() override;

    void prepareToPlay (double newSampleRate, int newBlockSize) override;
    void forgetSampleRate() noexcept override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ZuFxProcessorBase::processBlock;

    void setParameterById (const juce::String& parameterId, float value) override;

    // Any thread: how late the limiters that are switched on make the output.
    // The band limiters share one look-ahead (the bands are kept aligned), the
    // master limiter adds its own.
    int getLatencySamples() const noexcept;

    // Any thread: how late the last processed (or passed-through) block came
    // out, from the limiter switches that block read.
    int latencyOfLastBlock() const noexcept { return lastBlockLatency.load (std::memory_order_relaxed); }


    // Audio thread, before processBlock: the host's own bypass (its bypass
    // call, or an LV2 host's enable port), heard like Master Bypass.
    void setHostBypassed (bool bypassed) noexcept { hostBypassed = bypassed; }

    // Master gains, pans and width, and every band that runs. With the master
    // bypass on nothing moves, and nothing is heard of it either.
    bool isGliding() const noexcept override;

    // Message thread: copies the latest levels (low L/R, mid L/R, high L/R, out L/R).
    void copyMeterLevels (float* destination) noexcept;

    void setHostPlayHead (juce::AudioPlayHead* newPlayHead) noexcept { hostPlayHead = newPlayHead; }

    ZuTRIAX_BandSignalProcessor& getBandStage (int band) noexcept { return *bandStages[(size_t) band]; }

private:
    // Bypassed audio, as late as processed audio would be, so a host that
    // compensates the latency keeps it in time.
    void passThrough (juce::AudioBuffer<float>& buffer) noexcept;
    void resizeBuffers (int numSamples);
    void prepareAlignment();
    void prepareFades (double rate) noexcept;
    // Returns the look-ahead the bands now leave with (0 with no band limiter on).
    int processBands (juce::AudioBuffer<float>& buffer, int numSamples, bool limiterOn);
    void applyInputGain (juce::AudioBuffer<float>& buffer, int numSamples, bool signalPresent) noexcept;
    void applyOutputGainAndPan (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void applyMasterLimiter (juce::AudioBuffer<float>& buffer, int numSamples, bool limiterOn);
    void publishBandMeters (int numSamples) noexcept;
    void publishOutputMeters (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    static float meterLevel (const juce::AudioBuffer<float>& buffer, int channel, int numSamples) noexcept;

    std::unique_ptr<ThreeBandSplitProcessor> split;
    std::array<std::unique_ptr<ZuTRIAX_BandSignalProcessor>, ParamTable::numBands> bandStages;
    StereoWidth masterStereoWidth;
    std::unique_ptr<Limiter2> masterLimiter;
    AlignmentDelay bypassDelay;

    std::array<juce::AudioBuffer<float>, ParamTable::numBands> bandBuffers;
    // The input kept for a bypass fade, and the unlimited output for a
    // master limiter fade.
    juce::AudioBuffer<float> dryBuffer, unlimitedBuffer;

    float sampleRate = defaultSampleRate;
    int blockSize = 0;

    std::array<std::atomic<bool>, ParamTable::numBands> bandBypassOn {};
    std::array<std::atomic<bool>, ParamTable::numBands> bandMuteOn {};
    std::atomic<bool> masterLimitOn { false };
    std::atomic<int> lastBlockLatency { 0 };
    std::atomic<bool> masterBypassOn { false };
    bool hostBypassed = false;

    // Audio thread: every switch is a short crossfade. The bands start muted
    // and fade in once the defaults arrive.
    SwitchFade bypassFade, masterLimitFade;
    std::array<SwitchFade, ParamTable::numBands> muteFades;

    // All gains start silent and ramp up once the defaults arrive. Each block
    // moves sample by sample from the gains the last one ended with.
    RampedValue masterInputGain, masterOutputGain;
    RampedValue masterPanLeft { 0.0f }, masterPanRight { 0.0f };
    float lastInputGain = 0.0f;
    std::array<float, 2> lastChannelGains {};

    juce::AudioPlayHead* hostPlayHead = nullptr;
    bool firstBlockDone = false;

    std::array<std::atomic<float>, numMeterLevels> meterLevels {};
    std::atomic<bool> meterReading { false };
    int meterCountdown = 0;
};
