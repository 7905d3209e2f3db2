#pragma once

#include <cmath>

// Hosts pass on whatever a faulty upstream plug-in produced. One NaN or Inf
// reaching a feedback path poisons that effect's memory until it is cleared,
// and an absurd finite value (1e30) overflows once a loop or a level
// detector squares or accumulates it. This turns NaN and Inf into silence and
// holds finite samples within +-ceiling, which no real signal comes near.
//
// One comparison per sample finds out whether a block needs it at all (never
// for well-formed audio, which is left untouched); only then is the block
// repaired sample by sample.
namespace InputSanitiser
{
// +120 dBFS: far above any real signal, and low enough that squaring it, or
// every gain stage and resonance after it, stays far from the float limit.
constexpr float ceiling = 1.0e6f;

inline bool needsRepair (const float* samples, int numSamples) noexcept
{
    // NaN fails the comparison too, so one test covers NaN, Inf and huge values.
    int outside = 0;
    for (int i = 0; i < numSamples; ++i)
        outside |= ! (std::abs (samples[i]) <= ceiling);
    return outside != 0;
}

inline void repair (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float x = samples[i];
        if (std::abs (x) <= ceiling)
            continue;
        samples[i] = std::isnan (x) || std::isinf (x) ? 0.0f : std::copysign (ceiling, x);
    }
}

// Returns whether anything was repaired.
inline bool sanitise (float* const* channels, int numChannels, int numSamples) noexcept
{
    bool repaired = false;
    for (int channel = 0; channel < numChannels; ++channel)
    {
        if (needsRepair (channels[channel], numSamples))
        {
            repair (channels[channel], numSamples);
            repaired = true;
        }
    }
    return repaired;
}
} // namespace InputSanitiser
