#include "bands/LimiterEnvelope.h"
#include "dsp/WideLanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace LimiterEnvelope
{
namespace
{
__attribute__ ((always_inline)) inline float plainStep (float env, float held, float attack, float release) noexcept
{
    const float coefficient = held > env ? attack : release;
    return (env - held) * coefficient + held;
}

__attribute__ ((always_inline)) inline bool sameBinade (float a, float b) noexcept
{
    std::uint32_t bitsA, bitsB;
    std::memcpy (&bitsA, &a, sizeof (a));
    std::memcpy (&bitsB, &b, sizeof (b));
    return ((bitsA ^ bitsB) >> 23) == 0;
}

template <bool fusedWherePossible>
__attribute__ ((always_inline)) inline void followSteps (State& state, const Settings& settings, const float* peaks,
                                                         float* envelopes, int count) noexcept
{
    // Locals, so the writes cannot be taken to change them. 1 - c is exact
    // for coefficients of 1/2 and more, which every time over a few samples
    // gives.
    const int holdLength = settings.holdLength;
    const float attack = settings.attack, release = settings.release;
    const float attackRest = 1.0f - attack, releaseRest = 1.0f - release;
    int hold = state.hold;
    float held = state.held;
    float env = state.envelope;
    for (int i = 0; i < count; ++i)
    {
        const float x = peaks[i]; // read before envelopes[i], which may be the same place, is written
        if (++hold >= holdLength || x > held)
        {
            held = x;
            hold = 0;
        }
        if (fusedWherePossible && sameBinade (env, held))
        {
            const float towardsAttack = std::fma (env, attack, held * attackRest);
            const float towardsRelease = std::fma (env, release, held * releaseRest);
            env = held > env ? towardsAttack : towardsRelease;
        }
        else
        {
            env = plainStep (env, held, attack, release);
        }
        envelopes[i] = env;
    }
    state = { hold, held, env };
}
} // namespace

void followPlain (State& state, const Settings& settings, const float* peaks, float* envelopes, int count) noexcept
{
    followSteps<false> (state, settings, peaks, envelopes, count);
}

// env * c + held * (1 - c) in one fused step: its chain from one sample to
// the next is a multiply-add and a select, against a subtract, a multiply
// and an add, so it runs in about half the time. Both land on the float
// grid of the envelope; the plain form also rounds the product first, and
// with the envelope and the peak in one binade the two differ only where
// that rounding tips a step by one grid step. With them in different
// binades the plain form's roundings against the peak's low bits add up
// over a long release (to about 1e-5 of the envelope), so those steps stay
// plain, which keeps the fused form within a few 1e-6 of it.
ZUTRIAX_FMA_FUNCTION void followFused (State& state, const Settings& settings, const float* peaks, float* envelopes,
                                       int count) noexcept
{
    followSteps<true> (state, settings, peaks, envelopes, count);
}

void follow (State& state, const Settings& settings, const float* peaks, float* envelopes, int count) noexcept
{
    if (cpuHasFma())
        followFused (state, settings, peaks, envelopes, count);
    else
        followPlain (state, settings, peaks, envelopes, count);
}
} // namespace LimiterEnvelope
