#pragma once

#include "dsp/SampleRamp.h"
#include "effects/CoreEffectShell.h"

#include <atomic>

// One channel of the Compressor: a peak detector with instant attack, a
// hard-knee static curve and a gain smoothed with separate attack and release.
class CompressorCore
{
public:
    explicit CompressorCore (float sampleRate);

    // Any thread.
    void setThreshold (float knob) noexcept;
    void setRatio (float knob) noexcept;
    void setAttack (float knob) noexcept;
    void setRelease (float knob) noexcept;
    void setGain (float knob) noexcept;

    // Prepare time: the time constants follow the new rate.
    void setSampleRate (float newSampleRate) noexcept;
    void growScratch (int numSamples);

    // Audio thread.
    void resetControls() noexcept;
    // Both channels in one loop: each side's envelope and gain are serial
    // recursions, and two independent ones side by side keep the CPU busy
    // while either waits. Each side is compressed by its own level alone.
    static void processPair (CompressorCore& left, CompressorCore& right, float* leftSamples, float* rightSamples,
                             int numSamples) noexcept;

private:
    // A block's curve and time constants, read once so the curve's exponent
    // and scale always belong together, and the detector in locals.
    struct Running
    {
        float thresholdLevel, gainExponent, gainScale, attack, release, detectorRelease;
        float envelope, gain;

        bool staysBelowThreshold (float loudest) const noexcept;
        int detectorRestart (const float* levels, float loudest, int numSamples) const noexcept;
        static void followEnvelopes (Running& left, const float* leftLevels, float leftLoudest, Running& right,
                                     const float* rightLevels, float rightLoudest, int numSamples) noexcept;
        float nextEnvelope (float level) noexcept;
        void targetGains (float* envelopes, int numSamples) const noexcept;
        float nextGain (float target) noexcept;
    };

    float timeConstant (float milliseconds) const noexcept;
    // |x| plus a floor, in the scratch.
    float* detectorInput (const float* x, int numSamples) noexcept;
    Running startBlock() const noexcept;
    void finishBlock (const Running& running, float* x, int numSamples) noexcept;

    // Read by the knob setters, which may run on another thread than prepare.
    std::atomic<float> sampleRate;
    std::atomic<float> threshold { 1.0f };
    std::atomic<float> inverseRatio { 1.0f };
    std::atomic<float> attackCoef { 0.0f };
    std::atomic<float> releaseCoef { 0.0f };
    std::atomic<float> detectorReleaseCoef { 0.0f };
    // Knob positions, so the times can be recomputed for a new rate.
    std::atomic<float> attackKnob { 0.0f };
    std::atomic<float> releaseKnob { 0.0f };
    float envelope = 0.0f;
    float gain = 1.0f;
    juce::AudioBuffer<float> scratch;
    SampleRamp makeupGain { 0.0f };
};

// Type 18, "Compressor": Thresh, Ratio, Atk, Rel, Gain. Each channel is
// compressed by its own level: there is no stereo link.
class ZuCompressorProcessor final : public CorePairEffect<CompressorCore>
{
public:
    ZuCompressorProcessor() { initialise(); }

    void setParameter (int index, float value) override;
    void reset() override;

private:
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override
    {
        processEachSide (buffer, numSamples);
    }
};
