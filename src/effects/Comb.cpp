#include "effects/Comb.h"
#include "effects/FeedbackLineLanes.h"

#include <cmath>

namespace
{
constexpr float combMemorySeconds = 0.1f;
// Feedback of up to 0.995 rings for seconds; without this the loop would
// also pile up any DC in the input by a factor of 200.
constexpr float combFeedbackCutoffHz = 80.0f;
// Even at Mod 0 the LFO sweeps the delay a little, so the comb never sits still.
constexpr float minimumSweep = 0.2f;
// Fixed level of the voice against the dry signal.
constexpr float combVoiceLevel = 1.2f;
// A Delay thrown end to end moves the read by up to 27 ms: over 150 ms the
// comb slides its pitch rather than clicking, and the sweep depth moves as
// smoothly. Feedback itself only needs a few periods of the tone.
constexpr double combDelayGlideSeconds = 0.15;
constexpr double combModGlideSeconds = 0.15;
constexpr double combFeedbackGlideSeconds = 0.03;

// The swept delay in samples. Value is float, or Float4 for four samples at
// once with the same bits in each lane.
template <typename Value, typename Setting>
Value combDelayAt (Value phase, Setting longestDelay, Setting depth) noexcept
{
    const Value t = ModulationLaws::triangle (phase);
    const Value h = t * t * depth;
    return longestDelay * (0.9f * h + 0.1f);
}
} // namespace

CombKernel::CombKernel (float sampleRate)
{
    feedbackHighpass.setCutoff (combFeedbackCutoffHz);
    setSampleRate (sampleRate);
}

void CombKernel::setSampleRate (float sampleRate)
{
    rate = sampleRate;
    line.allocate (combMemorySeconds, sampleRate);
    feedbackHighpass.setSampleRate (sampleRate);
    delaySeconds.reset (sampleRate, combDelayGlideSeconds);
    mod.reset (sampleRate, combModGlideSeconds);
    feedback.reset (sampleRate, combFeedbackGlideSeconds);
}

void CombKernel::setKnob (int index, float value) noexcept
{
    switch (index)
    {
        case 1: mod.setValue ((1.0f - minimumSweep) * ModulationLaws::depthCurve (value) + minimumSweep); break;
        case 2: delaySeconds.setValue (0.003f * std::pow (10.0f, value)); break;
        case 3: feedback.setValue (ModulationLaws::feedbackCurve (value, 0.495f, 0.5f)); break;
        default: break;
    }
}

void CombKernel::clear() noexcept
{
    // The feedback filter as well, or its memory would flow back into the
    // cleared line.
    line.clear();
    feedbackHighpass.reset();
}

CombKernel::BlockState CombKernel::startBlock() noexcept
{
    return { feedback.startBlock(), delaySeconds.startBlock(), mod.startBlock(), 0, previousDelay, line.startBlock(),
             feedbackHighpass.startBlock() };
}

void CombKernel::finishBlock (const BlockState& state) noexcept
{
    feedback.finishBlock (state.swept);
    delaySeconds.finishBlock (state.swept);
    mod.finishBlock (state.swept);
    previousDelay = state.previousDelay;
    line.finishBlock (state.line);
    feedbackHighpass.finishBlock (state.feedbackHighpass);
}

void CombKernel::sweepAhead (BlockState& state, const float* phase, int numSamples, Sweep& sweep) const noexcept
{
    sweep.feedbackGlides = ! state.feedback.isSteadyFrom (state.swept);
    if (sweep.feedbackGlides)
        state.feedback.fill (sweep.feedback, state.swept, numSamples);
    float* delay = sweep.delay + 1;
    sweep.delay[0] = state.previousDelay;
    int i = 0;
    if (state.mod.isSteadyFrom (state.swept) && state.delaySeconds.isSteadyFrom (state.swept))
    {
        const float longest = state.delaySeconds.target() * rate, depth = state.mod.target();
        for (; i + 4 <= numSamples; i += 4)
            storeFloat4 (delay + i, combDelayAt (loadFloat4 (phase + i), Float4 {} + longest, Float4 {} + depth));
        for (; i < numSamples; ++i)
            delay[i] = combDelayAt (phase[i], longest, depth);
    }
    else
    {
        state.mod.fill (sweep.depth, state.swept, numSamples);
        float* longest = sweep.longestDelay;
        state.delaySeconds.fill (longest, state.swept, numSamples);
        for (int k = 0; k < numSamples; ++k)
            longest[k] *= rate;
        for (; i + 4 <= numSamples; i += 4)
            storeFloat4 (delay + i, combDelayAt (loadFloat4 (phase + i), loadFloat4 (longest + i), loadFloat4 (sweep.depth + i)));
        for (; i < numSamples; ++i)
            delay[i] = combDelayAt (phase[i], longest[i], sweep.depth[i]);
    }
    state.swept += numSamples;
    state.previousDelay = delay[numSamples - 1];

    // At fast Rates with long Delays the sweep moves the read by up to two
    // samples per sample, where the allpass read alone pumps energy into
    // the loop; it turns linear there (the default Rate stays below 0.04).
    for (i = 0; i + 4 <= numSamples; i += 4)
        storeFloat4 (sweep.linearShare + i,
                     AllpassFracDelay::linearShareAtSpeed (absFloat4 (loadFloat4 (delay + i) - loadFloat4 (delay + i - 1))));
    for (; i < numSamples; ++i)
        sweep.linearShare[i] = AllpassFracDelay::linearShareAtSpeed (std::abs (delay[i] - delay[i - 1]));

    AllpassFracDelay::placeTaps (delay, numSamples, state.line.getLength(), sweep.whole, sweep.eta);
}

inline float CombKernel::renderSample (BlockState& state, float x, const Sweep& sweep, int index) const noexcept
{
    const float voice = state.line.readPlaced (sweep.whole[index], sweep.eta[index], sweep.linearShare[index]);
    state.line.write (ModulationLaws::limitFeedback (state.feedbackHighpass.processHighpass (voice * FeedbackLineLanes::feedbackAt (state, sweep, index))) + x);
    return combVoiceLevel * voice;
}

// renderSample for both sides, in vector lanes 0 and 1.
struct CombKernel::Lanes : FeedbackLineLanes
{
    using FeedbackLineLanes::FeedbackLineLanes;

    void step (float xLeft, float xRight, const Sweep& left, const Sweep& right, int index, float& wetLeft,
               float& wetRight) noexcept
    {
        // Mostly neither side blends (see sweepAhead), and the plain read
        // keeps the interpolator's recursion short.
        const float leftShare = left.linearShare[index], rightShare = right.linearShare[index];
        const Float4 voice = leftShare > 0.0f || rightShare > 0.0f
                                 ? line.readBlended (left.whole[index], left.eta[index], right.whole[index],
                                                     right.eta[index], sidesInLanes (leftShare, rightShare))
                                 : line.read (left.whole[index], left.eta[index], right.whole[index], right.eta[index]);
        line.write (ModulationLaws::limitFeedback (highpassedFeedback (voice, left, right, index)) + sidesInLanes (xLeft, xRight));
        const Float4 out = combVoiceLevel * voice;
        wetLeft = out[0];
        wetRight = out[1];
    }
};

template class BlockStateKernel<CombKernel>;
