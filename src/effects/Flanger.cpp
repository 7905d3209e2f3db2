#include "effects/Flanger.h"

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
    feedback.reset (sampleRate, 0.0004);
    mod.reset (sampleRate, 0.0004);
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
    const float fb = feedback.getNextValue();
    // The extra sample keeps the interpolated read clear of the write position
    // even at the shortest delay.
    const float shortestDelay = baseDelay + (1.0f - mod.getNextValue()) * offsetRange + 1.0f;
    return { fb, shortestDelay, sweepDepth, line.startBlock(), feedbackHighpass.startBlock() };
}

void FlangerKernel::finishBlock (const BlockState& state) noexcept
{
    line.finishBlock (state.line);
    feedbackHighpass.finishBlock (state.feedbackHighpass);
}

inline float FlangerKernel::renderSample (BlockState& state, float x, float phase) const noexcept
{
    const float t = ModulationLaws::triangle (phase);
    const float voice = state.line.readFractional (t * t * state.sweepDepth + state.shortestDelay);
    state.line.write (state.feedbackHighpass.processHighpass (state.feedback * voice) + x);
    return flangerVoiceLevel * voice;
}

template class BlockStateKernel<FlangerKernel>;
