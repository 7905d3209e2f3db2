#pragma once

#include "dsp/AllpassFracDelay.h"
#include "dsp/Float4.h"

// The left and the right side of a stereo pair in vector lanes 0 and 1.
inline Float4 sidesInLanes (float left, float right) noexcept { return Float4 { left, right, 0.0f, 0.0f }; }

// Two delay lines, a left and a right kernel's own, read as
// AllpassFracDelay::readPlaced reads each: the places and the ring values are
// each side's, the interpolation of both runs in lanes 0 and 1 with the same
// arithmetic as the one-line read. The lines must not be empty.
class LinePairLanes
{
public:
    LinePairLanes (AllpassFracDelay::Cursor& leftLine, AllpassFracDelay::Cursor& rightLine) noexcept
        : left (leftLine), right (rightLine), tap (sidesInLanes (leftLine.getTapState(), rightLine.getTapState()))
    {
    }

    // The allpass read alone (a linear share of 0).
    Float4 read (int leftWhole, float leftEta, int rightWhole, float rightEta) noexcept
    {
        Float4 eta, newer, older;
        taps (leftWhole, leftEta, rightWhole, rightEta, eta, newer, older);
        const Float4 y = AllpassFracDelay::allpassBetween (eta, newer, older, tap);
        tap = AllpassFracDelay::nextTapState (y);
        return y;
    }

    // With part of the linear read blended in, in the lanes whose share is above 0.
    Float4 readBlended (int leftWhole, float leftEta, int rightWhole, float rightEta, Float4 linearShare) noexcept
    {
        Float4 eta, newer, older;
        taps (leftWhole, leftEta, rightWhole, rightEta, eta, newer, older);
        Float4 y = AllpassFracDelay::allpassBetween (eta, newer, older, tap);
        const Float4 blended = AllpassFracDelay::blendTowards (y, AllpassFracDelay::linearBetween (eta, newer, older),
                                                               linearShare);
        y = linearShare > 0.0f ? blended : y;
        tap = AllpassFracDelay::nextTapState (y);
        return y;
    }

    void write (Float4 x) noexcept
    {
        left.write (x[0]);
        right.write (x[1]);
    }

    // The interpolator memories back into the lines' cursors.
    void finish() noexcept
    {
        left.setTapState (tap[0]);
        right.setTapState (tap[1]);
    }

private:
    void taps (int leftWhole, float leftEta, int rightWhole, float rightEta, Float4& eta, Float4& newer,
               Float4& older) const noexcept
    {
        float leftNewer, leftOlder, rightNewer, rightOlder;
        left.tapsAt (leftWhole, leftNewer, leftOlder);
        right.tapsAt (rightWhole, rightNewer, rightOlder);
        eta = sidesInLanes (leftEta, rightEta);
        newer = sidesInLanes (leftNewer, rightNewer);
        older = sidesInLanes (leftOlder, rightOlder);
    }

    AllpassFracDelay::Cursor& left;
    AllpassFracDelay::Cursor& right;
    Float4 tap;
};
