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
    glideCoefficient = 0.693147f / std::max (1.0f, 0.08f * sampleRate);
}

void DelayTimeGlide::fill (float target, float* out, int numSamples) noexcept
{
    if (target != lastTarget)
    {
        lastTarget = target;
        creeping = false;
    }
    if (target == current)
    {
        std::fill (out, out + numSamples, current);
        return;
    }

    float d = current;
    if (creeping)
    {
        // Once a step is too small to move d, float rounding would hold it
        // short of the target for good (by more at higher rates, where the
        // steps are smaller). Creeping on by the smallest step instead lands
        // on the target exactly, without a jump in the read position.
        for (int i = 0; i < numSamples; ++i)
        {
            if (d != target)
                d = std::nextafter (d, target);
            out[i] = d;
        }
    }
    else
    {
        float previous = d;
        for (int i = 0; i < numSamples; ++i)
        {
            previous = d;
            // The offset keeps a glide towards 0 out of denormals.
            d = d + (target - d) * glideCoefficient + 1.0e-25f;
            out[i] = d;
        }
        // A step that no longer moves d never will: creep from the next block on.
        creeping = numSamples > 0 && d == previous;
    }
    current = d;
}
