#pragma once

#include "dsp/AllpassFracDelay.h"
#include "dsp/BlockGainRamp.h"
#include "dsp/DcBlocker.h"
#include "dsp/DelaySyncTable.h"
#include "dsp/RampedValue.h"
#include "dsp/SampleRamp.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

// One line of a feedback delay (Delay, EnvDelay and each side of PingPong):
// the read time glides towards its target, so a turned Time knob bends the
// pitch of the repeats instead of clicking; the read is fractional; what goes
// back into the line passes a DC blocker. Audio thread, except prepare().
class EchoLine
{
public:
    // Prepare time only: the one place the line allocates.
    void prepare (float maxSeconds, float newSampleRate)
    {
        sampleRate = newSampleRate;
        memory.allocate (maxSeconds, newSampleRate);
        glide.setSampleRate (newSampleRate);
        dcBlocker.reset();
    }

    void clear() noexcept
    {
        memory.clear();
        dcBlocker.reset();
    }

    void jumpTo (float seconds) noexcept { glide.jumpTo (seconds); }
    bool hasReached (float targetSeconds) const noexcept { return glide.hasReached (targetSeconds); }
    void glideTowards (float targetSeconds, float* secondsOut, int numSamples) noexcept
    {
        glide.fill (targetSeconds, secondsOut, numSamples);
    }

    // The line held in locals for one block (see AllpassFracDelay::Cursor).
    // Per sample: read first, then write.
    class Running
    {
    public:
        // While the time glides fast (a turned knob, a loud block in
        // EnvDelay) the allpass read would boost the highs far above the
        // input; there it turns linear, as the swept delays do. A finished
        // glide rests on whole samples, where the read settles.
        float read (float seconds) noexcept
        {
            const float samples = seconds * sampleRate;
            const float speed = std::abs (samples - previousSamples);
            previousSamples = samples;
            return memory.readBlendedSettling (samples, AllpassFracDelay::linearShareAtSpeed (speed));
        }

        float feedback (float repeat, float loopGain) noexcept { return dcBlocker.process (loopGain * repeat); }
        void write (float x) noexcept { memory.write (x); }

    private:
        friend class EchoLine;
        Running (AllpassFracDelay::Cursor cursor, DcBlocker blocker, float rate, float previous) noexcept
            : memory (cursor), dcBlocker (blocker), sampleRate (rate), previousSamples (previous) {}

        AllpassFracDelay::Cursor memory;
        DcBlocker dcBlocker;
        float sampleRate;
        float previousSamples;
    };

    Running startBlock() noexcept { return { memory.startBlock(), dcBlocker, sampleRate, previousSamples }; }

    void finishBlock (const Running& running) noexcept
    {
        memory.finishBlock (running.memory);
        dcBlocker = running.dcBlocker;
        previousSamples = running.previousSamples;
    }

    // A line that feeds itself: each input sample enters with the repeat
    // read at that sample fed back; the repeats go to wet. The loop gain
    // moves along its piece sample by sample (adding a resting step of 0
    // leaves it exactly as it is).
    void run (const float* input, float* wet, const float* seconds, SampleRamp::Piece loopGain, int numSamples) noexcept
    {
        float gain = loopGain.start;
        if (restsThrough (seconds, numSamples))
        {
            auto resting = startRestingBlock (seconds[0]);
            for (int i = 0; i < numSamples; ++i)
            {
                wet[i] = resting.step (input[i], gain);
                gain += loopGain.step;
            }
            finishRestingBlock (resting);
            return;
        }
        auto running = startBlock();
        for (int i = 0; i < numSamples; ++i)
        {
            const float repeat = running.read (seconds[i]);
            running.write (input[i] + running.feedback (repeat, gain));
            wet[i] = repeat;
            gain += loopGain.step;
        }
        finishBlock (running);
    }

    // Two lines, each exactly as run gives it. Where both rest, one loop
    // runs them side by side, so their recursions overlap.
    static void runPair (EchoLine& left, EchoLine& right, const float* leftInput, const float* rightInput,
                         float* leftWet, float* rightWet, const float* leftSeconds, const float* rightSeconds,
                         SampleRamp::Piece leftLoopGain, SampleRamp::Piece rightLoopGain, int numSamples) noexcept
    {
        if (! (left.restsThrough (leftSeconds, numSamples) && right.restsThrough (rightSeconds, numSamples)))
        {
            left.run (leftInput, leftWet, leftSeconds, leftLoopGain, numSamples);
            right.run (rightInput, rightWet, rightSeconds, rightLoopGain, numSamples);
            return;
        }
        auto l = left.startRestingBlock (leftSeconds[0]);
        auto r = right.startRestingBlock (rightSeconds[0]);
        float leftGain = leftLoopGain.start, rightGain = rightLoopGain.start;
        for (int i = 0; i < numSamples; ++i)
        {
            leftWet[i] = l.step (leftInput[i], leftGain);
            rightWet[i] = r.step (rightInput[i], rightGain);
            leftGain += leftLoopGain.step;
            rightGain += rightLoopGain.step;
        }
        left.finishRestingBlock (l);
        right.finishRestingBlock (r);
    }

