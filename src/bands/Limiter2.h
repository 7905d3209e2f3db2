#pragma once

#include "bands/EnvelopeDetector.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>
#include <vector>

// Look-ahead peak limiter for a stereo pair.
//
// The signal runs through a delay of getLookAhead() samples while the gain is
// computed from the undelayed input: each peak is held for the look-ahead
// time and an attack/release envelope follows the held peak, so the gain has
// come down by the time the peak leaves the delay. The held value never drops
// below the ceiling, so the gain never rises above 1 and anything under the
// ceiling comes out delayed but untouched.
//
// Two ways in: the band variant (AudioBuffer) resets itself after a run of
// silent blocks so a band that falls silent starts clean; the master variant
// (raw pointers) never resets itself: its owner clears it while it is
// switched off, and restarts the envelope and lets the line fill for one
// look-ahead before fading it in again.
class Limiter2
{
public:
    // Attack and release times mean "the distance to the target falls to 1 %",
    // which is how the times read on the panel.
    class FastEnvelope final : public EnvelopeDetector
    {
    protected:
        void recompute() noexcept override
        {
            coefficient = timeMs > 0.0f ? (float) std::pow (0.01, 1000.0 / ((double) timeMs * sampleRate)) : 0.0f;
        }
    };

    // Construction allocates; everything below marked "prepare time" must not
    // race the audio thread.
    explicit Limiter2 (float sampleRate);

    // Prepare time. The look-ahead is the attack time at the current rate; it
    // follows every rate change, and the delay line grows to hold it.
    void setAttack (float milliseconds);
    void setRelease (float milliseconds) noexcept;
    // Also restarts the envelope at the new ceiling, so a fresh limiter starts
    // at unity gain.
    void setCeiling (float decibels) noexcept;
    // Prepare time, may allocate: envelope coefficients and look-ahead follow
    // the rate, then clear(); a new rate empties the master variant too.
    void setSampleRate (float newSampleRate);
    // May allocate: grows the scratch to hold blocks of this size.
    void prepareForBlockSize (int maximumBlockSize);

    // Audio thread. Band variant: channels 0 and 1 of the buffer.
    void process (juce::AudioBuffer<float>& buffer, int numSamples);
    // Audio thread. Master variant: no silence detection; left and right must
    // be distinct channels.
    void process (float* left, float* right, int numSamples);
    // Audio thread, while the limiter is switched in or out: limits like the
    // master variant, but each sample's gain is blended with unity by
    // engage[i] (0: only delayed, 1: fully limited).
    void process (float* left, float* right, int numSamples, const float* engage);
    // Audio thread: the look-ahead line alone, no gain, which keeps a signal
    // in time with limited ones (and the line filled for when it is switched in).
    void delayOnly (float* left, float* right, int numSamples);

    // Empties the delay line and restarts the envelope, but only after the
    // band variant or the blended process () has run since the last clear;
    // the plain master process () leaves it be.
    void clear() noexcept;

    // Audio thread: the envelope back at rest, as when freshly cleared, but
    // the line kept.
    void restartEnvelope() noexcept
    {
        holdCounter = 0;
        heldPeak = ceiling;
        envelope = ceiling;
    }

    int getLookAhead() const noexcept { return lookAhead; }
    float getCeiling() const noexcept { return ceiling; }
    const FastEnvelope& getAttackEnvelope() const noexcept { return attackEnvelope; }
    const FastEnvelope& getReleaseEnvelope() const noexcept { return releaseEnvelope; }

private:
    // Fills peaks[] with max(|left|, |right|, ceiling) and returns the largest
    // max(|left|, |right|); grows the scratch if a block larger than any
    // announced one arrives.
    float findPeaks (const float* left, const float* right, int numSamples);
    void limit (float* left, float* right, int numSamples, float loudest, const float* engage = nullptr) noexcept;
    static int holdCountAfter (int hold, int delay, int numSamples) noexcept;
    void delayThroughLine (int channel, const float* input, float* delayed, int numSamples) noexcept;
    // Both sides through the line, in place (the scratch must hold the block).
    void passThroughLine (float* left, float* right, int numSamples) noexcept;
    void updateLookAhead();

    // Smallest delay line, enough for 10 ms up to 102.3 kHz; a power of two so
    // the ring wraps with a mask.
    static constexpr int minimumDelayLength = 1024;
    // A block-silence run this long means the band's input has stopped.
    static constexpr int silentBlocksBeforeClear = 5;

    FastEnvelope attackEnvelope, releaseEnvelope;
    float ceiling = 1.0f;
    float attackMs = 0.0f;
    int lookAhead = 0;
    int holdCounter = 0;
    float heldPeak = 1.0f;
    float envelope = 1.0f;

    std::array<std::vector<float>, 2> delayLine;
    int delayMask = 0;
    int writeIndex = 0;

    std::vector<float> peaks;
    std::array<std::vector<float>, 2> delayedSides;

    bool active = true;
    int silentBlocks = 0;
    int silentSamples = 0;
};
