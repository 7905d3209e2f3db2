#include "effects/Chorus.h"
#include "effects/FeedbackLineLanes.h"

namespace
{
constexpr float baseDelaySeconds = 0.007f;
constexpr float sweepSeconds = 0.015f;
constexpr float memorySeconds = 0.1f;
// Keeps the repeats darker than the dry signal, which hides the read's
// interpolation and sounds less metallic.
constexpr float inputCutoffHz = 8000.0f;
// Stops low end from building up in the feedback loop.
constexpr float feedbackCutoffHz = 60.0f;
// The delay moves only every fourth sample: inaudible at these slow rates,
// and a quarter of the work.
constexpr int delayUpdateInterval = 4;
// Fixed level of the voice against the dry signal.
constexpr float voiceLevel = 1.3f;
// Long enough that a knob thrown end to end bends the pitch and the
// resonance instead of clicking; Mod moves the read by up to 15 ms, which
// over 200 ms keeps each four-sample step of the delay small.
constexpr double feedbackGlideSeconds = 0.03;
constexpr double modGlideSeconds = 0.3;
} // namespace

ChorusKernel::ChorusKernel (float sampleRate)
{
    inputLowpass.setCutoff (inputCutoffHz);
    feedbackHighpass.setCutoff (feedbackCutoffHz);
    setSampleRate (sampleRate);
}

void ChorusKernel::setSampleRate (float sampleRate)
{
    inputLowpass.setSampleRate (sampleRate);
    feedbackHighpass.setSampleRate (sampleRate);
    baseDelay = baseDelaySeconds * sampleRate;
    sweepDepth = sweepSeconds * sampleRate;
    feedback.reset (sampleRate, feedbackGlideSeconds);
    mod.reset (sampleRate, modGlideSeconds);
    line.allocate (memorySeconds, sampleRate);
}

void ChorusKernel::setKnob (int index, float value) noexcept
{
    switch (index)
    {
        case 1: mod.setValue (ModulationLaws::depthCurve (value)); break;
        case 2: feedback.setValue (0.4f * value + 0.1f); break;
        default: break;
    }
}

void ChorusKernel::clear() noexcept
{
    // The filters too: whatever they hold would otherwise be written back
    // into the cleared line and come out when the effect is chosen again.
    line.clear();
    inputLowpass.reset();
    feedbackHighpass.reset();
    updateCountdown = 0;
    heldDelay = 0.0f;
}

ChorusKernel::BlockState ChorusKernel::startBlock() noexcept
{
    return { feedback.startBlock(), mod.startBlock(), 0, updateCountdown, heldDelay, line.startBlock(),
             inputLowpass.startBlock(), feedbackHighpass.startBlock() };
}

void ChorusKernel::finishBlock (const BlockState& state) noexcept
{
    feedback.finishBlock (state.swept);
    mod.finishBlock (state.swept);
    updateCountdown = state.updateCountdown;
    heldDelay = state.heldDelay;
    line.finishBlock (state.line);
    inputLowpass.finishBlock (state.inputLowpass);
    feedbackHighpass.finishBlock (state.feedbackHighpass);
}

void ChorusKernel::sweepAhead (BlockState& state, const float* phase, int numSamples, Sweep& sweep) const noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        // The countdown runs across blocks, so odd block sizes do not shift the updates.
        if (--state.updateCountdown < 1)
        {
            state.updateCountdown = delayUpdateInterval;
            const float t = ModulationLaws::triangle (phase[i]);
            state.heldDelay = t * t * (state.mod.at (state.swept + i) * sweepDepth) + baseDelay;
        }
        sweep.delay[i] = state.heldDelay;
    }
    sweep.feedbackGlides = ! state.feedback.isSteadyFrom (state.swept);
    if (sweep.feedbackGlides)
        state.feedback.fill (sweep.feedback, state.swept, numSamples);
    state.swept += numSamples;
    AllpassFracDelay::placeTaps (sweep.delay, numSamples, state.line.getLength(), sweep.whole, sweep.eta);
}

inline float ChorusKernel::renderSample (BlockState& state, float x, const Sweep& sweep, int index) const noexcept
{
    const float voice = state.line.readPlaced (sweep.whole[index], sweep.eta[index], 0.0f);
    state.line.write (state.feedbackHighpass.processHighpass (FeedbackLineLanes::feedbackAt (state, sweep, index) * voice)
                      + state.inputLowpass.processLowpass (x));
    return voiceLevel * voice;
}

// renderSample for both sides, in vector lanes 0 and 1.
struct ChorusKernel::Lanes : FeedbackLineLanes
{
    Lanes (BlockState& left, BlockState& right) noexcept
        : FeedbackLineLanes (left, right),
          inputCoefficient (sidesInLanes (left.inputLowpass.coefficient, right.inputLowpass.coefficient)),
          inputState (sidesInLanes (left.inputLowpass.state, right.inputLowpass.state))
    {
    }

    void step (float xLeft, float xRight, const Sweep& left, const Sweep& right, int index, float& wetLeft,
               float& wetRight) noexcept
    {
        const Float4 voice = line.read (left.whole[index], left.eta[index], right.whole[index], right.eta[index]);
        line.write (highpassedFeedback (voice, left, right, index)
                    + OnePoleTpt::lowpassStep (sidesInLanes (xLeft, xRight), inputCoefficient, inputState));
        const Float4 out = voiceLevel * voice;
        wetLeft = out[0];
        wetRight = out[1];
    }

    void finish (BlockState& left, BlockState& right) noexcept
    {
        FeedbackLineLanes::finish (left, right);
        left.inputLowpass.state = inputState[0];
        right.inputLowpass.state = inputState[1];
    }

    const Float4 inputCoefficient;
    Float4 inputState;
};

template class BlockStateKernel<ChorusKernel>;
