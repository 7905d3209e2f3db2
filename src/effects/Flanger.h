#pragma once

#include "dsp/AllpassFracDelay.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/SampleGlide.h"
#include "effects/BlockStateKernel.h"
#include "effects/ModulationEffect.h"

// One channel of the Flanger: a 2 ms to 17 ms delay swept by the LFO with
// strong high-passed feedback. Mod moves the centre of the sweep: full Mod
// sweeps the shortest, brightest range.
class FlangerKernel : public BlockStateKernel<FlangerKernel>
{
public:
    static constexpr float minRateHz = 0.05f;
    static constexpr float maxRateHz = 10.0f;
    static constexpr bool widthAtStart = false;
    static constexpr bool widthAfterReset = false;
    static constexpr std::array<float, 5> resetKnobs { 0.3f, 0.5f, 0.5f, 0.0f, 0.5f };
    static constexpr int gainKnob = 3;
    static constexpr float startDryGain = 0.707f;
    static constexpr float startWetGain = 0.707f;

    explicit FlangerKernel (float sampleRate);

    void setSampleRate (float sampleRate);
    void setKnob (int index, float value) noexcept;
    void clear() noexcept;

private:
    friend class BlockStateKernel<FlangerKernel>;

    struct BlockState
    {
        SampleGlide::Run feedback, mod;
        int swept; // samples of the block swept so far
        AllpassFracDelay::Cursor line;
        OnePoleTpt::Running feedbackHighpass;
    };
    // Where the swept reads land and the feedback, a chunk ahead.
    struct Sweep : SweptReads
    {
        bool feedbackGlides;
        float feedback[sweepChunk]; // while it glides
        float shortestDelay[sweepChunk];
    };
    struct Lanes;
    BlockState startBlock() noexcept;
    void finishBlock (const BlockState& state) noexcept;
    void sweepAhead (BlockState& state, const float* phase, int numSamples, Sweep& sweep) const noexcept;
    float renderSample (BlockState& state, float x, const Sweep& sweep, int index) const noexcept;

    float baseDelay = 0.0f;   // samples
    float sweepDepth = 0.0f;  // samples
    float offsetRange = 0.0f; // samples
    SampleGlide feedback { 0.5f };
    SampleGlide mod { 0.5f };
    AllpassFracDelay line;
    OnePoleTpt feedbackHighpass;
};

extern template class BlockStateKernel<FlangerKernel>;

// Type 6, "Flanger": Rate, Mod, FB, Gain, D/W; Width sweeps the two sides
// in opposite directions.
class ZuFlangerProcessor final : public ModulationEffect<FlangerKernel>
{
};
