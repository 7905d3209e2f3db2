#include "effects/Chorus.h"

#include <algorithm>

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
    feedback.reset (sampleRate, 0.0004);
    mod.reset (sampleRate, 0.01);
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
    const float fb = feedback.getNextValue();
    const float sweep = mod.getNextValue() * sweepDepth;
    return { fb, sweep, updateCountdown, heldDelay, line.startBlock(), inputLowpass.startBlock(),
             feedbackHighpass.startBlock() };
}

void ChorusKernel::finishBlock (const BlockState& state) noexcept
{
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
            state.heldDelay = t * t * state.sweep + baseDelay;
        }
        sweep.delay[i] = state.heldDelay;
    }
    AllpassFracDelay::placeTaps (sweep.delay, numSamples, state.line.getLength(), sweep.whole, sweep.eta);
}

inline float ChorusKernel::renderSample (BlockState& state, float x, const Sweep& sweep, int index) const noexcept
{
    const float voice = state.line.readPlaced (sweep.whole[index], sweep.eta[index], 0.0f);
    state.line.write (state.feedbackHighpass.processHighpass (state.feedback * voice)
                      + state.inputLowpass.processLowpass (x));
    return voiceLevel * voice;
}

void ChorusKernel::renderWetPair (ChorusKernel& left, ChorusKernel& right, const float* const* x,
                                  const float* const* phase, float* const* wet, int numSamples) noexcept
{
    auto leftState = left.startBlock();
    auto rightState = right.startBlock();
    auto& leftLine = leftState.line;
    auto& rightLine = rightState.line;

    // Lane 0 the left side, lane 1 the right.
    const auto pair = [] (float l, float r) noexcept { return Float4 { l, r, 0.0f, 0.0f }; };
    const Float4 feedback = pair (leftState.feedback, rightState.feedback);
    const Float4 inputCoefficient = pair (leftState.inputLowpass.coefficient, rightState.inputLowpass.coefficient);
    const Float4 feedbackCoefficient = pair (leftState.feedbackHighpass.coefficient,
                                             rightState.feedbackHighpass.coefficient);
    Float4 tap = pair (leftLine.getTapState(), rightLine.getTapState());
    Float4 inputState = pair (leftState.inputLowpass.state, rightState.inputLowpass.state);
    Float4 feedbackState = pair (leftState.feedbackHighpass.state, rightState.feedbackHighpass.state);

    Sweep leftSweep, rightSweep;
    for (int start = 0; start < numSamples; start += sweepChunk)
    {
        const int n = std::min (sweepChunk, numSamples - start);
        left.sweepAhead (leftState, phase[0] + start, n, leftSweep);
        right.sweepAhead (rightState, phase[1] + start, n, rightSweep);
        for (int i = 0; i < n; ++i)
        {
            // AllpassFracDelay::readPlaced, then renderSample.
            float leftNewer, leftOlder, rightNewer, rightOlder;
            leftLine.tapsAt (leftSweep.whole[i], leftNewer, leftOlder);
            rightLine.tapsAt (rightSweep.whole[i], rightNewer, rightOlder);
            const Float4 eta = pair (leftSweep.eta[i], rightSweep.eta[i]);
            const Float4 voice = eta * pair (leftNewer, rightNewer) + pair (leftOlder, rightOlder) - eta * tap;
            tap = voice + 1.0e-25f;

            const Float4 fed = feedback * voice;
            const Float4 fedBack = fed - OnePoleTpt::lowpassStep (fed, feedbackCoefficient, feedbackState);
            const Float4 in = pair (x[0][start + i], x[1][start + i]);
            const Float4 written = fedBack + OnePoleTpt::lowpassStep (in, inputCoefficient, inputState);
            leftLine.write (written[0]);
            rightLine.write (written[1]);

            const Float4 out = voiceLevel * voice;
            wet[0][start + i] = out[0];
            wet[1][start + i] = out[1];
        }
    }

    leftLine.setTapState (tap[0]);
    rightLine.setTapState (tap[1]);
    leftState.inputLowpass.state = inputState[0];
    rightState.inputLowpass.state = inputState[1];
    leftState.feedbackHighpass.state = feedbackState[0];
    rightState.feedbackHighpass.state = feedbackState[1];
    left.finishBlock (leftState);
    right.finishBlock (rightState);
}

template class BlockStateKernel<ChorusKernel>;
