#include "effects/TremoloPan.h"

#include <algorithm>
#include <cmath>

namespace
{
// Fixed level of the voice against the dry signal: the level peaks at +2.3 dB.
constexpr float tremoloVoiceLevel = 1.3f;
} // namespace

TremoloPanKernel::TremoloPanKernel (float sampleRate)
{
    setSampleRate (sampleRate);
}

void TremoloPanKernel::setSampleRate (float sampleRate)
{
    depth.reset (sampleRate, 0.01);
}

void TremoloPanKernel::setKnob (int index, float value) noexcept
{
    switch (index)
    {
        // Even Mod 0 dips to 35 %: the effect never stands still.
        case 1: depth.setValue (std::pow (0.65f, 1.0f - value)); break;
        case 2: squareness.store (std::pow (4.0f, value), std::memory_order_relaxed); break;
        default: break;
    }
}

// Nothing to clear: the level follows the LFO alone.
void TremoloPanKernel::clear() noexcept {}

void TremoloPanKernel::renderWet (const float* x, const float* phase, float* wet, int numSamples) noexcept
{
    constexpr float twoPi = 6.2831853f;
    const float g = depth.getNextValue();
    const float square = squareness.load (std::memory_order_relaxed);

    if (square > 1.0f)
    {
        // Scaling the raised sine up and clipping it at 1 flattens its top
        // into a gate while keeping the edges smooth.
        for (int i = 0; i < numSamples; ++i)
        {
            const float s = std::min (1.0f, square * (0.5f * std::sin (twoPi * phase[i]) + 0.5f));
            wet[i] = tremoloVoiceLevel * (1.0f - g * s) * x[i];
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            wet[i] = tremoloVoiceLevel * (1.0f - g * (0.5f * std::sin (twoPi * phase[i]) + 0.5f)) * x[i];
    }
}
