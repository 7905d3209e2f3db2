#pragma once

#include "dsp/RampedValue.h"

#include <atomic>

// Mid/side stereo width. Width knob 0.5 is "as recorded" and bypasses the
// processing altogether, so the signal passes bit-identical; 0 folds to mono
// and 1 widens to w = 1.99, with the output normalised by w + 1 so a wide
// setting does not get louder.
class StereoWidth
{
public:
    StereoWidth() noexcept { resetSmoother(); }

    // Any thread.
    void setWidth (float knob) noexcept;

    // Prepare time: the ramp length and a jump to the current width, gains
    // included, so a width restored before playback is heard from the start.
    void resetSmoother() noexcept;

    // Works in place and keeps no scratch; kept so owners can treat all band
    // processors alike.
    void prepareForBlockSize (int) noexcept {}

    // Audio thread; left and right must be distinct channels. The width moves
    // one ramp step per block, gliding through it sample by sample.
    void process (float* left, float* right, int numSamples) noexcept;

    bool isRamping() const noexcept { return width.isSmoothing(); }

private:
    void updateGains (float w) noexcept;

    // The ramp length has always been counted at this rate whatever the host
    // runs at; 0.5 ms of it is 22 blocks, which is what users are used to.
    static constexpr double rampRate = 44110.0;
    static constexpr double rampSeconds = 0.0005;

    std::atomic<bool> active { false };
    RampedValue width { 1.0f };
    // Mid and side gains for the width last stepped to; 0.5 each is w = 1.
    float midGain = 0.5f;
    float sideGain = 0.5f;
};
