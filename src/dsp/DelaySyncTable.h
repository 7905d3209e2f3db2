#pragma once

#include <cmath>

// Knob-to-time laws shared by every effect with a delay time control, and the
// glide that moves a delay line's read time towards the chosen one.

// Free time: exponential from 30 ms to maxSeconds (4 s for the Delay, 1 s for
// the modulated effects), so the short end gets as much knob travel as the long.
float freeDelaySeconds (float knob, float maxSeconds) noexcept;

// Synced time: the knob picks a note value; turning it up lengthens the note.
// Index 13 is a 1/32 note, index 1 a half note (see the table in the .cpp).
int syncIndexForKnob (float knob) noexcept;

// The note's length at tempoBpm, limited to 30 ms .. 4 s. A tempo of 0 or
// less (no host tempo) counts as 120 bpm.
float syncedDelaySeconds (float knob, float tempoBpm) noexcept;

float delaySeconds (float knob, bool synced, float maxSeconds, float tempoBpm) noexcept;

// Exponential glide of a delay time towards its target: the remaining
// distance halves about every 80 ms, slow enough that a turned time knob
// bends the pitch of the repeats instead of clicking. Audio thread only.
class DelayTimeGlide
{
public:
    void setSampleRate (float sampleRate) noexcept;

    void jumpTo (float value) noexcept
    {
        current = value;
        creeping = false;
    }
    float getCurrent() const noexcept { return current; }

    // Within a microsecond, far under a sample; the glide lands exactly in the end.
    bool hasReached (float target) const noexcept { return std::abs (target - current) <= 1.0e-6f; }

    // Writes the glided value for each of numSamples samples.
    void fill (float target, float* out, int numSamples) noexcept;

private:
    float current = 0.0f;
    float glideCoefficient = 0.693147f / (0.08f * 44100.0f);
    float lastTarget = 0.0f;
    bool creeping = false; // the exponential steps have stalled short of lastTarget
};
