#pragma once

#include "dsp/WetDryBlend.h"
#include "effects/CoreEffectShell.h"

#include <atomic>

// The stereo-linked gate: the louder channel decides, and one gain, opened by
// a linear attack, held, then closed by a linear release, goes on both.
class GateCore
{
public:
    explicit GateCore (float sampleRate);

    // Any thread.
    void setThreshold (float knob) noexcept;
    void setAttack (float knob) noexcept;
    void setRelease (float knob) noexcept;
    void setGain (float knob) noexcept;
    void setMix (float knob) noexcept { mix.setMix (knob); }

    // Prepare time: attack, hold and release follow the new rate.
    void setSampleRate (float newSampleRate) noexcept;
    void growScratch (int numSamples);

    // Audio thread.
    void reset() noexcept;
    void process (float* left, float* right, int numSamples) noexcept;

private:
    enum class State { closed, open, attack, release };

    // Read by the knob setters, which may run on another thread than prepare.
    std::atomic<float> sampleRate;
    std::atomic<float> threshold { 1.0f };
    std::atomic<float> attackIncrement { 1.0f };
    std::atomic<float> releaseDecrement { 1.0f };
    std::atomic<int> holdSamples { 0 };
    std::atomic<float> gainLevel { 1.0f };
    // Knob positions, so the times can be recomputed for a new rate.
    std::atomic<float> attackKnob { 0.0f };
    std::atomic<float> releaseKnob { 0.0f };

    float envelope = 0.0f;
    int holdCounter = 0;
    State state = State::closed;

    juce::AudioBuffer<float> wet;
    juce::AudioBuffer<float> detector;
    WetDryBlend mix;
};

// Type 20, "Gate": Thresh, Atk, Rel (also the hold time), Gain, D/W.
class ZuGateProcessor final : public StereoCoreEffect<GateCore>
{
public:
    ZuGateProcessor() { initialise(); }

    void setParameter (int index, float value) override;
    void reset() override;
};
