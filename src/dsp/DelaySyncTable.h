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

    void jumpTo (float value) noexcept { current = value; }
    float getCurrent() const noexcept { return (float) current; }

    // Within a microsecond, far under a sample: the exponential glide only
    // ever approaches its target.
    bool hasReached (float target) const noexcept { return std::abs ((double) target - current) <= 1.0e-6; }

    // Writes the glided value for each of numSamples samples.
    void fill (float target, float* out, int numSamples) noexcept;

private:
    // Double: in float a step of the glide is lost in rounding once it is
    // under half a unit of the time, which left a 0.6 s time stuck 8 samples
    // (at 48 kHz) short of its target for good.
    double current = 0.0;
    double glideCoefficient = 0.693147 / (0.08 * 44100.0);
};
