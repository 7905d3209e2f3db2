#pragma once

#include "dsp/AllpassFracDelay.h"
#include "dsp/DcBlocker.h"
#include "dsp/DelaySyncTable.h"
#include "dsp/RampedValue.h"

#include <algorithm>
#include <atomic>
#include <cmath>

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
    // read at that sample fed back; the repeats go to wet.
    void run (const float* input, float* wet, const float* seconds, float loopGain, int numSamples) noexcept
    {
        auto running = startBlock();
        for (int i = 0; i < numSamples; ++i)
        {
            const float repeat = running.read (seconds[i]);
            running.write (input[i] + running.feedback (repeat, loopGain));
            wet[i] = repeat;
        }
        finishBlock (running);
    }

    // Feedback at 1 would not hold the repeats steady: the DC blocker lifts the
    // highs by up to 0.25 % per pass, so they would grow until they overflow.
    // Capping the loop just below keeps FB 1 an endless hold.
    static float limitLoopGain (float feedbackGain) noexcept
    {
        return std::min (feedbackGain, 1.0f / DcBlocker::peakGain);
    }

private:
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
