#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

// A stereo delay of a whole number of samples that can change from block to
// block, used to keep signals in time with a look-ahead limiter.
//
// At a delay of 0 the audio passes untouched and the history is dropped, so a
// delay that starts later begins from silence, as the limiter's own delay
// line does when it is switched on.
class AlignmentDelay
{
public:
    // Prepare time: may allocate so that delays up to maximumDelay fit.
    void prepare (int maximumDelay);

    // Audio thread. Delays above the prepared maximum are held at it.
    void process (float* left, float* right, int numSamples, int delay) noexcept;
    void process (juce::AudioBuffer<float>& buffer, int numSamples, int delay) noexcept;

    // Audio thread: drops the history, if any.
    void reset() noexcept;

    int getMaximumDelay() const noexcept { return mask; }

private:
    void clear() noexcept;

    std::vector<float> lines[2];
    int mask = 0;        // ring length - 1; the ring holds mask samples of history
    int writeIndex = 0;
    bool holdsHistory = false;
};
