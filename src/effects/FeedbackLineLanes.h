#pragma once

#include "dsp/LinePairLanes.h"
#include "dsp/OnePoleTpt.h"

// What the swept-delay kernels (Chorus, Flanger, Comb) share when both sides
// run in vector lanes 0 and 1 (see BlockStateKernel's Lanes): the line pair
// and the high-passed feedback into it. A kernel's BlockState holds `line`
// and `feedback` (a SampleGlide::Run) and `feedbackHighpass`; its Sweep
// holds `feedbackGlides` and, where that is set, each sample's `feedback`.
// Its Lanes builds on this with its own step.
struct FeedbackLineLanes
{
    // The feedback of one side's sample, for the loops that run a side alone.
    template <typename BlockState, typename Sweep>
    static float feedbackAt (const BlockState& state, const Sweep& sweep, int index) noexcept
    {
        return sweep.feedbackGlides ? sweep.feedback[index] : state.feedback.target();
    }

    template <typename BlockState>
    FeedbackLineLanes (BlockState& left, BlockState& right) noexcept
        : line (left.line, right.line),
          steadyFeedback (sidesInLanes (left.feedback.target(), right.feedback.target())),
          feedbackCoefficient (sidesInLanes (left.feedbackHighpass.coefficient, right.feedbackHighpass.coefficient)),
          feedbackState (sidesInLanes (left.feedbackHighpass.state, right.feedbackHighpass.state))
    {
    }

    // The voice times the feedback through the high-pass, as
    // OnePoleTpt::Running::processHighpass does it.
    template <typename Sweep>
    Float4 highpassedFeedback (Float4 voice, const Sweep& left, const Sweep& right, int index) noexcept
    {
        const Float4 feedback = left.feedbackGlides || right.feedbackGlides
                                    ? sidesInLanes (left.feedback[index], right.feedback[index])
                                    : steadyFeedback;
        const Float4 fed = feedback * voice;
        return fed - OnePoleTpt::lowpassStep (fed, feedbackCoefficient, feedbackState);
    }

    // The memories back into both sides' block states.
    template <typename BlockState>
    void finish (BlockState& left, BlockState& right) noexcept
    {
        line.finish();
        left.feedbackHighpass.state = feedbackState[0];
        right.feedbackHighpass.state = feedbackState[1];
    }

    LinePairLanes line;
    const Float4 steadyFeedback, feedbackCoefficient;
    Float4 feedbackState;
};
