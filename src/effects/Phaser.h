#pragma once

#include "dsp/OnePoleTpt.h"
#include "dsp/RampedValue.h"
#include "effects/BlockStateKernel.h"
#include "effects/ModulationEffect.h"

// First-order allpass section whose corner frequency the phaser sweeps.
// It retunes every ninth sample only; the LFO moves far too slowly for the
// steps to be heard.
class PhaserAllpassStage
{
public:
    explicit PhaserAllpassStage (float startFrequencyHz) noexcept : frequency (startFrequencyHz) {}

    // Prepare time: new coefficient for the current frequency, state cleared.
    void setSampleRate (float sampleRate) noexcept;

    // The stage held in locals for one block (see BlockStateKernel).
    struct Running
    {
        float sampleRate, frequency, coefficient, previousInput, previousOutput;
        int retuneCountdown;

        float process (float x, float frequencyHz) noexcept
        {
            if (--retuneCountdown < 0)
            {
                retuneCountdown = retuneInterval;
                frequency = frequencyHz;
                coefficient = coefficientFor (frequency, sampleRate);
            }
            const float y = coefficient * x + previousInput - coefficient * previousOutput;
            previousInput = x + 1.0e-25f;
            previousOutput = y + 1.0e-25f;
            return y;
        }
    };

    Running startBlock() const noexcept
    {
        return { sampleRate, frequency, coefficient, previousInput, previousOutput, retuneCountdown };
    }

    void finishBlock (const Running& running) noexcept
    {
        frequency = running.frequency;
        coefficient = running.coefficient;
        previousInput = running.previousInput;
        previousOutput = running.previousOutput;
        retuneCountdown = running.retuneCountdown;
    }

private:
    static constexpr int retuneInterval = 8;

    static float coefficientFor (float frequencyHz, float sampleRate) noexcept;

    float sampleRate = 44100.0f;
    float frequency;
    float coefficient = 0.0f;
    float previousInput = 0.0f;
    float previousOutput = 0.0f;
    int retuneCountdown = 0;
};

// One channel of the Phaser: three swept allpass stages in series with
// high-passed feedback from the last stage back to the first.
class PhaserKernel : public BlockStateKernel<PhaserKernel>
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

private:
    friend class BlockStateKernel<PhaserKernel>;

    struct BlockState
    {
        float feedback, depth, feedbackSample;
        PhaserAllpassStage::Running lowStage, midStage, highStage;
        OnePoleTpt::Running feedbackHighpass;
    };
    BlockState startBlock() noexcept;
    void finishBlock (const BlockState& state) noexcept;
    float renderSample (BlockState& state, float x, float phase) const noexcept;

    RampedValue mod { 0.5f };
    RampedValue feedback { 0.5f };
    float feedbackSample = 0.0f;
    PhaserAllpassStage lowStage, midStage, highStage;
    OnePoleTpt feedbackHighpass;
};

extern template class BlockStateKernel<PhaserKernel>;

// Type 7, "Phaser": Rate, Mod, FB, Gain, D/W; Width sweeps the two sides in
// opposite directions.
class ZuPhaserProcessor final : public ModulationEffect<PhaserKernel>
{
};
