#pragma once

// The look-ahead limiter's envelope, the one serial part of its work: each
// peak is held for a look-ahead's worth of samples (a louder one takes over
// at once), and the envelope steps towards the held peak by the attack or
// the release coefficient, env = (env - held) * c + held.
namespace LimiterEnvelope
{
struct State
{
    int hold;
    float held, envelope;
};

struct Settings
{
    int holdLength;
    float attack, release;
};

// Writes the envelope for each of the peaks (each at least the ceiling) and
// moves the state on; envelopes may be the peaks themselves. Where the CPU
// has FMA, steps whose envelope and held peak share a binade run fused (see
// followFused); elsewhere, and on other CPUs, every step is the plain one.
void follow (State& state, const Settings& settings, const float* peaks, float* envelopes, int count) noexcept;

// The two forms alone, for tests. followFused needs cpuHasFma().
void followPlain (State& state, const Settings& settings, const float* peaks, float* envelopes, int count) noexcept;
void followFused (State& state, const Settings& settings, const float* peaks, float* envelopes, int count) noexcept;
} // namespace LimiterEnvelope
