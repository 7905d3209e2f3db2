#pragma once

#include "dsp/Float4.h"

#include <array>

// Second-order section in transposed direct form II, the form that keeps its
// states small when coefficients move between blocks.
// States within ±1e-8 are flushed to 0 after each sample, so a filter whose
// input falls silent settles on exact zeros instead of ringing into denormals.
//
// Coefficients are plain floats: the owner computes them on the audio thread
// (once per block at most), never from a parameter thread.
struct BiquadTdf2
{
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    void setCoefficients (float newB0, float newB1, float newB2, float newA1, float newA2) noexcept
    {
        b0 = newB0;
        b1 = newB1;
        b2 = newB2;
        a1 = newA1;
        a2 = newA2;
    }

    void reset() noexcept { s1 = s2 = 0.0f; }

    float process (float x) noexcept { return step (x, b0, b1, b2, a1, a2, s1, s2); }

    // The section's arithmetic for float, or for Float4 with one section per lane.
    template <typename Value>
    static Value step (Value x, Value c0, Value c1, Value c2, Value d1, Value d2, Value& state1, Value& state2) noexcept
    {
        const Value y = c0 * x + state1;
        state1 = flushTiny (c1 * x + state2 - d1 * y);
        state2 = flushTiny (c2 * x - d2 * y);
        return y;
    }

    // For kernels that run several sections side by side.
    struct State
    {
        float s1, s2;
    };
    State getState() const noexcept { return { s1, s2 }; }
    void setState (State state) noexcept
    {
        s1 = state.s1;
        s2 = state.s2;
    }

private:
    static float flushTiny (float v) noexcept { return (v >= -1.0e-8f && v <= 1.0e-8f) ? 0.0f : v; }
    static Float4 flushTiny (Float4 v) noexcept { return (v >= -1.0e-8f) & (v <= 1.0e-8f) ? Float4 {} : v; }

    float s1 = 0.0f, s2 = 0.0f;
};

// Up to four sections side by side, one per vector lane, each computing
// exactly what its BiquadTdf2 would; a lane without a section idles at zero.
// Take the sections' coefficients and states at the start of a block and
// hand the states back at its end.
struct BiquadTdf2Lanes
{
    using Sections = std::array<BiquadTdf2*, 4>;

    explicit BiquadTdf2Lanes (const Sections& sections) noexcept
    {
        for (size_t lane = 0; lane < sections.size(); ++lane)
        {
            if (sections[lane] == nullptr)
                continue;
            const auto& section = *sections[lane];
            const auto state = section.getState();
            b0[lane] = section.b0;
            b1[lane] = section.b1;
            b2[lane] = section.b2;
            a1[lane] = section.a1;
            a2[lane] = section.a2;
            s1[lane] = state.s1;
            s2[lane] = state.s2;
        }
    }

    void storeStates (const Sections& sections) const noexcept
    {
        for (size_t lane = 0; lane < sections.size(); ++lane)
            if (sections[lane] != nullptr)
                sections[lane]->setState ({ s1[lane], s2[lane] });
    }

    Float4 process (Float4 x) noexcept { return BiquadTdf2::step (x, b0, b1, b2, a1, a2, s1, s2); }

    // One step that moves only the lanes marked; the others keep their states.
    Float4 processLanes (Float4 x, const std::array<bool, 4>& moves) noexcept
    {
        const Float4 kept1 = s1, kept2 = s2;
        const Float4 y = process (x);
        for (size_t lane = 0; lane < moves.size(); ++lane)
        {
            if (! moves[lane])
            {
                s1[lane] = kept1[lane];
                s2[lane] = kept2[lane];
            }
        }
        return y;
    }

    Float4 b0 {}, b1 {}, b2 {}, a1 {}, a2 {}, s1 {}, s2 {};
};
