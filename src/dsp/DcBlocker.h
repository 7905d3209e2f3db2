#pragma once

// First-order DC blocker; the 0.995 pole puts the corner near 35 Hz at
// 44.1 kHz, low enough to leave bass alone while draining offsets that
// feedback paths and asymmetric shapers build up.
class DcBlocker
{
public:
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
