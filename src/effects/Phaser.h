#pragma once

#include "dsp/Float4.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/SampleGlide.h"
#include "effects/ModulationEffect.h"

// First-order allpass section whose corner frequency the phaser sweeps.
class PhaserAllpassStage
{
public:
    explicit PhaserAllpassStage (float startFrequencyHz) noexcept : frequency (startFrequencyHz) {}

    // Prepare time: new coefficient for the current frequency, state cleared.
    void setSampleRate (float sampleRate) noexcept;

    // The coefficient for a corner frequency, for one stage or several in lanes.
    template <typename Value>
    static Value coefficientFor (Value frequencyHz, float sampleRate) noexcept
    {
        const Value g = tanApprox (juce::MathConstants<float>::pi * frequencyHz / sampleRate);
        return (g - 1.0f) / (g + 1.0f);
    }

    // The stage held in locals for one block.
    struct Running
    {
        float sampleRate, frequency, coefficient, previousInput, previousOutput;
    };

    Running startBlock() const noexcept { return { sampleRate, frequency, coefficient, previousInput, previousOutput }; }

    void finishBlock (const Running& running) noexcept
    {
        frequency = running.frequency;
        coefficient = running.coefficient;
        previousInput = running.previousInput;
        previousOutput = running.previousOutput;
    }

private:
    float sampleRate = 44100.0f;
    float frequency;
    float coefficient = 0.0f;
    float previousInput = 0.0f;
    float previousOutput = 0.0f;
};

// One channel of the Phaser: three swept allpass stages in series with
// high-passed feedback from the last stage back to the first.
//
// The stages and the feedback high-pass are linear, so each value of a sample
// is a part known from the input and the memories plus a multiple of the
// fed-back sample. Worked out that way, the loop from one fed-back sample to
// the next is a multiply and an add instead of the three stages and the
// filter one after the other; the two channels run side by side in vector
// lanes, and a lone channel in one lane of the same code.
class PhaserKernel
{
public:
    static constexpr float minRateHz = 0.05f;
    static constexpr float maxRateHz = 20.0f;
    static constexpr bool widthAtStart = false;
    static constexpr bool widthAfterReset = false;
    static constexpr std::array<float, 5> resetKnobs { 0.3f, 0.5f, 0.5f, 0.0f, 0.5f };
    static constexpr int gainKnob = 3;
    static constexpr float startDryGain = 0.707f;
    static constexpr float startWetGain = 0.707f;

    explicit PhaserKernel (float sampleRate);

    void setSampleRate (float sampleRate);
    void setKnob (int index, float value) noexcept;
    void clear() noexcept;

    void renderWet (const float* x, const float* phase, float* wet, int numSamples) noexcept;
    static void renderWetPair (PhaserKernel& left, PhaserKernel& right, const float* const* x,
                               const float* const* phase, float* const* wet, int numSamples) noexcept;

private:
    struct BlockState
    {
        SampleGlide::Run feedback, mod;
        int retuneCountdown;
        PhaserAllpassStage::Running lowStage, midStage, highStage;
    };

    struct Lanes;

    template <int numKernels>
    static void renderLanes (PhaserKernel* const* kernels, const float* const* x, const float* const* phase,
                             float* const* wet, int numSamples) noexcept;
    BlockState startBlock() noexcept;
    static Float4 frequenciesAt (float depth, float phase) noexcept;
    static Float4 coefficientsAt (const BlockState& state, float depth, float phase) noexcept;
    static void keepTuning (BlockState& state, float depth, float phase, Float4 coefficients) noexcept;

    // Depth and feedback glide, and the stages take them up when they retune.
    SampleGlide mod { 0.5f };
    SampleGlide feedback { 0.5f };
    float tunedFeedback = 0.5f; // as of the last retune
    float feedbackSample = 0.0f;
    // The stages retune together every ninth sample only; the LFO moves far
    // too slowly for the steps to be heard.
    static constexpr int retuneInterval = 8;
    int retuneCountdown = 0;
    PhaserAllpassStage lowStage, midStage, highStage;
    OnePoleTpt feedbackHighpass;
};

// Type 7, "Phaser": Rate, Mod, FB, Gain, D/W; Width sweeps the two sides in
// opposite directions.
class ZuPhaserProcessor final : public ModulationEffect<PhaserKernel>
{
};
