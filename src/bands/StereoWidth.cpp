#include "bands/StereoWidth.h"

#include <algorithm>

void StereoWidth::setWidth (float knob) noexcept
{
    // The target goes first: an audio thread that sees active switch off then
    // also sees the ramp back to 1 it still has to run.
    if (knob == 0.5f)
    {
        width.setValue (1.0f);
        active.store (false, std::memory_order_release);
    }
    else
    {
        width.setValue (1.99f * knob);
        active.store (true, std::memory_order_release);
    }
}

void StereoWidth::resetSmoother() noexcept
{
    width.reset (rampRate, rampSeconds);
    updateGains (width.getCurrentValue());
}

void StereoWidth::updateGains (float w) noexcept
{
    midGain = 1.0f / std::max (2.0f, w + 1.0f);
    sideGain = midGain * w;
}

void StereoWidth::process (float* __restrict left, float* __restrict right, int numSamples) noexcept
{
    // Active first: having seen it switch off, the ramp back is visible too.
    const bool isActive = active.load (std::memory_order_acquire);
    const bool ramping = width.isSmoothing();
    if (! isActive && ! ramping)
        return;

    if (ramping)
    {
        // A step of the ramp moves the gains sample by sample from where the
        // last block left them, so a width jump has no staircase.
        const float startMid = midGain, startSide = sideGain;
        updateGains (width.getNextValue());
        const float midStep = (midGain - startMid) / (float) numSamples;
        const float sideStep = (sideGain - startSide) / (float) numSamples;
        for (int i = 0; i < numSamples; ++i)
        {
            const float mid = startMid + midStep * (float) (i + 1);
            const float side = startSide + sideStep * (float) (i + 1);
            const float m = mid * (left[i] + right[i]);
            const float s = side * (left[i] - right[i]);
            left[i] = m + s;
            right[i] = m - s;
        }
        return;
    }

    const float mid = midGain;
    const float side = sideGain;
    for (int i = 0; i < numSamples; ++i)
    {
        const float m = mid * (left[i] + right[i]);
        const float s = side * (left[i] - right[i]);
        left[i] = m + s;
        right[i] = m - s;
    }
}
