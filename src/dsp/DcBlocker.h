#pragma once

// First-order DC blocker; the 0.995 pole puts the corner near 35 Hz at
// 44.1 kHz, low enough to leave bass alone while draining offsets that
// feedback paths and asymmetric shapers build up.
class DcBlocker
{
public:
    // Gain at Nyquist, 2 / (1 + 0.995): the blocker lifts the highs a little.
    // A feedback loop through it must stay at or below 1 / peakGain overall,
    // or the top of the spectrum grows on every pass.
    static constexpr float peakGain = 2.0f / 1.995f;

    void reset() noexcept
    {
        previousInput = 0.0f;
        previousOutput = 0.0f;
    }

    float process (float x) noexcept
    {
        const float y = x - previousInput + 0.995f * previousOutput;
        previousInput = x;
        previousOutput = y;
        return y;
    }

private:
    float previousInput = 0.0f;
    float previousOutput = 0.0f;
};
