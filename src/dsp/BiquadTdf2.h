#pragma once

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

    float process (float x) noexcept
    {
        const float y = b0 * x + s1;
        s1 = flushTiny (b1 * x + s2 - a1 * y);
        s2 = flushTiny (b2 * x - a2 * y);
        return y;
    }

private:
    static float flushTiny (float v) noexcept { return (v >= -1.0e-8f && v <= 1.0e-8f) ? 0.0f : v; }

    float s1 = 0.0f, s2 = 0.0f;
};
