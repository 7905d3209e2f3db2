#pragma once

#include "dsp/AllpassFracDelay.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/SampleGlide.h"
#include "effects/BlockStateKernel.h"
#include "effects/ModulationEffect.h"

// One channel of the Chorus: a 7 ms to 22 ms delay swept by the LFO, fed
// with a low-passed input and a little high-passed feedback.
class ChorusKernel : public BlockStateKernel<ChorusKernel>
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

private:
    friend class BlockStateKernel<ChorusKernel>;

    // What a block's loop works on, held in locals (see AllpassFracDelay::Cursor).
    struct BlockState
    {
        SampleGlide::Run feedback, mod;
        int swept; // samples of the block swept so far
        int updateCountdown;
        float heldDelay;
        AllpassFracDelay::Cursor line;
        OnePoleTpt::Running inputLowpass, feedbackHighpass;
    };
    // The held delays, where their reads land and the feedback, a chunk ahead.
    struct Sweep : SweptReads
    {
        bool feedbackGlides;
        float feedback[sweepChunk]; // while it glides
    };
    struct Lanes;
    BlockState startBlock() noexcept;
    void finishBlock (const BlockState& state) noexcept;
    void sweepAhead (BlockState& state, const float* phase, int numSamples, Sweep& sweep) const noexcept;
    float renderSample (BlockState& state, float x, const Sweep& sweep, int index) const noexcept;

    float baseDelay = 0.0f;  // samples
    float sweepDepth = 0.0f; // samples
    SampleGlide feedback { 0.0f };
    SampleGlide mod { 0.5f };
    int updateCountdown = 0;
    float heldDelay = 0.0f;
    AllpassFracDelay line;
    OnePoleTpt inputLowpass;
    OnePoleTpt feedbackHighpass;
};

extern template class BlockStateKernel<ChorusKernel>;

// Type 5, "Chorus": Rate, Mod, FB, Gain, D/W; Width puts the right voice
// half an LFO cycle behind the left.
class ZuChorusProcessor final : public ModulationEffect<ChorusKernel>
{
};
