#include "DelaySyncTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr float shortestDelaySeconds = 0.03f;
constexpr float longestDelaySeconds = 4.0f;
constexpr float tempoWithoutHost = 120.0f;

// Note lengths in seconds at 1 bpm, from a whole note (index 0) down to a
// 1/32 note (13), with dotted and triplet values between the straight ones.
// The triplet entries are a hair under 80/40/20/10 on purpose; keep the
// exact values.
constexpr std::array<float, 14> noteSecondsAtOneBpm {
    240.0f,  // 1/1
    120.0f,  // 1/2
    90.0f,   // 1/4 dotted
    79.98f,  // 1/2 triplet
    60.0f,   // 1/4
    45.0f,   // 1/8 dotted
    39.96f,  // 1/4 triplet
    30.0f,   // 1/8
    22.5f,   // 1/16 dotted
    19.98f,  // 1/8 triplet
    15.0f,   // 1/16
    11.25f,  // 1/32 dotted
    9.96f,   // 1/16 triplet
    7.5f,    // 1/32
};
} // namespace

float freeDelaySeconds (float knob, float maxSeconds) noexcept
{
    const float logShortest = std::log (shortestDelaySeconds);
    const float seconds = std::exp (logShortest + (std::log (maxSeconds) - logShortest) * knob);
    return std::clamp (seconds, 0.0f, longestDelaySeconds);
}

int syncIndexForKnob (float knob) noexcept
{
    // Truncation toward zero, not floor: a knob a little past 1 still lands on
    // index 0 rather than outside the table.
    return (int) (13.0f - 12.0f * knob);
}

float syncedDelaySeconds (float knob, float tempoBpm) noexcept
{
    const float tempo = tempoBpm > 0.0f ? tempoBpm : tempoWithoutHost;
    const int index = syncIndexForKnob (knob);
    const float seconds = (index >= 0 && index < (int) noteSecondsAtOneBpm.size())
                              ? noteSecondsAtOneBpm[(size_t) index] / tempo
                              : 0.0f;
    return std::clamp (seconds, shortestDelaySeconds, longestDelaySeconds);
}

float delaySeconds (float knob, bool synced, float maxSeconds, float tempoBpm) noexcept
{
    return synced ? syncedDelaySeconds (knob, tempoBpm) : freeDelaySeconds (knob, maxSeconds);
}

void DelayTimeGlide::setSampleRate (float sampleRate) noexcept
{
    // ln 2 per 80 ms; the floor of one sample keeps absurdly low rates stable.
    glideCoefficient = 0.693147 / std::max (1.0, 0.08 * (double) sampleRate);
}

void DelayTimeGlide::fill (float target, float* out, int numSamples) noexcept
{
    if ((double) target == current)
    {
        std::fill (out, out + numSamples, target);
        return;
    }

    // Within a microsecond (a twentieth of a sample at 48 kHz) the glide
    // lands on the target itself: a read position a hair past a whole sample
    // would make the fractional read ring for as long as it crept closer.
    constexpr double arrivalSeconds = 1.0e-6;
    double d = current;
    for (int i = 0; i < numSamples; ++i)
    {
        // The offset keeps a glide towards 0 out of denormals.
        d = d + ((double) target - d) * glideCoefficient + 1.0e-25;
        if (std::abs ((double) target - d) <= arrivalSeconds)
            d = target;
        out[i] = (float) d;
    }
    current = d;
}