    // A block's loop gain: a turned FB knob fades across the block from the
    // feedback the last block ended with (feedbackFade keeps it), so the
    // repeats take no step; the dip while the time moves still steps per block.
    static SampleRamp::Piece loopGainPiece (BlockGainRamp& feedbackFade, float feedbackGain, float dip,
                                            int numSamples) noexcept
    {
        const float from = feedbackFade.getLastGain();
        feedbackFade.jumpTo (feedbackGain);
        const float end = limitLoopGain (feedbackGain * dip);
        if (from == feedbackGain)
            return { end, 0.0f, 0, end };
        const float start = limitLoopGain (from * dip);
        return { start, (end - start) / (float) numSamples, numSamples, end };
    }

    // Feedback at 1 would not hold the repeats steady: the DC blocker lifts the
    // highs by up to 0.25 % per pass, so they would grow until they overflow.
    // Capping the loop just below keeps FB 1 an endless hold.
    static float limitLoopGain (float feedbackGain) noexcept
    {
        return std::min (feedbackGain, 1.0f / DcBlocker::peakGain);
    }

private:
    // A block whose time holds still from the last read on: every read
    // moves by 0 samples, so none takes a linear share, and all read at one
    // place, which can be worked out once.
    bool restsThrough (const float* seconds, int numSamples) const noexcept
    {
        if (numSamples <= 0 || memory.getLength() == 0 || ! (seconds[0] * sampleRate == previousSamples))
            return false;
        // Compared as bit patterns, which vectorises; equal patterns are
        // equal times here, as the first one is not NaN.
        std::uint32_t first = 0, differs = 0;
        std::memcpy (&first, seconds, sizeof (first));
        for (int i = 1; i < numSamples; ++i)
        {
            std::uint32_t bits = 0;
            std::memcpy (&bits, seconds + i, sizeof (bits));
            differs |= bits ^ first;
        }
        return differs == 0;
    }

    struct RestingBlock
    {
        float step (float input, float loopGain) noexcept
        {
            const float repeat = memory.readSettling();
            memory.write (input + dcBlocker.process (loopGain * repeat));
            return repeat;
        }

        AllpassFracDelay::FixedDelayRun memory;
        DcBlocker dcBlocker;
    };

    RestingBlock startRestingBlock (float seconds) noexcept
    {
        return { memory.beginFixedDelayRun (seconds * sampleRate), dcBlocker };
    }

    void finishRestingBlock (const RestingBlock& resting) noexcept
    {
        memory.endFixedDelayRun (resting.memory);
        dcBlocker = resting.dcBlocker;
    }

    AllpassFracDelay memory;
    DcBlocker dcBlocker;
    DelayTimeGlide glide;
    float sampleRate = 44100.0f;
    float previousSamples = 0.0f; // the last read's delay, for how fast the time moves
};

// Dips a delay's feedback while its time changes, so the repeats already in
// the line fade a little while they glide; the dip ramps down to the
// requested depth and, once there, straight back to 1. Stepped once per block.
class FeedbackDuck
{
public:
    // Prepare time: ramp length for this rate; the value jumps to its target.
    void setRamp (double sampleRate, double rampSeconds) noexcept
    {
        rate = sampleRate;
        seconds = rampSeconds;
        gain.reset (rate, seconds);
    }

    // Any thread.
    void request (float depth) noexcept { pending.store (depth, std::memory_order_relaxed); }

    // Any thread: a control whose move dips the feedback. The dip comes only
    // when the target really moves: a knob sent again with its value (a
    // restore, a host's refresh) changes nothing.
    void moveDipping (RampedValue& control, float newTarget, float depth) noexcept
    {
        if (newTarget == control.getTargetValue())
            return;
        control.setValue (newTarget);
        request (depth);
    }

    // Audio thread, once per block.
    float next() noexcept
    {
        const float depth = pending.exchange (-1.0f, std::memory_order_relaxed);
        if (depth >= 0.0f)
            gain.setValue (depth);

        const float value = gain.getNextValue();
        if (! gain.isSmoothing() && gain.getTargetValue() != 1.0f)
            gain.setValue (1.0f);
        return value;
    }

    bool isDipping() const noexcept
    {
        return pending.load (std::memory_order_relaxed) >= 0.0f || gain.isSmoothing() || gain.getTargetValue() != 1.0f;
    }

    // Audio thread: no dip, nothing pending.
    void reset() noexcept
    {
        pending.store (-1.0f, std::memory_order_relaxed);
        gain.setValue (1.0f);
        gain.reset (rate, seconds);
    }

private:
    RampedValue gain { 1.0f };
    std::atomic<float> pending { -1.0f };
    double rate = 44100.0;
    double seconds = 0.0;
};
