#pragma once

#include "dsp/AllpassFracDelay.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/RampedValue.h"
#include "effects/ModulationEffect.h"

// One channel of the Chorus: a 7 ms to 22 ms delay swept by the LFO, fed
// with a low-passed input and a little high-passed feedback.
class ChorusKernel
{
public:
    static constexpr float minRateHz = 0.15f;
    static constexpr float maxRateHz = 0.75f;
    static constexpr bool widthAtStart = true;
    static constexpr bool widthAfterReset = true;
    static constexpr std::array<float, 5> resetKnobs { 0.3f, 0.5f, 0.0f, 0.0f, 0.5f };
    static constexpr int gainKnob = 3;
    static constexpr float startDryGain = 0.707f;
    static constexpr float startWetGain = 0.707f;

    explicit ChorusKernel (float sampleRate);

    void setSampleRate (float sampleRate);
    void setKnob (int index, float value) noexcept;
    void clear() noexcept;
    void renderWet (const float* x, const float* phase, float* wet, int numSamples) noexcept;

    // Both channels in one pass, sample by sample side by side: each
    // kernel's filters and interpolator are chains of dependent operations,
    // and two independent chains at once keep the CPU busy while either
    // waits; the four filters share vector instructions. Each side computes
    // exactly what its own renderWet would.
    static void renderWetPair (ChorusKernel& left, ChorusKernel& right, const float* const* x,
                               const float* const* phase, float* const* wet, int numSamples) noexcept;

private:
    // What a block's loop works on, held in locals (see AllpassFracDelay::Cursor).
    struct BlockState
    {
        float feedback, sweep;
        int updateCountdown;
        float heldDelay;
        AllpassFracDelay::Cursor line;
        OnePoleTpt::Running inputLowpass, feedbackHighpass;
    };
    BlockState startBlock() noexcept;
    void finishBlock (const BlockState& state) noexcept;
    void updateDelay (BlockState& state, float phase) const noexcept;
    float renderSample (BlockState& state, float x, float phase) const noexcept;

    float baseDelay = 0.0f;  // samples
    float sweepDepth = 0.0f; // samples
    RampedValue feedback { 0.0f };
    RampedValue mod { 0.5f };
    int updateCountdown = 0;
    float heldDelay = 0.0f;
    AllpassFracDelay line;
    OnePoleTpt inputLowpass;
    OnePoleTpt feedbackHighpass;
};

// Type 5, "Chorus": Rate, Mod, FB, Gain, D/W; Width puts the right voice
// half an LFO cycle behind the left.
class ZuChorusProcessor final : public ModulationEffect<ChorusKernel>
{
};
