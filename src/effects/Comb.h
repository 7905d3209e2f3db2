#pragma once

#include "dsp/AllpassFracDelay.h"
#include "dsp/OnePoleTpt.h"
#include "dsp/SampleGlide.h"
#include "effects/BlockStateKernel.h"
#include "effects/ModulationEffect.h"

// One channel of the Comb: a resonant feedback comb whose delay the LFO
// sweeps between 10 % and 100 % of the set time.
class CombKernel : public BlockStateKernel<CombKernel>
{
public:
    static constexpr float minRateHz = 0.05f;
    static constexpr float maxRateHz = 20.0f;
    static constexpr bool widthAtStart = false;
    static constexpr bool widthAfterReset = false;
    static constexpr std::array<float, 5> resetKnobs { 0.3f, 0.5f, 0.5f, 0.5f, 0.5f };
    static constexpr int gainKnob = -1; // no Gain knob: the voice stays at its fixed level
    static constexpr float startDryGain = 0.707f;
    static constexpr float startWetGain = 0.707f;

    explicit CombKernel (float sampleRate);

    void setSampleRate (float sampleRate);
    void setKnob (int index, float value) noexcept;
    void clear() noexcept;

private:
    friend class BlockStateKernel<CombKernel>;

    struct BlockState
    {
        SampleGlide::Run feedback, delaySeconds, mod;
        int swept; // samples of the block swept so far
        float previousDelay;
        AllpassFracDelay::Cursor line;
        OnePoleTpt::Running feedbackHighpass;
    };
    // The delays, how far each moved and where each read lands, a chunk ahead.
    struct Sweep : PlacedReads
    {
        float delay[sweepChunk + 1]; // [0]: the chunk's previous delay
        float linearShare[sweepChunk];
        bool feedbackGlides;
        float feedback[sweepChunk]; // while it glides
        float longestDelay[sweepChunk];
        float depth[sweepChunk];
    };
    struct Lanes;
    BlockState startBlock() noexcept;
    void finishBlock (const BlockState& state) noexcept;
    void sweepAhead (BlockState& state, const float* phase, int numSamples, Sweep& sweep) const noexcept;
    float renderSample (BlockState& state, float x, const Sweep& sweep, int index) const noexcept;

    float rate = 44100.0f;
    SampleGlide delaySeconds { 0.003f * 3.1622777f }; // Delay knob at 0.5
    SampleGlide mod { 0.5f };
    SampleGlide feedback { 0.5f };
    AllpassFracDelay line;
    float previousDelay = 0.0f; // samples; how fast the sweep moves picks the read
    OnePoleTpt feedbackHighpass;
};

extern template class BlockStateKernel<CombKernel>;

// Type 8, "Comb": Rate, Mod, Delay, FB, D/W; Width sweeps the two sides in
// opposite directions.
class ZuCombProcessor final : public ModulationEffect<CombKernel>
{
};
