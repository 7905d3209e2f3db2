#include "effects/Flanger.h"
#include "effects/FeedbackLineLanes.h"

namespace
{
constexpr float flangerBaseDelaySeconds = 0.002f;
constexpr float flangerSweepSeconds = 0.007f;
constexpr float offsetSeconds = 0.008f;
constexpr float flangerMemorySeconds = 0.5f;
// Feedback of up to 0.97 would otherwise pile up bass and DC.
constexpr float flangerFeedbackCutoffHz = 80.0f;
// Fixed level of the voice against the dry signal.
constexpr float flangerVoiceLevel = 1.2f;
// Mod moves the whole sweep by up to 8 ms: gliding there over 300 ms moves
// the read by under 0.03 samples per sample, a swoop rather than a click,
// and slow enough that the allpass read does not pump the loop near FB 1.
// Feedback itself only needs a few periods of the tone to move smoothly.
constexpr double flangerModGlideSeconds = 0.3;
constexpr double flangerFeedbackGlideSeconds = 0.03;

// The swept delay in samples. Value is float, or Float4 for four samples at
// once with the same bits in each lane.
template <typename Value, typename Shortest>
Value flangerDelayAt (Value phase, float sweepDepth, Shortest shortestDelay) noexcept
{
    const Value t = ModulationLaws::triangle (phase);
    return t * t * sweepDepth + shortestDelay;
}
} // namespace

FlangerKernel::FlangerKernel (float sampleRate)
{
    feedbackHighpass.setCutoff (flangerFeedbackCutoffHz);
    setSampleRate (sampleRate);
}

void FlangerKernel::setSampleRate (float sampleRate)
{
    line.allocate (flangerMemorySeconds, sampleRate);
    feedbackHighpass.setSampleRate (sampleRate);
    feedback.reset (sampleRate, flangerFeedbackGlideSeconds);
    mod.reset (sampleRate, flangerModGlideSeconds);
    baseDelay = flangerBaseDelaySeconds * sampleRate;
    sweepDepth = flangerSweepSeconds * sampleRate;
    offsetRange = offsetSeconds * sampleRate;
}

void FlangerKernel::setKnob (int index, float value) noexcept
{
    switch (index)
    {
        case 1: mod.setValue (ModulationLaws::depthCurve (value)); break;
        case 2: feedback.setValue (ModulationLaws::feedbackCurve (value, 0.77f, 0.2f)); break;
        default: break;
    }
}

void FlangerKernel::clear() noexcept
{
    // The feedback filter as well, or its memory would flow back into the
    // cleared line.
    line.clear();
    feedbackHighpass.reset();
}

FlangerKernel::BlockState FlangerKernel::startBlock() noexcept
{
    return { feedback.startBlock(), mod.startBlock(), 0, line.startBlock(), feedbackHighpass.startBlock() };
}

void FlangerKernel::finishBlock (const BlockState& state) noexcept
{
    feedback.finishBlock (state.swept);
    mod.finishBlock (state.swept);
    line.finishBlock (state.line);
    feedbackHighpass.finishBlock (state.feedbackHighpass);
}

void FlangerKernel::sweepAhead (BlockState& state, const float* phase, int numSamples, Sweep& sweep) const noexcept
{
    sweep.feedbackGlides = ! state.feedback.isSteadyFrom (state.swept);
    if (sweep.feedbackGlides)
        state.feedback.fill (sweep.feedback, state.swept, numSamples);

    // The extra sample keeps the interpolated read clear of the write position
    // even at the shortest delay.
    int i = 0;
    if (state.mod.isSteadyFrom (state.swept))
    {
        const float shortest = baseDelay + (1.0f - state.mod.target()) * offsetRange + 1.0f;
        for (; i + 4 <= numSamples; i += 4)
            storeFloat4 (sweep.delay + i, flangerDelayAt (loadFloat4 (phase + i), sweepDepth, shortest));
        for (; i < numSamples; ++i)
            sweep.delay[i] = flangerDelayAt (phase[i], sweepDepth, shortest);
    }
    else
    {
        float* shortest = sweep.shortestDelay;
        state.mod.fill (shortest, state.swept, numSamples);
        for (int k = 0; k < numSamples; ++k)
            shortest[k] = baseDelay + (1.0f - shortest[k]) * offsetRange + 1.0f;
        for (; i + 4 <= numSamples; i += 4)
            storeFloat4 (sweep.delay + i, flangerDelayAt (loadFloat4 (phase + i), sweepDepth, loadFloat4 (shortest + i)));
        for (; i < numSamples; ++i)
            sweep.delay[i] = flangerDelayAt (phase[i], sweepDepth, shortest[i]);
    }
    state.swept += numSamples;
    AllpassFracDelay::placeTaps (sweep.delay, numSamples, state.line.getLength(), sweep.whole, sweep.eta);
}

inline float FlangerKernel::renderSample (BlockState& state, float x, const Sweep& sweep, int index) const noexcept
{
    const float voice = state.line.readPlaced (sweep.whole[index], sweep.eta[index], 0.0f);
    state.line.write (state.feedbackHighpass.processHighpass (FeedbackLineLanes::feedbackAt (state, sweep, index) * voice) + x);
    return flangerVoiceLevel * voice;
}

// renderSample for both sides, in vector lanes 0 and 1.
struct FlangerKernel::Lanes : FeedbackLineLanes
{
    using FeedbackLineLanes::FeedbackLineLanes;

    void step (float xLeft, float xRight, const Sweep& left, const Sweep& right, int index, float& wetLeft,
               float& wetRight) noexcept
    {
        const Float4 voice = line.read (left.whole[index], left.eta[index], right.whole[index], right.eta[index]);
        line.write (highpassedFeedback (voice, left, right, index) + sidesInLanes (xLeft, xRight));
        const Float4 out = flangerVoiceLevel * voice;
        wetLeft = out[0];
        wetRight = out[1];
    }
};

template class BlockStateKernel<FlangerKernel>;
