#include "effects/Chorus.h"
#include "dsp/Float4.h"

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

inline void ChorusKernel::updateDelay (BlockState& state, float phase) const noexcept
{
    // The countdown runs across blocks, so odd block sizes do not shift the updates.
    if (--state.updateCountdown < 1)
    {
        state.updateCountdown = delayUpdateInterval;
        const float t = ModulationLaws::triangle (phase);
        state.heldDelay = t * t * state.sweep + baseDelay;
    }
}

inline float ChorusKernel::renderSample (BlockState& state, float x, float phase) const noexcept
{
    updateDelay (state, phase);
    const float voice = state.line.readFractional (state.heldDelay);
    state.line.write (state.feedbackHighpass.processHighpass (state.feedback * voice)
                      + state.inputLowpass.processLowpass (x));
    return voiceLevel * voice;
}

void ChorusKernel::renderWet (const float* x, const float* phase, float* wet, int numSamples) noexcept
{
    auto state = startBlock();
    for (int i = 0; i < numSamples; ++i)
        wet[i] = renderSample (state, x[i], phase[i]);
    finishBlock (state);
}

void ChorusKernel::renderWetPair (ChorusKernel& left, ChorusKernel& right, const float* const* x,
                                  const float* const* phase, float* const* wet, int numSamples) noexcept
{
    auto l = left.startBlock();
    auto r = right.startBlock();

    // The four one-poles step together in vector lanes: both sides' input
    // low-passes, then both sides' feedback high-passes (a high-pass being
    // its input minus the low-pass of it).
    OnePoleTpt::RunningOf<Float4> filters {
        Float4 { l.inputLowpass.coefficient, r.inputLowpass.coefficient, l.feedbackHighpass.coefficient,
                 r.feedbackHighpass.coefficient },
        Float4 { l.inputLowpass.state, r.inputLowpass.state, l.feedbackHighpass.state, r.feedbackHighpass.state }
    };

    for (int i = 0; i < numSamples; ++i)
    {
        left.updateDelay (l, phase[0][i]);
        right.updateDelay (r, phase[1][i]);
        const float leftVoice = l.line.readFractional (l.heldDelay);
        const float rightVoice = r.line.readFractional (r.heldDelay);

        const Float4 in { x[0][i], x[1][i], l.feedback * leftVoice, r.feedback * rightVoice };
        const Float4 lowpassed = filters.processLowpass (in);
        l.line.write ((in[2] - lowpassed[2]) + lowpassed[0]);
        r.line.write ((in[3] - lowpassed[3]) + lowpassed[1]);

        wet[0][i] = voiceLevel * leftVoice;
        wet[1][i] = voiceLevel * rightVoice;
    }

    l.inputLowpass.state = filters.state[0];
    r.inputLowpass.state = filters.state[1];
    l.feedbackHighpass.state = filters.state[2];
    r.feedbackHighpass.state = filters.state[3];
    left.finishBlock (l);
    right.finishBlock (r);
}
